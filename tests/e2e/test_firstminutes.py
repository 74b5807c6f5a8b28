"""What a new user meets first: pano --help and --version without a
terminal, a design's last row shown once the title goes, and the screen a
terminal without an alternate screen is left with."""

import os
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest

from panotest import Pano, expect_row, keys

BINARY = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 else "build/pano"


def word(v):
    return struct.pack("<H", v)


def plane(tag, top, left, height, width, attr, fill, rows):
    out = word(tag) + word(top) + word(left) + word(height) + word(width) + word(attr) + bytes([fill])
    return out + b"".join(rows.get(r, b"\xff") for r in range(height))


# White on blue with LAST ROW on row 25, and a green colour box over rows
# 23 to 25 with BOTTOM on its last row.
LAST_ROW_PN = (word(0) + word(3) + plane(0x46, 0, 0, 25, 80, 0x7000, 0, {}) +
               plane(0, 22, 40, 3, 10, 0x2F00, 0x20, {2: b"BOTTOM    "}) +
               plane(0x53, 0, 0, 25, 80, 0x1700, 0x20, {24: b"LAST ROW".ljust(80)}) + b"\x1a")
ROW_25 = b"LAST ROW".ljust(40) + b"BOTTOM    ".ljust(40)
ROW_25_ATTRS = [0x17] * 40 + [0x2F] * 10 + [0x17] * 30


class Options(unittest.TestCase):
    def run_pano(self, *args):
        return subprocess.run([BINARY, *args], stdin=subprocess.DEVNULL, capture_output=True, timeout=10)

    def test_help_and_version_need_no_terminal(self):
        r = self.run_pano("--help")
        self.assertEqual(r.returncode, 0)
        self.assertTrue(r.stdout.startswith(b"Usage: pano [FILE.PN] [FROM movie] [TO movie]\n"), r.stdout)
        self.assertEqual(r.stderr, b"")
        r = self.run_pano("FORM.PN", "--version")
        self.assertEqual((r.returncode, r.stdout, r.stderr), (0, b"pano (PANO) 1.07a\n", b""))

    def test_unknown_options_and_the_end_of_options(self):
        r = self.run_pano("--nosuch")
        self.assertEqual((r.returncode, r.stdout), (2, b""))
        self.assertEqual(r.stderr, b"pano: unknown option '--nosuch'\nTry 'pano --help'.\n")
        r = self.run_pano("--", "--help")  # no option: the start asks for a terminal
        self.assertEqual(r.returncode, 1)
        self.assertIn(b"needs a terminal", r.stderr)


class FirstScreen(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="pano-first-")
        self.addCleanup(shutil.rmtree, self.dir, True)

    def start(self, *args, **kw):
        p = Pano(BINARY, args=list(args), cwd=self.dir, **kw)
        self.addCleanup(p.close)
        p.wait_for("@ 1, 0")
        return p

    def expect_last_row(self, p):
        p.wait_for(lambda rows: rows[24] == ROW_25)
        # A blank shows only its background.
        shown = [a if ROW_25[i] != 0x20 else a & 0xF0 for i, a in enumerate(p.attrs()[24])]
        self.assertEqual(shown, [a if ROW_25[i] != 0x20 else a & 0xF0 for i, a in enumerate(ROW_25_ATTRS)])

    def test_the_designs_last_row_comes_back_with_the_first_key(self):
        with open(os.path.join(self.dir, "LAST.PN"), "wb") as f:
            f.write(LAST_ROW_PN)
        p = self.start("LAST.PN")
        p.wait_for("Database Panel Layout Studio")
        keys(p, "Up")  # changes nothing but the title
        self.expect_last_row(p)
        p.resize(100, 30)
        p.wait_for(lambda rows: p.size() == (100, 30))
        p.resize(80, 25)
        p.wait_for(lambda rows: p.size() == (80, 25))
        self.expect_last_row(p)

    def test_without_an_alternate_screen_the_prompt_gets_a_clear_bottom_line(self):
        p = self.start(term="linux")
        keys(p, "hello")
        p.send("Escape")
        p.wait_for("EXIT: Are you sure?")
        p.send("y")
        self.assertEqual(p.wait_exit(), 0)
        screen = p.screen()
        for r in range(1, 24):
            expect_row(screen, r, b"")
        # The kept design's message, then the line where the shell goes on.
        expect_row(screen, 24, b"The design was not saved; it is kept in PANOSAVE.PN (F2 L loads it).")
        expect_row(screen, 25, b"")
        self.assertEqual(p.cursor(), (25, 1))
        self.assertTrue(p.tty_restored())


if __name__ == "__main__":
    unittest.main()
