"""Signals and control keys on the real binary: Ctrl-C, Ctrl-Z, Ctrl-S and
Ctrl-Q are keys; termination, hangup and fatal signals put the terminal back;
every signal that ends pano leaves the design in a recovery file and the
exit status 128 + the signal; a stop from outside leaves the alternate
screen; a file size limit is a failed write, not the end; a terminal that
goes away ends pano instead of leaving it spinning."""

import concurrent.futures
import os
import shutil
import signal
import sys
import tempfile
import time
import unittest

from panotest import Pano
from test_screenfile import parse_pn

BINARY = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 else "build/pano"
KEY_GUIDE = b" F1:Help  F2:MAIN"
PROMPT = "shell> "
ENDING = (signal.SIGHUP, signal.SIGTERM, signal.SIGINT, signal.SIGQUIT,
          signal.SIGUSR1, signal.SIGUSR2, signal.SIGALRM, signal.SIGXCPU,
          signal.SIGVTALRM, signal.SIGPROF, signal.SIGIO, signal.SIGPWR,
          signal.SIGRTMIN, signal.SIGRTMAX)


def gone(pid):
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().split(")")[-1].split()[0] == "Z"
    except OSError:
        return True


def in_shell(cwd, line):
    """An interactive bash in the pane; line typed at its prompt."""
    p = Pano(BINARY, cwd=cwd, env={"PS1": PROMPT}, command="bash --norc --noprofile -i")
    p.wait_for(PROMPT)
    p.send(line, "Enter")
    return p


def wait_for_message(p, text):
    """Waits for a message on the shell's screen; it may wrap at the pane's
    edge, so it is compared without blanks."""
    want = text.replace(" ", "").encode()
    p.wait_for(lambda rows: want in b"".join(rows).replace(b" ", b""))


def pano_pid(cwd):
    exe, where = os.path.realpath(BINARY), os.path.realpath(cwd)
    for d in os.listdir("/proc"):
        try:
            if d.isdigit() and os.readlink("/proc/%s/exe" % d) == exe and \
                    os.readlink("/proc/%s/cwd" % d) == where:
                return int(d)
        except OSError:
            pass
    raise AssertionError("no pano in " + cwd)


