#!/usr/bin/env python3
""".DBF files written by Harbour's own dbCreate() (every field type, ten-
character names, one field and 128 fields) are read by pano's F4 S and E:
the list shows every name in file order; fields placed from it generate a
program that compiles, runs against the same file in Harbour, and shows what
try mode shows, cell by cell.

Usage: test_dbf.py <path-to-pano>
"""
import os
import sys
import tempfile

import harbourkit as hk
from panotest import Pano, go, keys, save_as

TABLES = {
    "ALLTYPES": [("CUSTNUMBER", "N", 6, 0), ("CUSTNAME", "C", 20, 0), ("BALANCE", "N", 9, 2),
                 ("NOTES", "M", 10, 0), ("SINCE", "D", 8, 0), ("ACTIVE", "L", 1, 0)],
    "ONE": [("ONLYFIELD1", "C", 12, 0)],
    "MANY": [("FIELD%05d" % i, "C" if i % 2 else "N", 3, 0) for i in range(1, 129)],
}


def listed(p, table):
    """The names the E list window shows, row by row: the rows below its
    title up to its bottom border."""
    rows = p.text()
    title = " %s.dbf " % table  # named as dbCreate() wrote it
    top = next(i for i, r in enumerate(rows) if title in r and "working" not in r)
    names = []
    left = rows[top].find(title) - 1
    while left > 0 and rows[top][left] not in "\u2552\u250c\u2554\u2553":
        left -= 1  # the window's top left corner
    for row in rows[top + 1:]:
        if row[left] != "\u2502":
            break
        inside = row[left + 1:row.find("\u2502", left + 1)]
        names += inside.split()
    return names


def place(p, row, col, table, pick):
    """F4 E at (row, col): the list of table's names, `pick` moves, Enter."""
    go(p, row, col)
    keys(p, "F4", "E")
    p.wait_for(table + ".dbf")
    p.wait_stable()
    shown = listed(p, table)
    for k in pick:
        p.send(k)
    keys(p, "Enter")
    return shown


def paint(pano, work, table, structure):
    """The design: the table selected with F4 S, its first field at row 3 and
    its last at row 5 (both when it has more than one), saved as table.PN.
    Returns the names the list showed."""
    with Pano(pano, cwd=work) as p:
        p.wait_for("@ 1, 0")  # the guide, or the note of a design kept by the case before
        go(p, 3, 2)
        keys(p, "F4", "S")
        p.wait_for(".DBF files in directory")
        p.send(table[:3])
        keys(p, "Enter")
        p.wait_for("(working .DBF is %s." % table)  # the extension as the file has it
        keys(p, "Escape")
        go(p, 3, 2)
        p.send("First")
        shown = place(p, 3, 12, table, [])
        if len(structure) > 1:
            go(p, 5, 2)
            p.send("Last")
            place(p, 5, 12, table, ["End"])
        save_as(p, table)
        p.wait_for(lambda rows: b"What file" not in rows[0])
        p.wait_stable()
    return shown


def main(pano):
    kit = hk.require()
    problems = []
    with tempfile.TemporaryDirectory() as work:
        for table, structure in TABLES.items():
            kit.make_dbf(work, table, structure)
        for table, structure in TABLES.items():
            names = [s[0] for s in structure]
            shown = paint(pano, work, table, structure)
            if shown != names[:len(shown)] or not shown:
                problems.append("%s: the list shows %s" % (table, shown))
            pn = os.path.join(work, table + ".PN")
            prg = hk.pano_convert(pn, os.path.join(work, table + ".PRG"), pano)
            placed = [names[0]] + ([names[-1]] if len(names) > 1 else [])
            for name in placed:
                if ("GET %s" % name).encode() not in prg:
                    problems.append("%s.PRG has no GET of %s" % (table, name))
            exe = kit.build(work, [table + ".PRG"], table.lower())
            run = kit.run(exe, work, keys=["PgDn"], use=table)
            shot = hk.pano_try(pano, table + ".PN", work)
            d = hk.diff(run.first or run.last, shot.first)
            if d:
                problems.append("%s.PRG:\n%s" % (table, d))
    assert not problems, "\n\n".join(problems)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
