"""Start-up, typing with real keys and the exit question, on the real binary
in an 80x25 tmux pane; and the refusals before the screen is taken."""

import os
import subprocess
import sys
import tempfile
import unittest

from panotest import Pano

BINARY = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 else "build/pano"

KEY_GUIDE = b" F1:Help  F2:MAIN  F3:Edit  F4:Field  F5:Box  F6:Draw  F7:Setup  ESC:Exit "
TITLE = b"  Database Panel Layout Studio  v1.07a" + b" " * 12


def indicator(p):
    return p.row(1)[74:80]


class Startup(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="pano-startup-")

    def start(self, **kw):
        p = Pano(BINARY, cwd=self.dir, **kw)
        self.addCleanup(p.close)
        p.wait_for("@ 1, 0")
        return p

    def expect_pos(self, p, text, cursor):
        p.wait_for(lambda rows: rows[0][74:80] == text)
        self.assertEqual(p.cursor(), cursor)

    def test_first_screen(self):
        p = self.start()
        rows = p.screen()
        self.assertEqual(rows[0], KEY_GUIDE + b"@ 1, 0")
        self.assertEqual(rows[24][:50], TITLE)
        self.assertEqual(len(rows[24].rstrip()), 79, "a 29-character notice follows")
        for r in range(1, 24):
            self.assertEqual(rows[r], b" " * 80, "row %d" % (r + 1))
        self.assertEqual(p.cursor(), (2, 1))
        attrs = p.attrs()
        self.assertEqual(attrs[0][75:80], [0x70] * 5, "indicator in reverse video")
        self.assertEqual(attrs[24][2], 0x0F, "the program name is bright")
        self.assertEqual(attrs[24][32], 0x07, "the version is normal")

    def test_typing_and_moving_with_real_keys(self):
        p = self.start()
        p.send("hello world")
        p.wait_for(lambda rows: rows[1].startswith(b"hello world"))
        self.assertEqual(p.row(25), b" " * 80, "the title goes with the first key")
        self.expect_pos(p, b"@ 1,11", (2, 12))

        p.send("Home", "C-Right")
        self.expect_pos(p, b"@ 1, 6", (2, 7))
        p.send("C-c")  # Ctrl-C is a key: it types the glyph of 0x03
        p.wait_for(lambda rows: rows[1].startswith(b"hello \x03orld"))
        self.expect_pos(p, b"@ 1, 7", (2, 8))

        p.send("Enter", "ab", "BSpace")
        p.wait_for(lambda rows: rows[2].startswith(b"a "))
        self.expect_pos(p, b"@ 2, 1", (3, 2))
        p.send("Up", "DC")
        p.wait_for(lambda rows: rows[1].startswith(b"hllo \x03orld "))
        p.send("IC")
        p.wait_for(lambda rows: rows[1].startswith(b"h llo \x03orld"))

        moves = [
            ("End", b"@24,79", (25, 80)),
            ("PPage", b"@ 1,79", (2, 80)),
            ("C-Home", b"@ 1, 0", (2, 1)),
            ("C-End", b"@ 1,79", (2, 80)),
            ("Left", b"@ 1,78", (2, 79)),
            ("Tab", b"@ 1,79", (2, 80)),
            ("NPage", b"@24,79", (25, 80)),
            ("Home", b"@ 1, 0", (2, 1)),
            ("Down", b"@ 2, 0", (3, 1)),
            ("Right", b"@ 2, 1", (3, 2)),
            ("C-Left", b"@ 2, 0", (3, 1)),
        ]
        for key, pos, cursor in moves:
            p.send(key)
            self.expect_pos(p, pos, cursor)

        # Shift-Tab types its own code; UTF-8 of a code page 437 glyph types it.
        p.send("Home", "BTab", "\u00e9\u2588")
        p.wait_for(lambda rows: rows[1].startswith(b"\x8f\x82\xdblo \x03orld"))

    def test_exit_question_both_ways(self):
        p = self.start()
        p.send("x", "Escape")
        p.wait_for("EXIT: Are you sure?(Y/N) N")
        self.assertEqual(p.row(1)[:27], b"EXIT: Are you sure?(Y/N) N ")
        self.assertEqual(p.cursor(), (1, 26))
        p.send("n")
        p.wait_for(KEY_GUIDE)
        self.assertTrue(p.alive())
        self.assertEqual(p.row(2)[:1], b"x", "the design is untouched")
        p.send("Escape")
        p.wait_for("EXIT: Are you sure?")
        p.send("y")
        self.assertEqual(p.wait_exit(), 0)
        self.assertTrue(p.tty_restored(), "tty settings put back")
        # The alternate screen was left: the shell's screen shows again.
        p.wait_for(lambda rows: not any(KEY_GUIDE in r for r in rows))

    def test_glyphs_without_a_utf8_locale(self):
        p = self.start(env={"LANG": "C", "LC_ALL": "C"})
        p.send("C-c", "\u2588")
        p.wait_for(lambda rows: rows[1].startswith(b"\x03\xdb"))
        p.send("Escape", "y")
        self.assertEqual(p.wait_exit(), 0)

    def test_terminal_types_8_colours(self):
        # screen has 8 colours: bright foregrounds come out as bold.
        p = self.start(term="screen")
        attrs = p.attrs()
        self.assertEqual(attrs[24][2], 0x0F)
        self.assertEqual(attrs[0][75:80], [0x70] * 5)
        p.send("Escape", "y")
        self.assertEqual(p.wait_exit(), 0)


class Refusals(unittest.TestCase):
    def run_in_pane(self, command):
        p = Pano(BINARY, command=command)
        self.addCleanup(p.close)
        status = p.wait_exit()
        self.assertTrue(p.tty_restored())
        return status, "\n".join(p.text())

    def test_not_a_tty(self):
        r = subprocess.run([BINARY], stdin=subprocess.DEVNULL, capture_output=True, timeout=10)
        self.assertNotEqual(r.returncode, 0)
        self.assertIn(b"needs a terminal", r.stderr)
        status, screen = self.run_in_pane("exec %s </dev/null" % BINARY)
        self.assertNotEqual(status, 0)
        self.assertIn("needs a terminal", screen)

    def test_unusable_terminal_types(self):
        cases = [
            ("TERM=nosuchterm", "unknown terminal type 'nosuchterm'"),
            ("TERM=dumb", "'dumb' has no ANSI cursor addressing"),
            ("-u TERM", "TERM is not set"),
        ]
        for env, message in cases:
            status, screen = self.run_in_pane("exec env %s %s" % (env, BINARY))
            self.assertNotEqual(status, 0, env)
            self.assertIn(message, screen, env)

    def test_too_many_args(self):
        status, screen = self.run_in_pane("exec %s %s" % (BINARY, " ".join(["a"] * 31)))
        self.assertNotEqual(status, 0)
        lines = screen.split("\n")
        i = lines.index(next(l for l in lines if l.startswith("TOO MANY ARGS")))
        self.assertEqual(lines[i - 1].strip(), "", "a line feed comes first")
        # Thirty are still fine.
        p = Pano(BINARY, args=["a"] * 30)
        self.addCleanup(p.close)
        p.wait_for("@ 1, 0")


if __name__ == "__main__":
    unittest.main()
