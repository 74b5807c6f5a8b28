*+--------------------------------------------------------------------
*  CUSTCARD.PRG -- the customer card: add or change one customer
*+--------------------------------------------------------------------
#include "box.ch"

PROCEDURE Main()

   LOCAL GetList := {}
   PRIVATE cNote, lActive

   USE PEOPLE
   cNote   := Space( 30 )
   lActive := .T.

   SET COLOR TO W/B
   CLEAR
   @ 0, 0 SAY " PEOPLE  Customer card" COLOR "N/W"
   @ 2, 10, 12, 69 BOX B_DOUBLE + " " COLOR "W+/B"
   @ 3, 33 SAY "Customer card" COLOR "GR+/B"
   @ 4, 11 TO 4, 68 COLOR "W+/B"

   /* the card itself */
   @ 6, 13 SAY "Name   :" GET NAME    PICTURE "@!" VALID ! Empty( NAME )
   @ 7, 13 SAY "Age    :" GET AGE     PICTURE "999" RANGE 0, 130
   @ 8, 13 SAY "Born   :" GET BORN    WHEN AGE > 0
   @ 9, 13 SAY "Active :" GET lActive PICTURE "Y"
   @ 11, 13 SAY "Note   :" GET cNote  PICTURE "@S30" ;
            MESSAGE "A short note on the customer"

   SET COLOR TO N/BG
   @ 14, 10 CLEAR TO 16, 69
   @ 15, 12 SAY "F10 keeps the card, Esc leaves it unchanged"
   SET COLOR TO W/B, N/W
   DO WHILE .F.
      @ 20, 0 SAY "never shown"
   ENDDO
   READ
   CLOSE DATABASES
   RETURN
