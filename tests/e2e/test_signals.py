"""Signals and control keys on the real binary: Ctrl-C, Ctrl-Z, Ctrl-S and
Ctrl-Q are keys; termination, hangup and fatal signals put the terminal back;
a terminal that goes away ends pano instead of leaving it spinning."""

import os
import shutil
import signal
import sys
import tempfile
import time
import unittest

from panotest import Pano

BINARY = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 else "build/pano"
KEY_GUIDE = b" F1:Help  F2:MAIN"


def gone(pid):
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().split(")")[-1].split()[0] == "Z"
    except OSError:
        return True


class Signals(unittest.TestCase):
    def start(self):
        cwd = tempfile.mkdtemp(prefix="pano-signals-")
        self.addCleanup(shutil.rmtree, cwd, True)
        p = Pano(BINARY, cwd=cwd)
        self.addCleanup(p.close)
        p.wait_for("@ 1, 0")
        p.send("painted")
        p.wait_for("@ 1, 7")
        return p

    def test_control_keys_are_keys(self):
        p = self.start()
        p.send("C-c", "C-z", "C-s", "C-q", "C-\\")
        p.wait_for(lambda rows: rows[1].startswith(b"painted\x03\x1a\x13\x11\x1c"))
        self.assertTrue(p.alive())

    def test_termination_and_hangup_restore_the_terminal(self):
        for sig, why in [(signal.SIGTERM, "terminated"), (signal.SIGHUP, "the terminal was lost")]:
            p = self.start()
            p.kill(sig)
            self.assertEqual(p.wait_exit(), 128 + sig)
            self.assertTrue(p.tty_restored())
            text = "\n".join(p.text())
            self.assertIn("pano: %s; the design " % why, text)
            self.assertNotIn("painted", text, "the alternate screen was left")

    def test_fatal_signals_restore_the_terminal(self):
        for sig in (signal.SIGSEGV, signal.SIGABRT):
            p = self.start()
            p.kill(sig)
            self.assertEqual(p.wait_exit(), 128 + sig, "died of the signal itself")
            self.assertTrue(p.tty_restored())
            self.assertFalse(any(KEY_GUIDE in r for r in p.screen()))

    def test_lost_terminal_ends_pano(self):
        p = self.start()
        pid = p.pid()
        p.close()  # the tmux server and its pseudo-terminals go away
        end = time.time() + 5
        while not gone(pid) and time.time() < end:
            time.sleep(0.05)
        self.assertTrue(gone(pid))


if __name__ == "__main__":
    unittest.main()
