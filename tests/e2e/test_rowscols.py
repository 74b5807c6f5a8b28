"""Whole rows and columns in a real terminal: Alt-I and Alt-K insert a row
and a column at the cursor, moving the text and the box below and right of it;
the screen file equals one of the same design painted in its new place, byte
for byte. Alt-O and Alt-L take them out again; a row through a box is refused
with a note and changes nothing; Alt-U undoes one command at a time.

Usage: python3 test_rowscols.py <path-to-pano>
"""

import os
import shutil
import sys
import tempfile

from panotest import (Pano, saved, box_command, go, keys, leave, same_bytes,
                      wait_guide)


def paint(p, row, col):
    """"Name" at (row, col), a single-line box of 3 by 6 two rows below it
    and nine columns right."""
    go(p, row, col)
    keys(p, "Name")
    box_command(p, (row + 2, col + 9), "S", ("Down", 2), ("Right", 5))
    wait_guide(p)


def top(p, text):
    p.wait_for(lambda rows: rows[0][:74].rstrip(b" ") == text.encode("ascii"))


def moved(p):
    paint(p, 3, 1)
    before = p.screen()
    go(p, 6, 13)  # inside the box
    p.send("M-i")
    top(p, "Row not inserted: it would cut a box")
    assert p.screen()[1:] == before[1:], "a refused row changes nothing"
    go(p, 2, 1)
    keys(p, "M-i")
    assert p.row(4)[:4] == b"Name" and p.row(3)[:4] == b"    "
    keys(p, "M-k")
    assert p.row(4)[:5] == b" Name"
    assert p.cursor() == (2, 1)


def painted_there(p):
    paint(p, 4, 2)


def deleted_again(p):
    paint(p, 3, 1)
    before = p.screen()
    go(p, 2, 1)
    keys(p, "M-i", "M-k")
    keys(p, "M-o")
    keys(p, "M-l")
    assert p.screen()[1:] == before[1:], "deleting the row and column puts it all back"
    keys(p, "M-u")
    top(p, "Undo: column delete")
    keys(p, "M-u")
    top(p, "Undo: row delete")
    assert p.row(4)[:5] == b" Name"


def letters_stay_letters(binary):
    """ù, ÿ, Ñ and ª share the codes of Alt-I, Alt-O, Alt-K and Alt-L: typed
    as text they are letters."""
    with Pano(binary) as p:
        wait_guide(p)
        keys(p, "Name", "Enter")
        p.send("\u00f9\u00ff\u00d1\u00aa")
        p.wait_for(lambda rows: rows[2][:5] == b"\x97\x98\xa5\xa6 ")
        assert p.row(2)[:5] == b"Name "
        leave(p)


def main(binary):
    tmp = tempfile.mkdtemp(prefix="panorowscols")
    dirs = [os.path.join(tmp, d) for d in ("a", "b", "c", "d")]
    for d in dirs:
        os.mkdir(d)
    a = saved(binary, dirs[0], moved)
    b = saved(binary, dirs[1], painted_there)
    diff = same_bytes(a, b)
    assert diff is None, "moved design differs from the one painted there: %s" % diff
    c = saved(binary, dirs[2], deleted_again)
    d = saved(binary, dirs[3], moved)
    assert same_bytes(c, d) is None
    letters_stay_letters(binary)
    shutil.rmtree(tmp, ignore_errors=True)
    print("ok")


if __name__ == "__main__":
    main(sys.argv[1])
