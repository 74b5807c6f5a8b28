"""Main menu end to end: Zap answered N keeps the design and Y clears it;
Alt-M then M sounds the error tone and changes nothing; Alt-M then I opens
the .MRD code submenu like F2 then M."""

import os
import shutil
import subprocess
import sys
import tempfile
import time

from panotest import Pano, leave, wait_guide


def bells(p):
    """Bells tmux has seen in the pane's window so far (counted by a hook)."""
    try:
        return len(open(p.bell_log).read())
    except OSError:
        return 0


def count_bells(p):
    p.bell_log = os.path.join(p.cwd, "bells.log")
    p._tmux("set-option", "-g", "monitor-bell", "on")
    p._tmux("set-option", "-g", "bell-action", "any")
    p._tmux("set-hook", "-g", "alert-bell", "run-shell 'printf x >> %s'" % p.bell_log)


def main(binary):
    work = tempfile.mkdtemp(prefix="panomenu.")
    try:
        with Pano(binary, cwd=work) as p:
            count_bells(p)
            wait_guide(p)
            p.send("HELLO")
            p.wait_for("HELLO")
            painted = p.screen()[1:]

            # Zap answered N changes nothing.
            p.send("F2")
            p.wait_for("F2:MAIN MENU")
            p.send("Z")
            p.wait_for("ZAP: Are you sure?")
            p.send("n")
            wait_guide(p)
            assert p.screen()[1:] == painted, "zap answered N changed the screen"

            # Alt-M then M: error tone, nothing else.
            before = bells(p)
            p.send("M-m")
            p.wait_for("Main menu commands: L, O, A, D, G, S, X, P, F, I, C, Z")
            p.send("M")
            wait_guide(p)
            assert p.screen()[1:] == painted
            deadline = time.time() + 2
            while bells(p) == before and time.time() < deadline:
                time.sleep(0.05)
            assert bells(p) > before, "Alt-M then M did not sound the error tone"

            # Alt-M then I opens the .MRD code submenu.
            p.send("M-m")
            p.wait_for("Main menu commands")
            p.send("i")
            p.wait_for(".MRD CODE")
            p.wait_for("S:display code for full Screen")
            p.send("Escape")
            wait_guide(p)
            assert p.screen()[1:] == painted

            # F2 then M opens the same submenu.
            p.send("F2")
            p.wait_for("F2:MAIN MENU")
            p.send("M")
            p.wait_for(".MRD CODE")
            p.send("Escape")
            wait_guide(p)

            # Zap answered Y: an empty screen (its white on black is checked on the
            # video memory by the unit tests).
            p.send("M-m")
            p.wait_for("Main menu commands")
            p.send("z")
            p.wait_for("ZAP: Are you sure?")
            p.send("y")
            wait_guide(p)
            rows = p.screen()
            assert all(r == b" " * 80 for r in rows[1:]), "zap answered Y left text"
            leave(p)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("ok")


if __name__ == "__main__":
    main(sys.argv[1])