class Signals(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.painted = cls.saved_design()

    @classmethod
    def saved_design(cls):
        """What Save writes for the design start() paints."""
        cwd = tempfile.mkdtemp(prefix="pano-signals-")
        try:
            with Pano(BINARY, cwd=cwd) as p:
                p.wait_for("@ 1, 0")
                p.send("painted")
                p.wait_for("@ 1, 7")
                p.send_key("F2")
                p.wait_for("MAIN MENU")
                p.send("S")
                p.wait_for("What file to save in?")
                p.send("WANT", "Enter")
                p.wait_for("F1:Help")
                end = time.time() + 5
                while time.time() < end:
                    with open(os.path.join(cwd, "WANT.PN"), "rb") as f:
                        data = f.read()
                    if data.endswith(b"\x1a"):
                        return data
                    time.sleep(0.05)
                raise AssertionError("Save wrote no whole file")
        finally:
            shutil.rmtree(cwd, True)

    def painted_in_shell(self):
        """pano started from a shell in a scratch directory, "painted" typed."""
        cwd = self.scratch()
        p = in_shell(cwd, BINARY)
        self.addCleanup(p.close)
        p.wait_for("@ 1, 0")
        p.send("painted")
        p.wait_for("@ 1, 7")
        return cwd, p

    def scratch(self):
        cwd = tempfile.mkdtemp(prefix="pano-signals-")
        self.addCleanup(shutil.rmtree, cwd, True)
        return cwd

    def start(self, cwd=None):
        p = Pano(BINARY, cwd=cwd or self.scratch())
        self.addCleanup(p.close)
        p.wait_for("@ 1, 0")
        p.send("painted")
        p.wait_for("@ 1, 7")
        return p

    def assert_recovered(self, p, sig):
        """pano ended with 128 + sig, the terminal as before, and the design
        in PANOSAVE.PN, named on standard error."""
        self.assertEqual(p.wait_exit(), 128 + sig, signal.Signals(sig).name)
        self.assertTrue(p.tty_restored(), signal.Signals(sig).name)
        self.assertFalse(any(b"painted" in r or KEY_GUIDE in r for r in p.screen()),
                         "%s: the alternate screen was not left" % signal.Signals(sig).name)
        self.assertEqual(os.listdir(p.cwd), ["PANOSAVE.PN"])
        with open(os.path.join(p.cwd, "PANOSAVE.PN"), "rb") as f:
            data = f.read()
        parse_pn(data)
        self.assertEqual(data, self.painted, signal.Signals(sig).name)
        path = os.path.join(os.path.realpath(p.cwd), "PANOSAVE.PN")
        wait_for_message(p, "the design was saved in " + path)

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

    def test_each_ending_signal_saves_the_design(self):
        def run(sig):
            p = self.start()
            p.kill(sig)
            self.assert_recovered(p, sig)
        with concurrent.futures.ThreadPoolExecutor(max_workers=3) as pool:
            for sig, job in [(sig, pool.submit(run, sig)) for sig in ENDING]:
                with self.subTest(signal=signal.Signals(sig).name):
                    job.result()

    def test_a_second_hangup_right_after_the_first_changes_nothing(self):
        for _ in range(5):
            p = self.start()
            pid = p.pid()
            os.kill(pid, signal.SIGHUP)
            time.sleep(0.0002)
            try:
                os.kill(pid, signal.SIGHUP)
            except ProcessLookupError:
                pass  # on a loaded machine the sleep outlasted the whole exit
            self.assert_recovered(p, signal.SIGHUP)

    def test_a_recording_gets_its_end_mark(self):
        """The keys recorded so far reach the movie, closed with its end
        mark, beside the recovered design."""
        for sig in (signal.SIGHUP, signal.SIGTERM):
            p = Pano(BINARY, args=["TO", "REC.MOV"], cwd=self.scratch())
            self.addCleanup(p.close)
            p.wait_for("@ 1, 0")
            p.send("painted")
            p.wait_for("@ 1, 7")
            p.kill(sig)
            self.assertEqual(p.wait_exit(), 128 + sig)
            self.assertEqual(sorted(os.listdir(p.cwd)), ["PANOSAVE.PN", "REC.MOV"])
            with open(os.path.join(p.cwd, "REC.MOV"), "rb") as f:
                self.assertEqual(f.read(), b"painted\x1a", signal.Signals(sig).name)

    def test_an_empty_design_leaves_no_file(self):
        p = Pano(BINARY, cwd=self.scratch())
        self.addCleanup(p.close)
        p.wait_for("@ 1, 0")
        p.kill(signal.SIGTERM)
        self.assertEqual(p.wait_exit(), 128 + signal.SIGTERM)
        self.assertEqual(os.listdir(p.cwd), [])
        wait_for_message(p, "nothing needed saving")

    def test_a_file_size_signal_is_ignored(self):
        p = self.start()
        p.kill(signal.SIGXFSZ)
        p.send("X")
        p.wait_for(lambda rows: rows[1].startswith(b"paintedX"))
        self.assertTrue(p.alive())

    def test_a_stop_from_outside_leaves_the_screen_until_fg(self):
        cwd, p = self.painted_in_shell()
        os.kill(pano_pid(cwd), signal.SIGTSTP)
        rows = p.wait_for("Stopped")
        self.assertFalse(any(b"painted" in r or KEY_GUIDE in r for r in rows),
                         "the alternate screen was left")
        p.send("fg", "Enter")
        p.wait_for(lambda rows: rows[1].startswith(b"painted") and KEY_GUIDE in rows[0])
        p.send("X")
        p.wait_for(lambda rows: rows[1].startswith(b"paintedX"))
        p.send("Escape", "Y")
        p.wait_for(PROMPT)

    def test_a_window_closed_while_stopped_still_saves_the_design(self):
        """The kernel continues a stopped pano whose terminal went away and
        sends it the hangup: the design still reaches PANOSAVE.PN."""
        cwd, p = self.painted_in_shell()
        pid = pano_pid(cwd)
        os.kill(pid, signal.SIGTSTP)
        p.wait_for("Stopped")
        p._tmux("kill-pane", "-t", p.target, check=False)
        end = time.time() + 10
        while not gone(pid) and time.time() < end:
            time.sleep(0.05)
        self.assertTrue(gone(pid), "pano outlived its window")
        self.assertEqual(os.listdir(cwd), ["PANOSAVE.PN"])
        with open(os.path.join(cwd, "PANOSAVE.PN"), "rb") as f:
            self.assertEqual(f.read(), self.painted)

    def test_a_file_size_limit_is_a_failed_save(self):
        cwd = self.scratch()
        line = ("stty -g > before; ulimit -f 1; %s; echo status=$?; stty -g > after; echo tty=$((6*7))" % BINARY)
        p = in_shell(cwd, line)
        self.addCleanup(p.close)
        p.wait_for("@ 1, 0")
        for _ in range(16):  # 16 painted rows make a file well over 1024 bytes
            p.send("X", "Left", "Down")
        p.wait_for("@17, 0")
        p.send_key("F2")
        p.wait_for("MAIN MENU")
        p.send("S")
        p.wait_for("What file to save in?")
        p.send("BIG", "Enter")
        p.wait_for("not fully written")
        p.send("Space")
        p.wait_for("F1:Help")
        p.send("Z")
        p.wait_for(lambda rows: rows[17].startswith(b"Z"))
        p.send("Escape", "Y")
        p.wait_for("status=0")
        p.wait_for("tty=42")  # the shell has written the settings after
        with open(os.path.join(cwd, "before")) as b, open(os.path.join(cwd, "after")) as a:
            self.assertEqual(b.read(), a.read(), "the terminal was left changed")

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
