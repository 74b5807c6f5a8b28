#!/usr/bin/env python3
"""End to end: the GET clauses of a field, edited with Alt-G in the real
pano. An unbalanced expression is refused with its reason; the clauses go
into the screen file's three spare text items, byte for byte, and a reader
that knows nothing of them reads the same design; undo takes them back to a
file equal to the one saved before; try mode skips a WHEN .F. GET, shows the
MESSAGE on row 25 and refuses a value out of RANGE (a number read as its
template shows it: 1,234 under "9,999" is no 1); F2 P X writes the
Harbour/Clipper 5 program, the bytes pano-convert -t hbprg (and
--dialect=harbour) writes for the saved file; and the dBASE III program
gets the RANGE and one comment naming what it leaves out.

Usage: test_clauses.py <path-to-pano>
"""
import os
import struct
import subprocess
import sys
import tempfile

from panotest import Pano, go, keys, read_file, save_as
from test_tryform import new_field

QTY_LINE = b'@ 3,9 GET QTY PICTURE "9999"  RANGE 1,100\r\n'


def paint(p):
    go(p, 4, 3)
    p.send("Qty")
    go(p, 5, 3)
    p.send("Code")
    new_field(p, 4, 10, "QTY", "Enter", "N", "4", "Enter", "M", "N", "9999")
    new_field(p, 5, 10, "CODE", "Enter", "C", "5", "Enter", "M", "N")
    p.wait_stable()


def save(p, name):
    """Saves under a new name typed over the offered one (all names here
    have five letters)."""
    save_as(p, name)
    p.wait_for(lambda rows: b"What file" not in rows[0] and b"SAVING" not in rows[0])
    p.wait_stable()


def clauses(p, row, col, *inputs):
    """Alt-G on the field at (row, col); each input typed and left with
    Enter, the last with ^W."""
    go(p, row, col)
    p.send("M-g")
    p.wait_for("GET CLAUSES")
    for text in inputs[:-1]:
        if text:
            p.send(text)
        p.send("Enter")
    if inputs[-1]:
        p.send(inputs[-1])
    p.send_key("C-w")
    p.wait_for(lambda rows: b"GET CLAUSES" not in b"".join(rows))
    p.wait_stable()


def item(text):
    data = text.encode("latin-1")
    return struct.pack("<H", len(data) + 1) + data + b"\x00"


def plain_fields(data):
    """A reader of the screen file that knows nothing of clauses: each field
    record without its three spare items, and the rest of the file."""
    n = struct.unpack_from("<H", data, 0)[0]
    at, records = 2, []
    for _ in range(n):
        fixed = data[at:at + 21]
        at += 21
        items = []
        for _ in range(4):
            size = struct.unpack_from("<H", data, at)[0]
            items.append(data[at:at + 2 + size])
            at += 2 + size
        records.append(fixed + items[1] + data[at:at + 6])  # the picture only
        at += 6
    return records, data[at:]


def convert(pano, *args):
    conv = os.environ.get("PANO_CONVERT") or os.path.join(os.path.dirname(pano), "pano-convert")
    subprocess.run([conv, "--no-backup", *args], check=True)


