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

from panotest import Pano, failed_saves, leave, read_file, save_as, save_over, wait_guide


def main(binary):
    work = tempfile.mkdtemp(prefix="panolimit.")
    command = "ulimit -f 1; trap '' XFSZ; exec %s" % shlex.quote(os.path.abspath(binary))
    try:
        with Pano(binary, cwd=work, command=command) as p:
            wait_guide(p)
            p.send("ONE")
            p.wait_for("ONE")
            save_as(p, "demo")
            wait_guide(p)
            first = read_file(work, "DEMO.PN")
            p.send(" TWO")
            p.wait_for("ONE TWO")
            save_over(p, "DEMO.PN")
            wait_guide(p)
            second = read_file(work, "DEMO.PN")
            assert read_file(work, "DEMO.BAK") == first
            assert len(second) < 1024

            # About 1800 characters that no run of blanks can shorten.
            text = "".join(chr(ord("a") + (i * 7) % 26) for i in range(1800))
            for i in range(0, len(text), 300):
                p.send(text[i:i + 300])
            p.wait_for(lambda s: text[-20:].encode() in b"".join(s))
            painted = p.screen()[1:]
            failed_saves(p, work, "DEMO.PN",
                         b"File too large: DEMO.PN not fully written. (any key to continue)",
                         "the size limit", painted, {"DEMO.PN": second, "DEMO.BAK": first},
                         ["DEMO.BAK", "DEMO.PN"])
            leave(p)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("ok")


if __name__ == "__main__":
    main(sys.argv[1])
