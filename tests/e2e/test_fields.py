"""End to end: a .DBF written by a real dBASE III writer is selected with F4 S,
two of its fields and one new field are placed, and a box that carries one of
them is moved; the screen is checked row by row, colours included."""

import os
import sys
import tempfile

from panotest import Pano, box_command, expect_row, go, keys, leave, moves, position, write_dbf

MAKE_DBF = """
import dbf
t = dbf.Table('PEOPLE.DBF', 'NAME C(20); AGE N(3,0); BORN D', dbf_type='db3')
t.open(dbf.READ_WRITE)
t.append(('Ann', 30, dbf.Date(1990, 5, 17)))
t.close()
"""


def main(binary):
    with tempfile.TemporaryDirectory() as tmp:
        write_dbf(tmp, MAKE_DBF)
        with Pano(binary, cwd=tmp) as p:
            p.wait_for("ESC:Exit")
            p.send("Right")
            p.wait_for("@ 1, 1")
            # A single-line box rows 5..11, columns 10..40.
            box_command(p, (5, 10), "S", ("Right", 30), ("Down", 6))
            # NAME from the .DBF inside the box.
            go(p, 7, 12)
            keys(p, "F4", "S")
            p.wait_for(".DBF files in directory")
            keys(p, "Enter")
            p.wait_for("(working .DBF is PEOPLE.DBF)")
            keys(p, "Enter")  # the menu reopened on E
            p.wait_for("NAME         AGE          BORN")
            keys(p, "Enter")
            # AGE outside the box, through the letter prompt.
            go(p, 15, 50)
            keys(p, "M-f")
            p.wait_for("Field commands: S, E, N, M, D, R, F, C")
            keys(p, "e", "Right", "Enter")
            # A new field QTY N 5 with a picture.
            go(p, 20, 5)
            keys(p, "F4", "N")
            p.wait_for("NEW FIELD")
            keys(p, "qty", "Enter", "n", "5", "Enter", "Enter", "Enter", "99999", "C-w")
            p.wait_for(lambda rows: b"NEW FIELD" not in b"".join(rows))
            # Move the box three rows down and five columns right.
            go(p, 6, 11)
            keys(p, "F5", "M")
            p.wait_for("MOVE KEYS")
            moves(p, "Down", 3)
            moves(p, "Right", 5)
            p.wait_stable()
            blinking = p.cell(10, 17)
            keys(p, "Escape")
            screen = p.wait_stable()

            top = "\u250c" + "\u2500" * 29 + "\u2510"
            side = "\u2502" + " " * 29 + "\u2502"
            bottom = "\u2514" + "\u2500" * 29 + "\u2518"
            for r in range(2, 8):
                expect_row(screen, r, "")
            expect_row(screen, 8, " " * 14 + top)
            expect_row(screen, 9, " " * 14 + side)
            expect_row(screen, 10, " " * 14 + "\u2502 NAME" + " " * 24 + "\u2502")
            for r in (11, 12, 13):
                expect_row(screen, r, " " * 14 + side)
            expect_row(screen, 14, " " * 14 + bottom)
            expect_row(screen, 15, " " * 49 + "AGE")
            expect_row(screen, 20, "    QTY  ")
            for r in (16, 17, 18, 19, 21, 22, 23, 24, 25):
                expect_row(screen, r, "")

            attrs = p.attrs()
            # NAME C 20 in the field colour. A blank's blink bit cannot be seen,
            # so the terminal may keep it from the move; its colours must match.
            for c in range(17, 21):
                assert attrs[9][c - 1] == 0x70, (c, hex(attrs[9][c - 1]))
            for c in range(21, 37):
                assert attrs[9][c - 1] & 0x7F == 0x70, (c, hex(attrs[9][c - 1]))
            assert attrs[9][37 - 1] == 0x0F, hex(attrs[9][36])
            for c in range(50, 53):
                assert attrs[14][c - 1] == 0x70
            for c in range(5, 10):
                assert attrs[19][c - 1] == 0x70
            # While the box moved, the carried field blinked in the field colour.
            assert blinking[0] == ord("N") and blinking[1] == 0xF0, blinking

            # F shows formats: QTY's template, blank bars for the .DBF fields.
            keys(p, "F4", "F")
            screen = p.wait_stable()
            expect_row(screen, 20, "    99999")
            expect_row(screen, 10, " " * 14 + side)
            expect_row(screen, 15, "")

            # Leave the program so that it writes nothing into the directory
            # when the terminal goes away.
            leave(p, 10)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
