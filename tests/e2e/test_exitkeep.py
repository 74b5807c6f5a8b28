"""Esc, Y never loses a design: one changed since it was last saved, loaded
or started is kept as the recovery file (as Save would write it), an
unchanged one leaves nothing, and the next start there says so."""

import os
import shutil
import sys
import tempfile
import time
import unittest

from panotest import GUIDE, Pano, expect_row, keys, leave, same_bytes, save_as, wait_guide

BINARY = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 else "build/pano"

KEPT = "The design was not saved; it is kept in PANOSAVE.PN (F2 L loads it)."
NOTE = b"A design was kept in PANOSAVE.PN: F2 L loads it"


class ExitKeep(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="pano-exitkeep-")
        self.addCleanup(shutil.rmtree, self.dir, True)

    def start(self, *args):
        p = Pano(BINARY, args=list(args), cwd=self.dir)
        self.addCleanup(p.close)
        p.wait_for("@ 1, 0")
        return p

    def files(self):
        return sorted(os.listdir(self.dir))

    def type_design(self, p):
        keys(p, "HELLO", "Enter", "Tab", "WORLD")

    def test_changed_design_is_kept_as_save_writes_it(self):
        p = self.start()
        self.type_design(p)
        leave(p)
        self.assertTrue(any(KEPT in line for line in p.text()), "\n".join(p.text()))
        self.assertEqual(self.files(), ["PANOSAVE.PN"])

        # The next start says so; the same design saved is the same bytes,
        # and a saved design leaves nothing more behind.
        p = self.start()
        expect_row(p.screen(), 1, NOTE.ljust(74) + b"@ 1, 0")
        self.type_design(p)
        wait_guide(p)
        save_as(p, "SAVED")
        p.wait_for(lambda s: s[0].startswith(GUIDE))
        leave(p)
        self.assertEqual(self.files(), ["PANOSAVE.PN", "SAVED.PN"])
        self.assertIsNone(same_bytes(os.path.join(self.dir, "SAVED.PN"),
                                     os.path.join(self.dir, "PANOSAVE.PN")))
        self.assertFalse(any("not saved" in line for line in p.text()))

    def test_unchanged_designs_write_nothing(self):
        # Started empty and left; typed, saved, changed and undone; loaded
        # from the command line and left.
        p = self.start()
        leave(p)
        p = self.start()
        self.type_design(p)
        save_as(p, "FORM")
        wait_guide(p)
        keys(p, "MORE")
        keys(p, "M-u")
        p.wait_for("Undo: typing")
        leave(p)
        p = self.start("FORM.PN")
        p.wait_for(lambda s: s[1].startswith(b"HELLO"))
        leave(p)
        self.assertEqual(self.files(), ["FORM.PN"])

        # A loaded design that changed is kept.
        p = self.start("FORM.PN")
        p.wait_for(lambda s: s[1].startswith(b"HELLO"))
        keys(p, "Home", "J")
        leave(p)
        self.assertEqual(self.files(), ["FORM.PN", "PANOSAVE.PN"])
        with open(os.path.join(self.dir, "PANOSAVE.PN"), "rb") as f:
            self.assertEqual(f.read().count(b"JELLO"), 1)

    def test_an_old_kept_design_gets_no_note(self):
        path = os.path.join(self.dir, "panosave.pn")
        with open(path, "wb") as f:
            f.write(b"old")
        two_days = time.time() - 2 * 24 * 3600
        os.utime(path, (two_days, two_days))
        p = self.start()
        expect_row(p.screen(), 1, GUIDE + b"@ 1, 0")


if __name__ == "__main__":
    unittest.main()
