"""A file size limit during Save, end to end: under `ulimit -f 1` (with the
size signal ignored, so that the write fails with EFBIG) a design too big for
the limit is refused with the failure on the top line; three failed saves in
a row leave the screen file and its .BAK byte for byte as they were, no
temporary file behind, and the program running with the design intact."""

import os
import shlex
import shutil
import sys
import tempfile

from panotest import Pano

GUIDE = b" F1:Help  F2:MAIN  F3:Edit  F4:Field  F5:Box  F6:Draw  F7:Setup  ESC:Exit "


def wait_guide(p):
    p.wait_for(lambda s: s[0].startswith(GUIDE))


def save(p, name=None):
    p.send("F2")
    p.wait_for("F2:MAIN MENU")
    p.send("S")
    p.wait_for("What file to save in?")
    if name:
        p.send(name, "Enter")
        return
    p.wait_for("DEMO.PN")
    p.send("Enter")
    p.wait_for("File already exists, overwrite it?")
    p.send("y")


def read(work, name):
    with open(os.path.join(work, name), "rb") as f:
        return f.read()


def main(binary):
    work = tempfile.mkdtemp(prefix="panolimit.")
    command = "ulimit -f 1; trap '' XFSZ; exec %s" % shlex.quote(os.path.abspath(binary))
    try:
        with Pano(binary, cwd=work, command=command) as p:
            wait_guide(p)
            p.send("ONE")
            p.wait_for("ONE")
            save(p, "demo")
            wait_guide(p)
            first = read(work, "DEMO.PN")
            p.send(" TWO")
            p.wait_for("ONE TWO")
            save(p)
            wait_guide(p)
            second = read(work, "DEMO.PN")
            assert read(work, "DEMO.BAK") == first
            assert len(second) < 1024

            # About 1800 characters that no run of blanks can shorten.
            text = "".join(chr(ord("a") + (i * 7) % 26) for i in range(1800))
            for i in range(0, len(text), 300):
                p.send(text[i:i + 300])
            p.wait_for(lambda s: text[-20:].encode() in b"".join(s))
            painted = p.screen()[1:]
            for attempt in range(3):
                save(p)
                rows = p.wait_for("not fully written")
                assert rows[0].startswith(b"File too large: DEMO.PN not fully written. (any key to continue)"), rows[0]
                assert p.alive(), "the size limit ended the program"
                p.send("x")
                wait_guide(p)
                assert p.screen()[1:] == painted, "the design changed after failed save %d" % (attempt + 1)
                assert read(work, "DEMO.PN") == second, "failed save %d changed DEMO.PN" % (attempt + 1)
                assert read(work, "DEMO.BAK") == first, "failed save %d changed DEMO.BAK" % (attempt + 1)
                assert sorted(os.listdir(work)) == ["DEMO.BAK", "DEMO.PN"], os.listdir(work)

            p.send("Escape")
            p.wait_for("(Y/N)")
            p.send("y")
            assert p.wait_exit(5) == 0
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("ok")


if __name__ == "__main__":
    main(sys.argv[1])
