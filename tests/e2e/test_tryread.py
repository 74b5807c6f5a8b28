#!/usr/bin/env python3
"""End to end: try mode edits its GETs as a READ does. A point jumps to a
number's decimals, a picture's leading literal is skipped, Home, Del, Ins
and ^Y edit inside a GET, a refused first key keeps a number, and a GET
passed without typing keeps its empty value; the values window lists them.

Usage: test_tryread.py <path-to-pano>
"""
import os
import sys
import tempfile

from panotest import Pano, expect_row

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "harbour"))
from pndesign import Design, Field  # noqa: E402

FIELDS = [("AMOUNT", "N", 8, "99999.99"), ("PHONE", "C", 13, "(999)999-9999"),
          ("QTY", "N", 5, None), ("TEXT", "C", 8, None), ("CODE", "C", 6, "!!-999")]


def main(binary):
    with tempfile.TemporaryDirectory() as tmp:
        d = Design()
        for i, (name, type, length, picture) in enumerate(FIELDS):
            d.text(2 + i, 2, name).field(Field(name, type, length, 2 + i, 12, picture=picture))
        d.write(os.path.join(tmp, "READ.PN"))
        with Pano(binary, args=["READ.PN"], cwd=tmp) as p:
            p.wait_for("ESC:Exit")
            p.send("M-t")
            p.wait_for(" TRY:")
            p.send("12345.67")  # the 7 fills AMOUNT: on to PHONE
            p.wait_for(lambda rows: p.cursor() == (4, 14))  # after the "("
            p.send("5551234567")
            p.wait_for(lambda rows: p.cursor() == (5, 13))
            p.send("x", "Tab")  # refused: QTY keeps its 0
            p.send("abcdef", "Home", "DC", "IC", "X", "IC", "End", "Left", "C-y")
            p.wait_stable()
            expect_row(p.screen(), 6, "  TEXT      Xbcde")
            p.send("Tab", "Tab")  # CODE passed without typing
            rows = p.wait_for("VALUES ENTERED")
            text = "\n".join(p.text())
            for line in ("AMOUNT = 12345.67", 'PHONE = "(555)123-4567"', "QTY = 0",
                         'TEXT = "Xbcde"', 'CODE = ""'):
                assert line in text, (line, text)
            expect_row(rows, 3, "  AMOUNT    12345.67")
            expect_row(rows, 4, "  PHONE     (555)123-4567")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
