"""Alt-1 .. Alt-0 in a real terminal act as F1 .. F10 (for terminals that keep
some function keys for themselves), and are recorded as those keys; a lone
Esc is still Esc: Esc in a menu and a digit 0.3 s later close the menu and
type the digit.

Usage: python3 test_altdigits.py <path-to-pano>
"""

import os
import shutil
import sys
import tempfile
import time

from panotest import Pano, keys, leave, wait_guide

# What each Alt digit opens, told by a text it shows.
OPENS = [
    ("M-1", "F1:Help", "x"),
    ("M-2", "F2:MAIN MENU", "Escape"),
    ("M-3", "F3:EDIT", "Escape"),
    ("M-4", "F4:FIELD", "Escape"),
    ("M-5", "F5:BOX", "Escape"),
    ("M-6", "F6:DRAW", "Escape"),
    ("M-7", "F7:SETUP", "Escape"),
    ("M-8", "MOVIES", "Escape"),
]


def host_file(directory, name):
    for entry in os.listdir(directory):
        if entry.upper() == name.upper():
            with open(os.path.join(directory, entry), "rb") as f:
                return f.read()
    raise AssertionError("no file %s in %s" % (name, os.listdir(directory)))


def function_keys(binary):
    work = tempfile.mkdtemp(prefix="panoaltdig")
    with Pano(binary, args=["TO", "k.mov"], cwd=work) as p:
        wait_guide(p)
        before = p.screen()
        for key, shows, close in OPENS:
            p.send(key)
            p.wait_for(shows)
            keys(p, close)
            wait_guide(p)
            assert p.screen()[1:24] == before[1:24], "after %s the screen is back" % key
        p.send("M-9")
        p.wait_for("Pause char (F9) has been inserted into movie file")
        p.send("M-0")
        p.wait_for("Color menu toggle char (F10) has been inserted into movie file")
        p.send("a")
        p.wait_for(lambda rows: rows[1][:2] == b"a ")
        leave(p)
    movie = host_file(work, "k.mov")
    # F8 opens the movie menu and is never recorded; Esc y is the exit.
    want = b"\xbbx\xbc\x1b\xbd\x1b\xbe\x1b\xbf\x1b\xc0\x1b\xc1\x1b\xc3\xc4a\x1by\x1a"
    assert movie == want, "recorded %r, want %r" % (movie, want)
    shutil.rmtree(work, ignore_errors=True)


def lone_escape_then_digit(binary):
    with Pano(binary) as p:
        wait_guide(p)
        p.send("F2")
        p.wait_for("F2:MAIN MENU")
        p.send("Escape")
        time.sleep(0.3)
        p.send("1")
        p.wait_for(lambda rows: rows[1][:2] == b"1 ")
        wait_guide(p)
        assert b"MAIN MENU" not in b"".join(p.screen())
        # The same in the editing loop: Esc asks the exit question, the
        # digit 0.3 s later is no Alt key: no main menu opens, the question
        # stays until it is answered.
        p.send("Escape")
        p.wait_for("EXIT: Are you sure?")
        time.sleep(0.3)
        p.send("2")
        p.wait_stable()
        assert b"MAIN MENU" not in b"".join(p.screen())
        p.send("n")
        wait_guide(p)
        leave(p)


def main(binary):
    function_keys(binary)
    lone_escape_then_digit(binary)
    print("ok")


if __name__ == "__main__":
    main(sys.argv[1])
