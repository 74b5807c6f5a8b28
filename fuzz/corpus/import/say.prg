@ 3,5 SAY "Hello"
@5, 10 say 'x'
@ 12,0 SAY [A "B"]
A	B
