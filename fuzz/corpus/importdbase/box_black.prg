
*** MAIN DISPLAY ***
PROC MAIN

SET TALK OFF
SET COLOR TO W/ 
CLEAR

SET COLOR TO +W/B
@ 5,10 SAY "          " 
@ 6,10 SAY "          " 
@ 7,10 SAY "          " 
SET COLOR TO W/ 
SET COLOR TO W/ , /W

READ
