"""Closing the terminal window while pano runs under an interactive shell:
in the editing loop, with each kind of dialog open, with an area lifted
(F3 M) and with a field on the move (F4 M). Each closing must leave exactly
one recovery file, PANOSAVE.PN, that holds the design as Esc would have
left it, byte for byte the file Save writes for that design.

PANO_CLOSINGS (default 3) sets how many closings each state gets; every
closing runs in its own tmux server, several at a time."""

import concurrent.futures
import os
import sys
import tempfile
import shutil
import time
import unittest

from panotest import Pano, same_bytes, to_cp437
from test_screenfile import parse_pn

BINARY = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 else "build/pano"
CLOSINGS = int(os.environ.get("PANO_CLOSINGS", "3"))
PROMPT = "shell> "


def pano_pids(cwd):
    """pano processes whose current directory is cwd."""
    exe, where = os.path.realpath(BINARY), os.path.realpath(cwd)
    found = []
    for d in os.listdir("/proc"):
        if not d.isdigit():
            continue
        try:
            if os.readlink("/proc/%s/exe" % d) == exe and os.readlink("/proc/%s/cwd" % d) == where:
                found.append(int(d))
        except OSError:
            pass
    return found


def running(pid):
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().split(")")[-1].split()[0] != "Z"
    except OSError:
        return False


def settle(p):
    p.wait_stable(quiet=0.15)


# -- the states a window is closed in ------------------------------------------
def hello(p):
    p.send("HELLO")
    p.wait_for("@ 1, 5")


def colour_dialog(p):
    hello(p)
    p.send_key("F2")
    p.wait_for("MAIN MENU")
    p.send("C")
    p.wait_for("SCREEN COLOR")


def field_form(p):
    hello(p)
    p.send_key("F4")
    p.wait_for("New field")
    p.send("N")
    p.wait_for("NEW FIELD")
    p.send("NAME")  # half-typed: the form is never finished


def box_sizing(p):
    hello(p)
    p.send("Down", "Down")
    p.send_key("F5")
    p.wait_for("Single line border")
    p.send("S")
    p.wait_for("change box dimensions")
    p.send("Right", "Right", "Right", "Down", "Down")
    p.wait_for(lambda rows: rows[5][5:9] == to_cp437("\u2514\u2500\u2500\u2518"))


def box_menu(p):
    hello(p)
    p.send_key("F5")
    p.wait_for("Single line border")


def area_lifted(p):
    hello(p)
    p.send("Left", "Left", "Left", "Left", "Left")
    p.wait_for("@ 1, 0")
    p.send_key("F3")
    p.wait_for("Move area")
    p.send("M")
    p.wait_for("change box dimensions")
    p.send("Right", "Right", "Right", "Right")
    settle(p)
    p.send("Escape")
    p.wait_for("MOVE KEYS")
    p.send("Down", "Down", "Down", "Right", "Right")
    p.wait_for(lambda rows: rows[4][2:7] == b"HELLO")


def with_field(p):
    hello(p)
    p.send("Down", "Down")
    p.send_key("F4")
    p.wait_for("New field")
    p.send("N")
    p.wait_for("NEW FIELD")
    p.send("CUST", "Enter", "C8", "Enter", "MN!!!", "C-w")
    p.wait_for(lambda rows: b"CUS" in rows[3])


def field_moving(p):
    with_field(p)
    p.send_key("F4")
    p.wait_for("Move field")
    p.send("M")
    p.wait_for("MOVE KEYS")
    p.send("Down", "Down", "Right", "Right", "Right")
    p.wait_for(lambda rows: b"CUS" in rows[5][8:12])


# What Esc would have given, for the states that have a command in flight.
def box_sized(p):
    box_sizing(p)
    p.send("Escape")
    p.wait_for("F1:Help")


def area_dropped(p):
    area_lifted(p)
    p.send("Escape")
    p.wait_for("F1:Help")


def field_dropped(p):
    field_moving(p)
    p.send("Escape")
    p.wait_for("F1:Help")


