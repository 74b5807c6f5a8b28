"""Resizing the terminal under pano: smaller than 80x25 shows a message and
waits, keys typed meanwhile are refused rather than acted on blind, the
screen comes back exactly, and a larger terminal shows the 80x25 screen at
the top left with the rest blank."""

import os
import shutil
import sys
import tempfile
import unittest

from panotest import Pano

BINARY = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 else "build/pano"


def message(w, h):
    return ("PANO needs a terminal of at least 80x25; this one is %dx%d. Please enlarge it."
            " Keys wait until it is large enough." % (w, h))


class Resize(unittest.TestCase):
    def setUp(self):
        cwd = tempfile.mkdtemp(prefix="pano-resize-")
        self.addCleanup(shutil.rmtree, cwd, True)
        self.p = Pano(BINARY, cwd=cwd)
        self.addCleanup(self.p.close)
        self.p.wait_for("@ 1, 0")
        # Something on the screen in more than one colour: text, the
        # indicator, the exit question.
        self.p.send("painted text", "Down", "End", "x", "Home", "Down", "Down", "second")
        self.p.wait_for("@ 3, 6")
        self.p.send("Escape")
        self.p.wait_for("EXIT: Are you sure?")
        self.before = (self.p.screen(), self.p.shown_attrs(), self.p.cursor())

    def wait_message(self, w, h):
        p = self.p
        p.resize(w, h)
        text = message(w, h)
        if w >= len(text):
            row = (h - 1) // 2
            p.wait_for(lambda rows: True if p.text(h, w)[row].strip() == text else False)
            line = p.text(h, w)[row]
            self.assertEqual(line.index("PANO"), (w - len(text)) // 2, "centred")
        else:
            p.wait_for(lambda rows: "large enough." in "".join(p.text(h, w)))
            joined = " ".join(l.strip() for l in p.text(h, w) if l.strip())
            self.assertEqual(joined, text)
        self.assertNotIn("painted", "".join(p.text(h, w)), "no cut-off screen")

    def expect_restored(self):
        p = self.p
        p.wait_for(lambda rows: rows == self.before[0])
        self.assertEqual((p.screen(), p.shown_attrs(), p.cursor()), self.before)

    def test_smaller_shows_a_message_then_the_screen_comes_back(self):
        for w, h in [(80, 24), (79, 25), (40, 10)]:
            self.wait_message(w, h)
            self.p.resize(80, 25)
            self.expect_restored()

    def test_keys_are_refused_while_too_small(self):
        self.wait_message(80, 24)
        # Would answer the exit question and type into the design, unseen.
        self.p.send("y", "XYZ", "Escape", "n", "Enter")
        self.p.wait_stable()
        self.assertTrue(self.p.alive())
        self.p.resize(80, 25)
        self.expect_restored()  # still the exit question, nothing typed
        self.p.wait_stable()
        self.assertEqual(self.p.screen(), self.before[0])
        self.p.send("n")
        self.p.wait_for(" F1:Help")
        self.assertEqual(self.p.row(4)[:6], b"second", "nothing typed after it")
        self.assertTrue(self.p.alive())

    def test_larger_shows_the_screen_top_left(self):
        p = self.p
        p.resize(100, 30)
        p.wait_for(lambda rows: p.size() == (100, 30) and rows == self.before[0])
        full = p.text(30, 100)
        for r in range(25):
            self.assertEqual(full[r][80:], " " * 20, "row %d right of the screen" % (r + 1))
        for r in range(25, 30):
            self.assertEqual(full[r], " " * 100, "row %d below the screen" % (r + 1))
        self.assertEqual(p.cursor(), self.before[2])
        p.send("n", "!")
        p.wait_for(lambda rows: rows[3].startswith(b"second!"))
        p.send("Escape", "y")
        self.assertEqual(p.wait_exit(), 0)


if __name__ == "__main__":
    unittest.main()
