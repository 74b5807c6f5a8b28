#!/usr/bin/env python3
"""Every fixture design's .PRG and .FMT (through a driver), compiled with
Harbour and run in tmux at 80x25: the program's screen memory, inside its READ
before the first key, equals pano's try mode screen for the same design, cell
by cell, characters and colours (the .FMT's colours where the design has no
box, since a format file draws its text in one colour), and so does the
cursor.

Usage: test_screens.py <path-to-pano>
"""
import os
import sys
import tempfile

import harbourkit as hk
from fixtures import DESIGNS


def check(kit, pano, name, design, work):
    pn = design.write(os.path.join(work, name + ".PN"))
    prg = hk.pano_convert(pn, os.path.join(work, name + ".PRG"), pano)
    hk.pano_convert(pn, os.path.join(work, name + ".fmt"), pano)  # SET FORMAT TO X reads X.fmt
    shot = hk.pano_try(pano, name + ".PN", work)
    problems = []
    exe = kit.build(work, [name + ".PRG"], name.lower())
    run = kit.run(exe, work, keys=["PgDn"], use=design.use)
    if any(f.get for f in design.fields) and not run.first:
        problems.append("%s.PRG: the READ ended before its first key" % name)
    screen = run.first or run.last
    d = hk.diff(screen, shot.first)
    if d:
        problems.append("%s.PRG:\n%s" % (name, d))
    # Row 0 is pano's top line: the program leaves it blank in the screen colour.
    if any(ch not in (0, 32) or attr & 0x70 != design.screen & 0x70 for ch, attr in screen.cells[0]):
        problems.append("%s.PRG writes on row 0: |%s|" % (name, screen.text()[0]))
    if run.first and run.first.cursor != shot.first.cursor:
        problems.append("%s.PRG: cursor %s, try mode %s" % (name, run.first.cursor, shot.first.cursor))
    drv = kit.fmt_driver(work, name + ".fmt", prg.decode("latin-1"), name="drv" + name.lower())
    fexe = kit.build(work, [drv], "drv" + name.lower())
    frun = kit.run(fexe, work, keys=["PgDn"], use=design.use)
    # A format file holds one colour for its text: the boxes' colours are the
    # program's alone.
    d = hk.diff(frun.first or frun.last, shot.first, colours=not design.boxes)
    if d:
        problems.append("%s.FMT:\n%s" % (name, d))
    for source in (name + ".PRG", name + ".fmt"):
        for line in kit.warnings(work, source):
            print(line)  # the strict compile's warnings, for the record
    return problems


def main(pano):
    kit = hk.require()
    problems = []
    for name, design in DESIGNS.items():
        with tempfile.TemporaryDirectory() as work:
            design.prepare(kit, work)
            problems += check(kit, pano, name, design, work)
    assert not problems, "\n\n".join(problems)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