STATES = [
    # name, how to get there, the design Save writes for it
    ("editing loop", hello, hello),
    ("colour dialog", colour_dialog, hello),
    ("new-field form", field_form, hello),
    ("box sizing", box_sizing, box_sized),
    ("F5 menu", box_menu, hello),
    ("F3 M area lifted", area_lifted, area_dropped),
    ("F4 M field moving", field_moving, field_dropped),
]


def saved(reach, work):
    """The file Save writes for the design reach() leaves."""
    cwd = tempfile.mkdtemp(prefix="want-", dir=work)
    with Pano(BINARY, cwd=cwd) as p:
        p.wait_for("@ 1, 0")
        reach(p)
        p.send_key("F2")
        p.wait_for("MAIN MENU")
        p.send("S")
        p.wait_for("What file to save in?")
        p.send("WANT", "Enter")
        path = os.path.join(cwd, "WANT.PN")
        end = time.time() + 5
        while not os.path.exists(path) and time.time() < end:
            time.sleep(0.03)
        p.wait_for("F1:Help")
    with open(path, "rb") as f:
        return f.read()


def close_window(reach, work, n):
    """One session: reach the state under bash -i, close the window; the
    files left in the directory as {name: bytes}."""
    cwd = tempfile.mkdtemp(prefix="closing-", dir=work)
    p = Pano(BINARY, cwd=cwd, env={"PS1": PROMPT},
             command="bash --norc --noprofile -i")
    try:
        p.wait_for(PROMPT)
        p.send(BINARY, "Enter")
        p.wait_for("@ 1, 0")
        reach(p)
        pids = pano_pids(cwd)
        assert len(pids) == 1, pids
        p._tmux("kill-pane" if n % 2 == 0 else "kill-window", "-t", p.target, check=False)
        end = time.time() + 10
        while running(pids[0]) and time.time() < end:
            time.sleep(0.02)
        assert not running(pids[0]), "pano outlived its window"
    finally:
        p.close()
    left = {}
    for name in sorted(os.listdir(cwd)):
        with open(os.path.join(cwd, name), "rb") as f:
            left[name] = f.read()
    return left


class WindowClosing(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.mkdtemp(prefix="pano-closing-")
        self.addCleanup(shutil.rmtree, self.work, True)

    def test_every_closing_leaves_the_design_in_panosave(self):
        with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
            wants = {name: pool.submit(saved, want, self.work) for name, _, want in STATES}
            runs = [(name, pool.submit(close_window, reach, self.work, n))
                    for name, reach, _ in STATES for n in range(CLOSINGS)]
            valid = 0
            for name, run in runs:
                with self.subTest(state=name):
                    left = run.result()
                    self.assertEqual(list(left), ["PANOSAVE.PN"], name)
                    data = left["PANOSAVE.PN"]
                    parse_pn(data)  # decodes as a screen file
                    diff = same_bytes(data, wants[name].result())
                    self.assertIsNone(diff, "%s: %s" % (name, diff))
                    valid += 1
        sys.stderr.write("%d window closings, %d valid recovery files\n" % (len(runs), valid))

    def test_a_recovery_file_loads_back(self):
        left = close_window(area_lifted, self.work, 0)
        cwd = tempfile.mkdtemp(prefix="load-", dir=self.work)
        with open(os.path.join(cwd, "PANOSAVE.PN"), "wb") as f:
            f.write(left["PANOSAVE.PN"])
        with Pano(BINARY, cwd=cwd) as p:
            p.wait_for("@ 1, 0")
            p.send_key("F2")
            p.wait_for("MAIN MENU")
            p.send("L")
            p.wait_for("PANOSAVE.PN")
            p.send("Enter")
            rows = p.wait_for(lambda rows: rows[4][2:7] == b"HELLO")
            self.assertEqual(rows[1], b" " * 80, "the area was moved, not copied")


if __name__ == "__main__":
    unittest.main()
