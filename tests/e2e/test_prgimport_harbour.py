"""A hand-written screen program and the program PANO generates from its full
import, both compiled with Harbour and run in tmux: the two screens at their
READ are the same cell for cell (characters and colours) wherever the
import placed something, that is everywhere but row 0 (where the program's
title in another colour than the screen's is reported, not placed) and the
GETs (which show the values of their variables). Skips with a message when
Harbour is not at hand (PANO_HARBOUR, hbmk2 on PATH, or
~/.cache/pano-harbour)."""

import os
import shutil
import subprocess
import sys
import tempfile

from panotest import Pano, write_dbf

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "harbour"))
from pndesign import field_cells  # noqa: E402

BINARY = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 else "build/pano-pristine"
CONVERT = os.environ.get("PANO_CONVERT") or os.path.join(os.path.dirname(BINARY), "pano-convert")
FIXTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fixtures", "prg")

MAKE_DBF = """
import dbf
t = dbf.Table('PEOPLE.dbf', 'NAME C(20); AGE N(3,0); BORN D', dbf_type='db3')
t.open(dbf.READ_WRITE)
t.close()
"""

# Linked beside each program: code page 437 on the UTF-8 terminal, and the
# table the generated program's database fields need open.
HARNESS = """INIT PROCEDURE PanoHarness()
   hb_cdpSelect( "EN" )
   hb_SetTermCP( "UTF8", "EN", .T. )
   USE PEOPLE
   RETURN
"""


def find_hbmk2():
    """hbmk2 as the Harbour test group finds it (PANO_HARBOUR, PATH or the
    shared build script); the kit skips the test, saying why, without one."""
    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "harbour"))
    import harbourkit
    return os.path.join(harbourkit.require().bin, "hbmk2")


def build(hbmk2, work, source, exe):
    r = subprocess.run([hbmk2, "-gttrm", "-q", source, "harness.prg", "-o" + exe], cwd=work,
                       capture_output=True, timeout=120)
    assert r.returncode == 0, r.stdout + r.stderr


def screen_of(work, exe):
    with Pano(BINARY, cwd=work, command="./" + exe) as p:
        p.wait_for(lambda s: any(row.strip() for row in s[1:]), 10)
        p.wait_stable(0.5, 10)
        return p.screen(), p.shown_attrs()


def main():
    hbmk2 = find_hbmk2()
    work = tempfile.mkdtemp(prefix="panohb.")
    try:
        write_dbf(work, MAKE_DBF)
        shutil.copy(os.path.join(FIXTURES, "CUSTCARD.PRG"), os.path.join(work, "custcard.prg"))
        with open(os.path.join(work, "harness.prg"), "w") as f:
            f.write(HARNESS)
        for out in ("regen.prg", "design.pn"):
            r = subprocess.run([CONVERT, "--full", "custcard.prg", out], cwd=work,
                               capture_output=True, timeout=30)
            assert r.returncode == 0, r.stderr
        with open(os.path.join(work, "design.pn"), "rb") as f:
            fields = {(r + 1, c + 1) for r, c in field_cells(f.read())}  # 1-based, as the screens here
        assert len(fields) > 60, len(fields)
        build(hbmk2, work, "custcard.prg", "original")
        build(hbmk2, work, "regen.prg", "regen")
        first, first_attrs = screen_of(work, "original")
        second, second_attrs = screen_of(work, "regen")
        compared = 0
        for r in range(2, 26):
            for c in range(1, 81):
                a, b = first_attrs[r - 1][c - 1], second_attrs[r - 1][c - 1]
                if (r, c) in fields:
                    continue
                ca, cb = first[r - 1][c - 1], second[r - 1][c - 1]
                assert ca == cb, ("character", r, c, ca, cb, hex(a), hex(b))
                # A blank shows only its background.
                mask = 0xF0 if ca == 0x20 else 0xFF
                assert a & mask == b & mask, ("colour", r, c, hex(a), hex(b))
                compared += 1
        assert compared == 24 * 80 - len(fields), compared
        # The title on row 0 is the original's only.
        assert b"Customer card" in first[0] and b"Customer card" not in second[0]
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
    print("ok")
