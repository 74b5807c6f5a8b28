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

from panotest import Pano, leave, wait_guide
from savefailure import failed_saves, saved_twice


def main(binary):
    work = tempfile.mkdtemp(prefix="panolimit.")
    command = "ulimit -f 1; trap '' XFSZ; exec %s" % shlex.quote(os.path.abspath(binary))
    try:
        with Pano(binary, cwd=work, command=command) as p:
            wait_guide(p)
            first, second = saved_twice(p, work, "ONE", " TWO")
            assert len(second) < 1024

            # About 1800 characters that no run of blanks can shorten.
            text = "".join(chr(ord("a") + (i * 7) % 26) for i in range(1800))
            for i in range(0, len(text), 300):
                p.send(text[i:i + 300])
            p.wait_for(lambda s: text[-20:].encode() in b"".join(s))
            painted = p.screen()[1:]
            failed_saves(p, work,
                         b"File too large: DEMO.PN not fully written. (any key to continue)",
                         "the size limit", painted, {"DEMO.PN": second, "DEMO.BAK": first},
                         ["DEMO.BAK", "DEMO.PN"])
            leave(p)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("ok")


if __name__ == "__main__":
    main(sys.argv[1])
