"""The screen drawn with the terminal's erase commands is the screen drawn
without them: the same session runs under TERM=xterm-256color (which has ED,
EL, ECH and back-colour erase, so runs of blanks are erased in their colour),
under tmux's own entry inside tmux (which lacks bce, but tmux erases in the
pen's background, so blanks are erased too) and under the same entry with
$STY set, as in a GNU screen window (whose erase keeps the terminal's own
background, so blanks are written), and all panes show the same characters,
in the same colours, and the same cursor at every step. (capture-pane does not give back blanks
erased at a line's end, so the colours are read through a terminal attached to each pane.)"""

import os
import shutil
import sys
import tempfile
import unittest

from panotest import Pano

BINARY = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 else "build/pano"
GUIDE = " F1:Help  F2:MAIN  F3:Edit"


class EraseCommands(unittest.TestCase):
    def setUp(self):
        self.panes = []
        for term, env in (("xterm-256color", None), ("tmux-256color", None),
                          ("tmux-256color", {"STY": "1.pts-0.host"})):
            cwd = tempfile.mkdtemp(prefix="pano-erase-")
            self.addCleanup(shutil.rmtree, cwd, True)
            p = Pano(BINARY, cwd=cwd, term=term, env=env)
            self.addCleanup(p.close)
            self.panes.append(p)
        for p in self.panes:
            p.wait_for("@ 1, 0")

    def both(self, *words):
        for p in self.panes:
            p.send(*words)

    def same(self, what, wait_for=None):
        shown = []
        for p in self.panes:
            if wait_for:
                p.wait_for(wait_for)
            p.wait_stable()
            shown.append((p.screen(), p.shown_attrs(), p.cursor()))
        written = shown[-1]
        for erased, name in zip(shown, ("xterm-256color", "tmux-256color")):
            for r in range(25):
                self.assertEqual(erased[0][r], written[0][r], "%s, %s: text of row %d" % (what, name, r + 1))
                # A blank shows only its background.
                looks = lambda s: [a & 0x70 if c in (0x00, 0x20, 0xFF) else a
                                   for c, a in zip(s[0][r], s[1][r])]
                self.assertEqual(looks(erased), looks(written),
                                 "%s, %s: colours of row %d" % (what, name, r + 1))
            self.assertEqual(erased[2], written[2], "%s, %s: cursor" % (what, name))

    def test_same_screens_with_and_without_erase_commands(self):
        self.same("first frame")
        self.both("Customer name", "Enter", "Tab", "Street")
        self.same("typed text", "Street")
        self.both("F2")
        self.same("F2 menu open", "MAIN")
        self.both("Escape")
        self.same("F2 menu closed", GUIDE)
        # The screen colour: every blank of the painted area changes colour.
        self.both("F2", "C", "Down", "Down", "Right", "Down", "Enter")
        self.same("screen colour set", GUIDE)
        self.both("F1")
        self.same("help shown")
        self.both("Escape")
        self.same("help closed", GUIDE)
        self.both("Escape")
        self.same("exit question", "EXIT: Are you sure?")


if __name__ == "__main__":
    unittest.main()
