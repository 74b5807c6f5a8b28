#!/usr/bin/env python3
"""The Harbour/Clipper 5 form of the program (pano-convert -t hbprg), for
every fixture design of the group and for designs whose GETs carry clauses:
it compiles with `harbour -w3 -es2` without one warning, runs in tmux at
80x25 with its screen memory equal to try mode's screen cell for cell, and
its READ takes the values try mode takes on the same keys. The clauses that
change behaviour are checked in the running program: a RANGE that refuses,
a WHEN .F. that skips, a VALID that refuses, a MESSAGE shown on row 25.

Usage: test_hbprg.py <path-to-pano>
"""
import os
import subprocess
import sys
import tempfile

import harbourkit as hk
from fixtures import DESIGNS
from pndesign import Design, Field, _text_item, _w

VALUES_KEY = "F11"


class ClauseField(Field):
    """A field with clauses in its spare text items: VALID, WHEN, and the
    rest as lines joined by LF (RANGE low,high / MESSAGE expr / COLOR expr)."""

    def __init__(self, *args, valid=None, when=None, rest=None, **kw):
        super().__init__(*args, **kw)
        self.valid, self.when, self.rest = valid, when, rest

    def record(self):
        return (self.name.ljust(12, b"\x00")[:12] + self.type.encode() + _w(self.length) +
                _w(1 if self.database else 0) + _w(0) + _w(0) + _text_item(self.valid) +
                _text_item(self.picture) + _text_item(self.when) + _text_item(self.rest) +
                _w(1 if self.get else 0) + _w(self.row) + _w(self.col))


def clauses():
    d = Design(0x17)
    d.text(2, 2, "Quantity:").text(3, 2, "Code:").text(4, 2, "Due:").text(5, 2, "Name:")
    d.text(24, 0, "the message row hides this")
    d.box(10, 10, 5, 30, border=3, outline=0x1E, inside=0x4F, rows={1: b" inside"})
    d.field(ClauseField("QTY", "N", 4, 2, 12, rest='RANGE 1,100\nMESSAGE "Quantity, 1 to 100"'))
    d.field(ClauseField("CODE", "C", 5, 3, 12, when=".F."))
    d.field(ClauseField("DUE", "D", 8, 4, 12, rest='RANGE CTOD("01/01/90"),CTOD("12/31/99")'))
    d.field(ClauseField("NAME", "C", 8, 5, 12, valid="!Empty( NAME )",
                        rest='MESSAGE "Your name"\nCOLOR "W+/R,GR+/R"'))
    d.use = None
    return d


# The variables the values module writes, and how: as try mode lists them.
VALUES_MODULE = r'''#include "inkey.ch"

INIT PROCEDURE PanoValuesInit()
   SetKey( K_F11, {|| PanoValues() } )
   RETURN

STATIC PROCEDURE PanoValues()
   hb_MemoWrit( GetEnv( "PANO_DUMP" ) + "/values", ""%s )
   RETURN
''' + hk.VALUE_WRITER


def values_module(work, names):
    text = VALUES_MODULE % "".join(' + "%s = " + PanoShown( %s ) + Chr( 10 )' % (n, n) for n in names)
    with open(os.path.join(work, "panovalues.prg"), "w") as f:
        f.write(text)
    return "panovalues.prg"


