"""A full disk during Save, end to end on a small tmpfs: the program reports
DISC FULL. on the top line, waits for a key and goes on with the design
intact; three failed saves in a row leave the screen file and its .BAK byte
for byte as they were, and no temporary file behind. Leaving with the design
unsaved keeps it in $HOME (a scratch one), the full directory taking none.
Skips (exit 77, saying so) where a tmpfs cannot be mounted."""

import os
import shutil
import subprocess
import sys
import tempfile

from panotest import Pano, leave, skip, wait_guide
from savefailure import failed_saves, saved_twice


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


def main(binary):
    work = tempfile.mkdtemp(prefix="panofull.")
    small = os.path.join(work, "small")
    os.mkdir(small)
    if subprocess.run(["mount", "-t", "tmpfs", "-o", "size=64k", "tmpfs", small],
                      stderr=subprocess.DEVNULL).returncode != 0:
        shutil.rmtree(work, ignore_errors=True)
        skip("cannot mount a tmpfs here (needs root)")
    home = os.path.join(work, "home")
    os.mkdir(home)
    try:
        with Pano(binary, cwd=small, env={"HOME": home, "TMPDIR": home}) as p:
            wait_guide(p)
            first, second = saved_twice(p, small, "FIRST", " 2")
            assert first, "the first save wrote nothing"

            fill(small)
            p.send(" SECOND")
            p.wait_for("FIRST 2 SECOND")
            painted = p.screen()[1:]
            failed_saves(p, small,
                         b"DISC FULL.  DEMO.PN not fully written. (any key to continue)",
                         "a full disk", painted, {"DEMO.PN": second, "DEMO.BAK": first},
                         ["DEMO.BAK", "DEMO.PN", "filler"])
            leave(p)
            kept = os.path.join(home, "PANOSAVE.PN")
            shown = " ".join("".join(p.text()).split())  # the report wraps at the screen's edge
            assert "it is kept in %s (F2 L loads it)." % kept in shown, shown
        assert sorted(os.listdir(small)) == ["DEMO.BAK", "DEMO.PN", "filler"], os.listdir(small)
        assert os.listdir(home) == ["PANOSAVE.PN"], os.listdir(home)
        with open(kept, "rb") as f:
            assert b"FIRST 2 SECOND" in f.read()
    finally:
        subprocess.run(["umount", "-l", small], stderr=subprocess.DEVNULL)
        shutil.rmtree(work, ignore_errors=True)
    print("ok")


if __name__ == "__main__":
    main(sys.argv[1])
