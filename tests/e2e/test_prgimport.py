"""The full import end to end: F2 G reads a hand-written screen program with
a .DBF beside it; the report of row 0 and the summary note on the top line;
the screen shows its boxes, texts in their colours and fields; the design
saved and the program generated from it are byte for byte what
`pano-convert --full` writes for the same program, which also lists the
skipped lines with their numbers on standard error; F2 D still reads only
the SAY strings. A UTF-8 program is placed in code page 437, with a note of
the characters that became "?"."""

import os
import shutil
import subprocess
import sys
import tempfile

from panotest import (Pano, leave, main_command, read_file, save_as, to_cp437, wait_guide,
                      write_dbf)

BINARY = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 else "build/pano-pristine"
CONVERT = os.environ.get("PANO_CONVERT") or os.path.join(os.path.dirname(BINARY), "pano-convert")
FIXTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fixtures", "prg")

MAKE_DBF = """
import dbf
t = dbf.Table('PEOPLE.DBF', 'NAME C(20); AGE N(3,0); BORN D', dbf_type='db3')
t.open(dbf.READ_WRITE)
t.close()
"""

# Rows 2 to 16 of the screen after the import (rows 17 to 25 are blank).
CARD = [
    "",
    "          ╔══════════════════════════════════════════════════════════╗",
    "          ║                      Customer card                       ║",
    "          ║──────────────────────────────────────────────────────────║",
    "          ║                                                          ║",
    "          ║  Name   : NAME                                           ║",
    "          ║  Age    : AGE                                            ║",
    "          ║  Born   : BORN                                           ║",
    "          ║  Active : l                                              ║",
    "          ║                                                          ║",
    "          ║  Note   : cNote                                          ║",
    "          ╚══════════════════════════════════════════════════════════╝",
    "",
    "",
    "            F10 keeps the card, Esc leaves it unchanged",
]
SUMMARY = "7 SAYs, 5 GETs, 3 boxes placed; 1 line skipped: see line 35"


def convert(*args, cwd):
    return subprocess.run([CONVERT, *args], cwd=cwd, capture_output=True, timeout=30)


