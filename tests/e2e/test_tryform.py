#!/usr/bin/env python3
"""End to end: a form with text, a box and C, N, L and display-only fields is
painted in the real pano; Alt-T runs it as its generated program would, a
READ fills every GET through the line editor and lists the values; Esc in a
second try leaves the design as it was, byte for byte in the saved .PN.

Usage: test_tryform.py <path-to-pano>
"""
import os
import sys
import tempfile

from panotest import Pano, box_command, expect_row, go, keys, leave, same_bytes, save_as

GUIDE = " TRY: Enter/Tab/Up/Down between fields, ^W or PgDn to end, Esc to leave "


def new_field(p, row, col, *form_keys):
    """F4 N at (row, col), form_keys typed into the NEW FIELD form and ^W
    (test_clauses.py paints its fields with it too)."""
    go(p, row, col)
    keys(p, "F4", "N")
    p.wait_for("NEW FIELD")
    p.send(*form_keys)
    p.send_key("C-w")
    p.wait_for(lambda rows: b"NEW FIELD" not in b"".join(rows))


def paint(p):
    go(p, 3, 5)
    p.send("ORDER")
    # A single-line box rows 5..10, columns 3..42 holding the labels.
    box_command(p, (5, 3), "S", ("Right", 39), ("Down", 5))
    for row, label in ((6, "Name"), (7, "Amount"), (8, "Paid"), (9, "Info")):
        go(p, row, 5)
        p.send(label)
    new_field(p, 6, 13, "NAME", "Enter", "C", "10", "Enter", "M", "N", "@!")
    new_field(p, 7, 13, "AMOUNT", "Enter", "N", "5", "Enter", "M", "N", "999.9")
    new_field(p, 8, 13, "PAID", "Enter", "L", "1", "Enter", "M", "N")
    new_field(p, 9, 13, "INFO", "Enter", "C", "6", "Enter", "M", "Y")
    p.wait_stable()


def save(p, name):
    save_as(p, name)
    p.wait_for(lambda rows: b"What file" not in rows[0])
    p.wait_stable()


def in_box(text):
    return "  \u2502" + text.ljust(38) + "\u2502"


def main(binary):
    with tempfile.TemporaryDirectory() as tmp:
        with Pano(binary, cwd=tmp) as p:
            p.wait_for("ESC:Exit")
            p.send("Right")
            p.wait_for("@ 1, 1")
            paint(p)
            save(p, "DESIGN")
            design = p.wait_stable()

            p.send("M-t")
            p.wait_for("TRY:")
            screen = p.wait_stable()
            expect_row(screen, 1, GUIDE)
            expect_row(screen, 3, "    ORDER")
            expect_row(screen, 5, "  \u250c" + "\u2500" * 38 + "\u2510")
            expect_row(screen, 6, in_box(" Name"))
            expect_row(screen, 7, in_box(" Amount    0.0"))
            expect_row(screen, 8, in_box(" Paid    F"))
            expect_row(screen, 9, in_box(" Info"))
            expect_row(screen, 10, "  \u2514" + "\u2500" * 38 + "\u2518")
            attrs = p.attrs()
            assert all(a == 0x70 for a in attrs[5][12:22]), attrs[5][12:22]  # the GET colour
            assert attrs[6][14] == 0x70 and attrs[7][12] == 0x70
            assert attrs[8][12] & 0x70 == 0x00, hex(attrs[8][12])  # the SAY: screen colour
            assert p.cursor() == (6, 13), p.cursor()

            # "@!" upper-cases; the typed point and the template's point meet.
            p.send("ann")
            p.send_key("Enter")
            p.send("42.2")  # the last digit ends AMOUNT
            p.wait_for(lambda rows: p.cursor() == (8, 13))
            p.send("y")  # fills PAID, the last GET: the READ ends
            p.wait_for("VALUES ENTERED")
            text = "\n".join(p.text())
            for line in ('NAME = "ANN"', "AMOUNT = 42.2", "PAID = .T."):
                assert line in text, (line, text)
            assert "INFO" not in text.split("VALUES ENTERED")[1], text
            p.send("x")
            p.wait_for(lambda rows: rows == design)

            # Esc in the middle of a READ leaves the design as it was.
            p.send("M-t")
            p.wait_for("TRY:")
            p.send("zz")
            p.send_key("Tab")
            p.send("7")
            p.send_key("Escape")
            p.wait_for(lambda rows: rows == design)
            # Saved again over the first file, whose old bytes go to .BAK.
            keys(p, "F2", "S")
            p.wait_for("What file to save in?")
            p.send("Enter")
            p.wait_for("(Y/N)")
            p.send("Y")
            # The screen is sent when the next key is read, after the save.
            p.wait_for(lambda rows: b"(Y/N)" not in rows[0])
            err = same_bytes(os.path.join(tmp, "DESIGN.PN"), os.path.join(tmp, "DESIGN.BAK"))
            assert err is None, err

            leave(p, 10)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