def main(binary):
    with tempfile.TemporaryDirectory() as tmp:
        with Pano(binary, cwd=tmp) as p:
            p.wait_for("ESC:Exit")
            paint(p)
            save(p, "PLAIN")
            plain = read_file(tmp, "PLAIN.PN")

            # An expression whose brackets do not balance is refused.
            go(p, 4, 10)
            p.send("M-g")
            p.wait_for("GET CLAUSES: QTY")
            p.send("Left( QTY, 2", "Enter")
            p.wait_for(" Not taken: brackets do not balance ")
            p.send("Escape")
            p.wait_for(lambda rows: b"GET CLAUSES" not in b"".join(rows))

            clauses(p, 4, 10, "QTY > 0", "", "1", "100", '"How many, 1 to 100"', "")
            clauses(p, 5, 10, "", ".F.", "", "", "", "")
            save(p, "CLAUS")
            with_clauses = read_file(tmp, "CLAUS.PN")
            # QTY: VALID, picture, no WHEN, RANGE and MESSAGE; CODE: WHEN.
            qty = (item("QTY > 0") + item("9999") + struct.pack("<H", 0) +
                   item('RANGE 1,100\nMESSAGE "How many, 1 to 100"'))
            assert qty in with_clauses, with_clauses
            code = struct.pack("<H", 0) * 2 + item(".F.") + struct.pack("<H", 0)
            assert code in with_clauses, with_clauses
            assert plain_fields(with_clauses) == plain_fields(plain)

            # Both clause steps undone: the design is the plain one again.
            p.send("M-u")
            p.send("M-u")
            p.wait_stable()
            save(p, "UNDON")
            assert read_file(tmp, "UNDON.PN") == plain
            p.send("M-r")
            p.send("M-r")
            p.wait_stable()
            save(p, "REDON")
            assert read_file(tmp, "REDON.PN") == with_clauses

            # Try mode: QTY's message on row 25, CODE skipped (Enter from QTY
            # ends the READ), and 500 out of range.
            p.send("M-t")
            p.wait_for("TRY:")
            p.wait_for(lambda rows: rows[24] == b"How many, 1 to 100".center(80))
            p.send("500", "Enter")
            p.wait_for("Range: 1 - 100")
            assert p.cursor()[0] == 4, p.cursor()  # the cursor stays in the GET's row
            p.send("50", "Enter")
            p.wait_for("VALUES ENTERED")
            screen = p.text()
            assert any("QTY = 50" in r for r in screen), "\n".join(screen)
            assert any('CODE = ""' in r for r in screen), "\n".join(screen)
            p.send("x")
            p.wait_for("ESC:Exit")

            # F2 P X: the Harbour/Clipper 5 program.
            keys(p, "F2", "P")
            p.wait_for("X:display code for Harbour/Clipper 5")
            p.send("X")
            p.wait_for("What name for generated .PRG file?")
            p.send("Enter")
            p.wait_for(lambda rows: b"GENERATING" not in rows[0] and b"What name" not in rows[0])
            p.wait_stable()
            program = read_file(tmp, "REDON.PRG")
            # F2 P S: the dBASE III program, beside it.
            keys(p, "F2", "P")
            p.wait_for("S:display code for full Screen")
            p.send("S")
            p.wait_for("What name for generated .PRG file?")
            p.send("DBASE", "Enter")  # typed over the offered REDON.PRG
            p.wait_for(lambda rows: b"GENERATING" not in rows[0] and b"What name" not in rows[0])
            p.wait_stable()
            dbase = read_file(tmp, "DBASE.PRG")

        convert(binary, "-t", "hbprg", os.path.join(tmp, "CLAUS.PN"), os.path.join(tmp, "HB.PRG"))
        assert read_file(tmp, "HB.PRG") == program
        convert(binary, "--dialect=harbour", os.path.join(tmp, "CLAUS.PN"), os.path.join(tmp, "HB2.PRG"))
        assert read_file(tmp, "HB2.PRG") == program
        assert b'   @ 3, 9 GET QTY PICTURE "9999" COLOR " /W, /W" VALID RangeCheck( GetActive(),, 1, 100 )' \
            b' .AND. ( QTY > 0 ) MESSAGE "How many, 1 to 100"\r\n' in program, program
        assert b'   @ 4, 9 GET CODE COLOR " /W, /W" WHEN .F.\r\n' in program, program
        assert b"\r\n   READ MSG AT 24, 0, 79\r\n" in program, program
        assert program.endswith(b"   RETURN\r\n\x1a")
        assert b"\r\n* Clauses left out, as dBASE III has none of them: VALID, WHEN, MESSAGE\r\n" \
            + QTY_LINE + b"@ 4,9 GET CODE\r\nREAD\r\n\x1a" in dbase, dbase
        # Without clauses the program is the one of today.
        convert(binary, os.path.join(tmp, "PLAIN.PN"), os.path.join(tmp, "PLAIN.PRG"))
        assert b"Clauses" not in read_file(tmp, "PLAIN.PRG") and b"RANGE" not in read_file(tmp, "PLAIN.PRG")
    return 0


def range_under_template(binary):
    """Try mode checks a number's RANGE on the value its template shows:
    1,234 under "9,999" is refused by RANGE 1,100 (it is not the 1 before
    the comma), 50 is taken."""
    with tempfile.TemporaryDirectory() as tmp:
        with Pano(binary, cwd=tmp) as p:
            p.wait_for("ESC:Exit")
            new_field(p, 4, 10, "QTY", "Enter", "N", "5", "Enter", "M", "N", "9,999")
            clauses(p, 4, 10, "", "", "1", "100", "", "")
            p.send("M-t")
            p.wait_for("TRY:")
            p.send("1234")
            p.wait_for(lambda rows: rows[3][9:14] == b"1,234")
            p.send("Enter")
            p.wait_for("Range: 1 - 100")
            assert p.cursor()[0] == 4, p.cursor()
            p.send("50", "Enter")
            p.wait_for("VALUES ENTERED")
            screen = p.text()
            assert any("QTY = 50" in r for r in screen), "\n".join(screen)
            p.send("x")
            p.wait_for("ESC:Exit")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]) or range_under_template(sys.argv[1]))
