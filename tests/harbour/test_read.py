#!/usr/bin/env python3
"""A scripted READ: the same keys typed into the .FMT's READ compiled with
Harbour (through a driver) and into pano's try mode of the same design give
the same values. Where dBASE III and Harbour differ, try mode follows dBASE
III, and the case pins both values.

Usage: test_read.py <path-to-pano>
"""
import os
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

import harbourkit as hk
from fixtures import READ_FIELDS, read_form

R8 = ["Right"] * 8

# (GET, keys typed there, None or (Harbour's value, try mode's value)).
CASES = [
    ("AMOUNT", ["12345.67"], None),          # the point jumps to the decimals
    ("AMOUNT", ["12.5"], None),
    ("AMOUNT", ["..5"], None),
    ("AMOUNT", ["-1.5"], None),
    ("AMOUNT", ["12345.6789"], None),        # the GET is full after two decimals
    ("AMOUNT", ["5", "BSpace", "7"], None),
    ("PHONE", ["5551234567"], None),         # the first key lands after the "("
    ("PHONE", ["55", "Home", "7"], None),
    ("QTY", ["x"], None),                    # a refused first key keeps the number
    ("QTY", ["12", "Enter", "Up", "x"], None),
    ("QTY", ["12", "Enter", "Up", "DC"], None),
    ("QTY", ["Home", "5"], None),            # a move first edits the number in place
    ("QTY", ["DC", "7"], None),
    ("QTY", ["-5"], None),
    ("TEXT", ["abcdef", "Home", "DC"], None),
    ("TEXT", ["abcdef", "Home", "Right", "Right", "C-y"], None),
    ("TEXT", ["abc", "C-u"], None),
    ("TEXT", ["abc", "Home", "IC", "X"], None),
    ("TEXT", ["abc", "Home", "End", "d"], None),
    ("TEXT", ["abc", "Home", "DC", "DC", "End", "Z"], None),
    ("TEXT", ["abc", "Left", "Left", "z"], None),
    ("TEXT", ["abcdefghij"], None),          # the ninth key goes on to CODE
    ("TEXT", ["a", "F3", "M-x", "b"], None),  # function and Alt keys type nothing
    ("CODE", [], None),                      # passed without typing: still empty
    ("CODE", ["Enter", "Up"], None),
    ("CODE", ["a", "Enter", "Up"], None),
    ("CODE", ["ab123"], None),
    ("HASH", ["1 -+"], None),
    ("HASH", ["1", "C-o", "2"], None),       # a control byte types nothing
    ("BORN", ["123199"], None),
    ("BORN", ["022900", "Enter", "Home", "0301"], None),  # 1900 was no leap year
    ("PAID", ["y"], None),
    ("PAID", ["x"], None),
    ("RATE", [], None),                      # "@Z": a zero shows blank, stays 0
    ("RATE", ["12"], None),
    ("RATE", ["Home", "7"], None),
    # dBASE III: Left and Backspace on the first position, and Right on the
    # last, leave the GET; Harbour keeps the cursor there.
    ("TEXT", ["ab", "Home", "Left", "q"], ('"qb"', '"ab"')),
    ("TEXT", ["ab", "Home", "BSpace", "q"], ('"qb"', '"ab"')),
    ("TEXT", ["ab"] + R8 + ["x"], ('"ab     x"', '"ab"')),
    # dBASE III: "#" takes digits, blanks and signs; Harbour takes a point too.
    ("HASH", ["a1.5"], ('"1.5"', '"15"')),
    # dBASE III: a number typed with a fraction into a GET without decimals
    # is rounded; Harbour drops the point and overwrites.
    ("WHOLE", ["12.5"], ("15", "13")),
    # dBASE III: a date with a blank year is no date; Harbour reads 1900.
    ("BORN", ["0101", "Enter", "010199"], ("01/01/00", "01/01/99")),
]


def keys_of(field, typed):
    at = [f[0] for f in READ_FIELDS].index(field)
    return ["Tab"] * at + typed + ["PgDn"]


def main(pano):
    kit = hk.require()
    with tempfile.TemporaryDirectory() as work:
        read_form().write(os.path.join(work, "READ.PN"))
        prg = hk.pano_convert(os.path.join(work, "READ.PN"), os.path.join(work, "READ.PRG"), pano)
        hk.pano_convert(os.path.join(work, "READ.PN"), os.path.join(work, "READ.fmt"), pano)
        exe = kit.build(work, [kit.fmt_driver(work, "READ.fmt", prg.decode("latin-1"))], "readdrv")

        def one(case):
            field, typed, differs = case
            keys = keys_of(field, typed)
            harbour = kit.run(exe, work, keys=keys).values
            shot = hk.pano_try(pano, "READ.PN", work, keys=keys).values
            if differs:
                got = (harbour.get(field), shot.get(field))
                return None if got == differs else "%s %s: want %s, got %s" % (field, typed, differs, got)
            d = hk.values_diff(harbour, shot)
            return d and "%s %s:\n%s" % (field, typed, d)

        with ThreadPoolExecutor(4) as pool:
            problems = [p for p in pool.map(one, CASES) if p]
    assert not problems, "\n".join(problems)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