def main(binary):
    work = tempfile.mkdtemp(prefix="panoprg.")
    try:
        write_dbf(work, MAKE_DBF)
        shutil.copy(os.path.join(FIXTURES, "CUSTCARD.PRG"), work)
        with Pano(binary, cwd=work) as p:
            wait_guide(p)
            p.send("F2")
            p.wait_for("G:import whole program (GETs, boxes)")
            p.send("G")
            p.wait_for("Name of program to import in full?")
            p.send("CUSTCARD", "Enter")
            p.wait_for("1 SAY on row 0 is not placed")
            p.send("Space")
            p.wait_for(SUMMARY)
            screen = p.screen()
            for n, want in enumerate(CARD, start=2):
                assert screen[n - 1] == to_cp437(want.ljust(80)), (n, screen[n - 1])
            for n in range(len(CARD) + 2, 26):
                assert screen[n - 1] == b" " * 80, (n, screen[n - 1])
            # Colours: the screen W/B, the box W+/B, the title GR+/B, the
            # fields N/W, the colour box N/BG (of a blank only its
            # background can be read back).
            for (r, c), attr in {(3, 11): 0x1F, (4, 35): 0x1E, (7, 23): 0x70, (16, 15): 0x30}.items():
                assert p.cell(r, c)[1] == attr, ((r, c), hex(p.cell(r, c)[1]))
            shown = p.shown_attrs()
            for (r, c), back in {(18, 60): 0x10, (16, 11): 0x30, (20, 5): 0x10, (6, 40): 0x10}.items():
                assert shown[r - 1][c - 1] & 0xF0 == back, ((r, c), hex(shown[r - 1][c - 1]))
            wait_guide(p)
            save_as(p, "CARD")
            p.wait_for(lambda s: os.path.exists(os.path.join(work, "CARD.PN")))
            wait_guide(p)
            main_command(p, "P", "display code for full Screen")
            p.send("S")
            p.wait_for("What name for generated .PRG file?")
            p.send("Enter")
            p.wait_for(lambda s: os.path.exists(os.path.join(work, "CARD.PRG")))
            wait_guide(p)

            # The F2 D import of the same program: the SAY strings only.
            main_command(p, "D", "Name of dBASE import file?")
            p.send("CUSTCARD", "Enter")
            p.wait_for(lambda s: s[6].startswith(b"             Name   :"))
            assert p.screen()[1] == b" " * 80
            leave(p)

        r = convert("--full", "-t", "pn", "CUSTCARD.PRG", "FULL.PN", cwd=work)
        assert r.returncode == 0, r.stderr
        assert read_file(work, "FULL.PN") == read_file(work, "CARD.PN")
        lines = r.stderr.decode().splitlines()
        assert lines == [
            "pano-convert: CUSTCARD.PRG:35: skipped: inside a loop or condition",
            "pano-convert: CUSTCARD.PRG: 1 SAY on row 0 is not placed",
            "pano-convert: CUSTCARD.PRG: " + SUMMARY,
        ], lines
        r = convert("--full", "-t", "prg", "CUSTCARD.PRG", "FULL.PRG", cwd=work)
        assert r.returncode == 0, r.stderr
        assert read_file(work, "FULL.PRG") == read_file(work, "CARD.PRG")
        # The generated program imports back to a design that generates it,
        # but for the clauses dBASE III has not, which the program names in
        # one comment line and leaves out.
        r = convert("--full", "-t", "prg", "FULL.PRG", "AGAIN.PRG", cwd=work)
        left_out = b"* Clauses left out, as dBASE III has none of them: VALID, WHEN, MESSAGE\r\n"
        assert left_out in read_file(work, "FULL.PRG")
        assert r.returncode == 0 and read_file(work, "AGAIN.PRG") == read_file(work, "FULL.PRG").replace(left_out, b"")
        assert r.stderr.decode().splitlines() == ["pano-convert: FULL.PRG: 26 SAYs, 5 GETs, 0 boxes placed"], r.stderr
        # Without --full pano-convert reads a program as F2 D does.
        r = convert("-t", "pn", "CUSTCARD.PRG", "SAYS.PN", cwd=work)
        assert r.returncode == 0 and r.stderr == b""
        assert read_file(work, "SAYS.PN") != read_file(work, "FULL.PN")
    finally:
        shutil.rmtree(work, ignore_errors=True)


def foreign_note(binary):
    """A program written as UTF-8 on Linux: its characters are placed in code
    page 437, the one the code page lacks becomes "?", and a note gives the
    count before the summary, in pano and from `pano-convert --full`."""
    work = tempfile.mkdtemp(prefix="panoprgu.")
    try:
        with open(os.path.join(work, "UTF.PRG"), "wb") as f:
            f.write('@ 3,2 SAY "Caf\u00e9 \u2554\u20ac"\n@ 5,2 GET X\nREAD\n'.encode())
        summary = "1 SAY, 1 GET, 0 boxes placed"
        with Pano(binary, cwd=work) as p:
            wait_guide(p)
            main_command(p, "G", "Name of program to import in full?")
            p.send("UTF", "Enter")
            p.wait_for("1 character not in code page 437 became ?")
            p.wait_for(summary)
            assert p.screen()[3] == b"  Caf\x82 \xc9?".ljust(80), p.screen()[3]
            wait_guide(p)
            leave(p)
        r = convert("--full", "-t", "pn", "UTF.PRG", "UTF.PN", cwd=work)
        assert r.returncode == 0, r.stderr
        assert r.stderr.decode().splitlines() == [
            "pano-convert: UTF.PRG: 1 character not in code page 437 became ?",
            "pano-convert: UTF.PRG: " + summary,
        ], r.stderr
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main(BINARY)
    foreign_note(BINARY)
    print("ok")
