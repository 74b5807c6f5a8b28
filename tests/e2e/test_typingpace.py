"""Typing at human pace, one key and one screen update at a time, as the
writer sends it under each terminal type the harness's tmux knows (the top
line is brought up to date as an excursion between save and restore cursor,
and a key can be typed straight after the restore): after every key the
pane shows the typed text, the position indicator and the cursor where they
belong, the text in the painted area's colour and the indicator in its own,
across the column's tens digits, Enter and Home."""

import os
import shutil
import sys
import tempfile
import unittest

from panotest import Pano, expect_row, position, wait_guide

BINARY = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 else "build/pano"
LINES = ["Name  Street  City  Amount", "Order date  Remarks  Phone"]


class TypingAtHumanPace(unittest.TestCase):
    def check(self, p, term, row, col, rows):
        what = "%s at row %d col %d" % (term, row, col)
        p.wait_for(lambda s: position(p) == (row, col))
        p.wait_stable(quiet=0.05)
        screen, attrs = p.screen(), p.attrs()
        self.assertEqual(p.cursor(), (row, col), what)
        for n, text in enumerate(rows):
            expect_row(screen, n + 2, text)
            for c in range(len(text)):
                if text[c] != " ":
                    self.assertEqual(attrs[n + 1][c], self.area, "%s: colour of row %d col %d" % (what, n + 2, c + 1))
        self.assertEqual(attrs[0][74:], self.indicator, what + ": the indicator's colour")
        self.assertEqual(screen[0][74:].decode("ascii"), "@%2d,%2d" % (row - 1, col - 1), what)

    def test_typed_keys_show_exactly(self):
        for term in (None, "screen", "xterm-256color"):
            cwd = tempfile.mkdtemp(prefix="pano-typing-")
            self.addCleanup(shutil.rmtree, cwd, True)
            p = Pano(BINARY, cwd=cwd, term=term)
            self.addCleanup(p.close)
            wait_guide(p)
            p.wait_stable()
            self.indicator = p.attrs()[0][74:]
            self.area = None
            rows = []
            for n, line in enumerate(LINES):
                rows.append("")
                for ch in line:
                    p.send("Space" if ch == " " else ch)
                    rows[-1] += ch
                    if self.area is None:
                        p.wait_for(lambda s: position(p) == (2, 2))
                        p.wait_stable(quiet=0.05)
                        self.area = p.attrs()[1][0]
                    self.check(p, term, n + 2, len(rows[-1]) + 1, rows)
                p.send("Enter")
                self.check(p, term, n + 3, 1, rows)
            # Home, then a word typed over the text where it lands.
            p.send("Home")
            p.wait_stable()
            row, col = position(p)
            self.check(p, term, row, col, rows)
            for ch in "Fax":
                p.send(ch)
                line = rows[row - 2].ljust(col)
                rows[row - 2] = line[:col - 1] + ch + line[col:]
                col += 1
                self.check(p, term, row, col, rows)
            p.close()


if __name__ == "__main__":
    unittest.main()
