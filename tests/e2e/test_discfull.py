"""A full disk during Save, end to end on a small tmpfs: the program reports
DISC FULL. on the top line, waits for a key and goes on with the design
intact; three failed saves in a row leave the screen file and its .BAK byte
for byte as they were, and no temporary file behind.
Skips (exit 0, saying so) where a tmpfs cannot be mounted."""

import os
import shutil
import subprocess
import sys
import tempfile

from panotest import Pano

GUIDE = b" F1:Help  F2:MAIN  F3:Edit  F4:Field  F5:Box  F6:Draw  F7:Setup  ESC:Exit "


def wait_guide(p):
    p.wait_for(lambda s: s[0].startswith(GUIDE))


def fill(directory):
    """Writes a filler file until the file system refuses more."""
    with open(os.path.join(directory, "filler"), "wb", buffering=0) as f:
        try:
            while True:
                f.write(b"\0" * 4096)
        except OSError:
            pass
        try:
            while True:
                f.write(b"\0")
        except OSError:
            pass


def save(p):
    p.send("F2")
    p.wait_for("F2:MAIN MENU")
    p.send("S")
    p.wait_for("What file to save in?")


def save_over(p):
    """Save under the offered name, answering the overwrite question."""
    save(p)
    p.wait_for("DEMO.PN")
    p.send("Enter")
    p.wait_for("File already exists, overwrite it?")
    p.send("y")


def main(binary):
    work = tempfile.mkdtemp(prefix="panofull.")
    small = os.path.join(work, "small")
    os.mkdir(small)
    if subprocess.run(["mount", "-t", "tmpfs", "-o", "size=64k", "tmpfs", small],
                      stderr=subprocess.DEVNULL).returncode != 0:
        shutil.rmtree(work, ignore_errors=True)
        print("skipped: cannot mount a tmpfs here")
        return
    try:
        with Pano(binary, cwd=small) as p:
            wait_guide(p)
            p.send("FIRST")
            p.wait_for("FIRST")
            save(p)
            p.send("demo", "Enter")
            wait_guide(p)
            first = open(os.path.join(small, "DEMO.PN"), "rb").read()
            assert first, "the first save wrote nothing"
            p.send(" 2")
            p.wait_for("FIRST 2")
            save_over(p)
            wait_guide(p)
            second = open(os.path.join(small, "DEMO.PN"), "rb").read()
            assert open(os.path.join(small, "DEMO.BAK"), "rb").read() == first

            fill(small)
            p.send(" SECOND")
            p.wait_for("FIRST 2 SECOND")
            painted = p.screen()[1:]
            for attempt in range(3):
                save_over(p)
                rows = p.wait_for("DISC FULL.")
                assert rows[0].startswith(b"DISC FULL.  DEMO.PN not fully written. (any key to continue)"), rows[0]
                assert p.alive(), "a full disk ended the program"
                p.send("x")
                wait_guide(p)
                assert p.screen()[1:] == painted, "the design changed after the failed save"
                assert open(os.path.join(small, "DEMO.PN"), "rb").read() == second, \
                    "failed save %d changed DEMO.PN" % (attempt + 1)
                assert open(os.path.join(small, "DEMO.BAK"), "rb").read() == first, \
                    "failed save %d changed DEMO.BAK" % (attempt + 1)
                assert sorted(os.listdir(small)) == ["DEMO.BAK", "DEMO.PN", "filler"], os.listdir(small)

            p.send("Escape")
            p.wait_for("(Y/N)")
            p.send("y")
            assert p.wait_exit(5) == 0
    finally:
        subprocess.run(["umount", "-l", small], stderr=subprocess.DEVNULL)
        shutil.rmtree(work, ignore_errors=True)
    print("ok")


if __name__ == "__main__":
    main(sys.argv[1])
