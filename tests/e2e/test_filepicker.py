"""The file picker end to end through F2 L: host files in mixed case are
listed upper-cased and sorted, only regular files with valid 8.3 DOS names
that match *.PN, in a window resting on the bottom row; Esc closes it."""

import os
import shutil
import sys
import tempfile

from panotest import GUIDE, Pano, leave


def main(binary):
    work = tempfile.mkdtemp(prefix="panopick.")
    try:
        for name in ["b.pn", "A.PN", "c.txt", "long_name.pn", "two.dots.pn", "Mixed.Pn"]:
            open(os.path.join(work, name), "w").write("x")
        os.mkdir(os.path.join(work, "dir.pn"))
        with Pano(binary, cwd=work) as p:
            p.wait_for(lambda s: s[0].startswith(GUIDE))
            p.send("F2")
            p.wait_for("F2:MAIN MENU")
            p.send("L")
            rows = p.wait_for(".PN files in directory")
            # Three names, one grid row: the window covers rows 23 to 25.
            assert b".PN files in directory" in rows[22], rows[22]
            assert rows[23][1:46] == b"A.PN".ljust(15) + b"B.PN".ljust(15) + b"MIXED.PN".ljust(15), rows[23]
            assert b"LONG_NAME" not in b"".join(rows) and b"DIR.PN" not in b"".join(rows)
            p.send("Escape")
            p.wait_for(lambda s: s[0].startswith(GUIDE) and b".PN files" not in b"".join(s))
            leave(p)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("ok")


if __name__ == "__main__":
    main(sys.argv[1])
