#!/usr/bin/env python3
"""Hand-written screen programs (tests/fixtures/prg) and the programs PANO
generates from their full import, in both forms (dBASE III and
Harbour/Clipper 5; the latter imported again gives its own bytes), compiled
with Harbour and run in tmux: at the READ the screens are the same cell
for cell (characters and colours) on rows 1 to 24 wherever the import
placed something, that is everywhere but the GETs, which show the values
of their variables. Row 0 holds a title in another
colour than the screen's, which the import reports instead of placing.

Usage: test_prgimport.py <path-to-pano>
"""
import os
import shutil
import subprocess
import sys
import tempfile

import harbourkit as hk
from pndesign import field_cells

PANO = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else "build/pano-pristine"
CONVERT = os.environ.get("PANO_CONVERT") or os.path.join(os.path.dirname(PANO), "pano-convert")
FIXTURES = os.path.join(hk.REPO, "tests", "fixtures", "prg")
# ORDERS.PRG is dBASE III code with one Harbour call (DispBox with a box.ch
# name but no #include) and a SAY of an expression the import skips: it
# does not build as it stands, and its screen is not all placed.
PROGRAMS = ["CUSTCARD.PRG"]
PEOPLE = [("NAME", "C", 20, 0), ("AGE", "N", 3, 0), ("BORN", "D", 8, 0)]


def convert(work, *args):
    r = subprocess.run([CONVERT, *args], cwd=work, capture_output=True, timeout=30)
    assert r.returncode == 0, (args, r.stderr)


def masked(screen, cells):
    """The screen with the field cells blanked (their colour kept apart)."""
    rows = [list(row) for row in screen.cells]
    for r, c in cells:
        rows[r][c] = (0x20, 0)
    return hk.Screen(rows)


def main():
    kit = hk.require()
    work = tempfile.mkdtemp(prefix="panohbimp.")
    try:
        kit.make_dbf(work, "PEOPLE", PEOPLE)
        failures = []
        for name in PROGRAMS:
            stem = os.path.splitext(name)[0].lower()
            shutil.copy(os.path.join(FIXTURES, name), os.path.join(work, stem + ".prg"))
            design = stem + ".pn"
            convert(work, "--full", stem + ".prg", design)
            with open(os.path.join(work, design), "rb") as f:
                fields = field_cells(f.read())
            assert fields, name
            convert(work, "--no-backup", design, stem + "_db3.prg")
            convert(work, "--no-backup", "-t", "hbprg", design, stem + "_hb.prg")
            original = kit.run(kit.build(work, [stem + ".prg"], stem), work, keys=["Escape"], use="PEOPLE").first
            assert original is not None, name
            want = masked(original, fields)
            for form in ("db3", "hb"):
                src = "%s_%s.prg" % (stem, form)
                # Imported again, the Harbour form gives its own bytes (the
                # dBASE III form leaves out all clauses but RANGE, and so
                # the comment that names them does not come back).
                if form == "hb":
                    again = stem + "_hb_again.prg"
                    convert(work, "--full", src, again + ".pn")
                    convert(work, "--no-backup", "-t", "hbprg", again + ".pn", again)
                    with open(os.path.join(work, src), "rb") as a, open(os.path.join(work, again), "rb") as b:
                        assert a.read() == b.read(), "%s does not come back byte for byte" % src
                shown = kit.run(kit.build(work, [src], stem + "_" + form), work, keys=["Escape"], use="PEOPLE").first
                problem = hk.diff(want, masked(shown, fields), rows=range(1, hk.ROWS))
                if problem:
                    failures.append("%s, %s form:\n%s" % (name, form, problem))
        assert not failures, "\n\n".join(failures)
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
    print("ok")