def strict_compile(kit, work, source):
    """The compile many Harbour users build with: every warning an error."""
    r = subprocess.run([os.path.join(kit.bin, "harbour"), "-w3", "-es2", "-n", "-q",
                        "-I" + os.path.join(kit.prefix, "include"), "-o" + os.devnull, source],
                       cwd=work, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    out = r.stdout.decode("latin-1")
    if r.returncode != 0 or "Warning" in out or "Error" in out:
        return "%s: harbour -w3 -es2 exit %d:\n%s" % (source, r.returncode, out)
    return None


def convert(pano, pn, prg):
    conv = os.environ.get("PANO_CONVERT") or os.path.join(os.path.dirname(pano), "pano-convert")
    subprocess.run([conv, "--no-backup", "-t", "hbprg", pn, prg], check=True)


def screens(kit, pano, name, design, work):
    """The program's screen inside its READ against try mode's."""
    pn = design.write(os.path.join(work, name + ".PN"))
    convert(pano, pn, os.path.join(work, name + ".PRG"))
    problems = [p for p in [strict_compile(kit, work, name + ".PRG")] if p]
    exe = kit.build(work, [name + ".PRG"], name.lower())
    run = kit.run(exe, work, keys=["PgDn"], use=design.use)
    shot = hk.pano_try(pano, name + ".PN", work)
    d = hk.diff(run.first or run.last, shot.first)
    if d:
        problems.append("%s (Harbour form):\n%s" % (name, d))
    if run.first and run.first.cursor != shot.first.cursor:
        problems.append("%s: cursor %s, try mode %s" % (name, run.first.cursor, shot.first.cursor))
    return problems


def read(kit, pano, work, exe, keys, names):
    run = kit.run(exe, work, keys=keys + [VALUES_KEY, "PgDn"])
    shot = hk.pano_try(pano, "CLAUSES.PN", work, keys=keys + ["PgDn"])
    return run, shot


def behaviour(kit, pano, work):
    """Clauses that change what the READ does, in the program and in try mode."""
    names = ["QTY", "CODE", "NAME", "DUE"]
    clauses().write(os.path.join(work, "CLAUSES.PN"))
    convert(pano, os.path.join(work, "CLAUSES.PN"), os.path.join(work, "CLAUSES.PRG"))
    exe = kit.build(work, ["CLAUSES.PRG", values_module(work, names)], "clausesv")
    problems = []
    cases = [
        # 500 is out of range: the READ says so and stays; the key that
        # clears the text is the GET's next key. WHEN .F. skips CODE. A full
        # date leaves its GET, and 1980 is out of its range.
        ("range refuses", ["500", "Enter", "50", "Enter", "010180", "123199", "ab"],
         {"QTY": "50", "CODE": '""', "DUE": "12/31/99", "NAME": '"ab"'}),
        # An untouched GET is not checked against its range.
        ("untouched range", ["Enter", "Enter", "x", "Up"],
         {"QTY": "0", "CODE": '""', "DUE": "/  /", "NAME": '"x"'}),
    ]
    for label, keys, want in cases:
        run, shot = read(kit, pano, work, exe, keys, names)
        for side, values in (("harbour", run.values), ("try mode", shot.values)):
            for n, v in want.items():
                if values.get(n, "").strip() != v.strip():
                    problems.append("%s: %s %s = %r, expected %r" % (label, side, n, values.get(n), v))
        d = hk.values_diff(run.values, shot.values)
        if d:
            problems.append("%s:\n%s" % (label, d))
    # VALID !Empty( NAME ) refuses an empty NAME: Enter stays in the GET (the
    # READ would end on its last GET), so the next letter is NAME's.
    run = kit.run(exe, work, keys=["Enter", "Enter", "Enter", "z", "Up", VALUES_KEY, "PgDn"])
    if run.values.get("NAME") != '"z"':
        problems.append("VALID: NAME = %r, expected \"z\"" % run.values.get("NAME"))
    # The message of the active GET, centred on row 25 in the screen colour;
    # the message row hides what was painted there.
    row = "".join(run.first.text()[24]) if run.first else ""
    if row != "Quantity, 1 to 100".center(80):
        problems.append("MESSAGE row: %r" % row)
    return problems


def main(pano):
    kit = hk.require()
    problems = []
    designs = dict(DESIGNS)
    designs["CLAUSES"] = clauses()
    for name, design in designs.items():
        with tempfile.TemporaryDirectory() as work:
            if hasattr(design, "prepare"):
                design.prepare(kit, work)
            problems += screens(kit, pano, name, design, work)
    with tempfile.TemporaryDirectory() as work:
        problems += behaviour(kit, pano, work)
    assert not problems, "\n\n".join(problems)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
