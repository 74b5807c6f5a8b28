* ORDERS.PRG  Order entry, dBASE III style
SET TALK OFF
SET COLOR TO W+/N
CLEAR
STORE 0 TO mqty, mprice
STORE SPACE(8) TO mcode
STORE DATE() TO mdate
@ 1,0 TO 22,79 DOUBLE
@ 2,2 SAY "ORDER ENTRY"                    && the title
SET COLOR TO GR+/N
@ 2,60 SAY "Date:"
@ 2,66 GET mdate
SET COLOR TO W/N,N/W
@ 5,4 SAY "Part code"
@ 5,20 GET mcode PICTURE "!!!!!!!!"
@ 7,4 SAY "Quantity"
@ 7,20 GET mqty PICTURE "99999" RANGE 1,99999
@ 9,4 SAY "Unit price"
@ 9,20 GET mprice PICTURE "9999.99"
DispBox( 12, 4, 16, 40, B_SINGLE, "B+/N" )
@ 13,6 SAY "Total:" COLOR "B+/N"
@ 13,20 SAY mqty * mprice PICTURE "99999999.99"
@ 14,6 SAY "Press "+CHR(17)+CHR(217)+" to accept" COLOR "B+/N"
@ 24,0 SAY "F1 help" 
READ
