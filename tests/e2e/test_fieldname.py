#!/usr/bin/env python3
"""End to end: the NEW FIELD form's name input takes only a name's characters
(letters, digits and "_", a letter first): editing keys of the loop, function
and Alt keys, punctuation and a leading digit are refused with the error tone
and never reach the name; the field is placed and saved with the name typed.

Usage: test_fieldname.py <path-to-pano>
"""
import os
import sys
import tempfile

from panotest import Pano, expect_row, go, keys, leave, read_file, save_as, save_over, same_bytes

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "harbour"))
from pndesign import Design, Field  # noqa: E402


def main(binary):
    with tempfile.TemporaryDirectory() as tmp:
        with Pano(binary, cwd=tmp) as p:
            p.wait_for("ESC:Exit")
            go(p, 6, 11)
            keys(p, "F4", "N")
            p.wait_for("NEW FIELD")
            p.send("1", "c", "Home", "End", "C-Right", "F3", "M-x", "-", " ", "u", "s", "t", "_", "2")
            p.wait_stable()
            expect_row(p.screen(), 7, "    \u2502 Name: CUST_2              Type:            Length:   0"
                       + " " * 13 + "\u2502")
            keys(p, "Enter", "c", "7", "Enter", "m", "C-w")
            p.wait_for(lambda rows: b"NEW FIELD" not in b"".join(rows))
            expect_row(p.wait_stable(), 6, " " * 10 + "CUST_2")
            save_as(p, "NAMES")
            p.wait_for(lambda rows: b"What file" not in rows[0])
            p.wait_stable()
            # The name record keeps the input's blanks behind its terminator.
            want = Design().field(Field(b"CUST_2\x00   ", "C", 7, 5, 10)).bytes()
            err = same_bytes(read_file(tmp, "NAMES.PN"), want)
            assert err is None, err
            leave(p)

        # A design from before names were checked, whose field is called
        # "MY NAME": it loads as it is, a note asks to rename it, and a save
        # writes it back unchanged.
        old = Design().field(Field(b"MY NAME\x00", "C", 7, 5, 10)).bytes()
        with open(os.path.join(tmp, "OLD.PN"), "wb") as f:
            f.write(old)
        with Pano(binary, args=["OLD.PN"], cwd=tmp) as p:
            p.wait_for('Field "MY NAME" is no name a program takes: F4 R renames it')
            expect_row(p.screen(), 6, " " * 10 + "MY NAME")
            keys(p, "Right")
            p.wait_for("ESC:Exit")
            save_over(p, "OLD.PN")
            p.wait_for(lambda rows: b"overwrite" not in rows[0])
            p.wait_stable()
            err = same_bytes(read_file(tmp, "OLD.PN"), old)
            assert err is None, err
            leave(p)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
