"""The file picker end to end through F2 L: every regular file whose
extension is .PN in any letter case, listed as named and sorted without
regard to case, after ".." and before the subdirectories, in a window
resting on the bottom row; Esc closes it."""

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
            # Seven entries, two grid rows: the window covers rows 22 to 25.
            assert b".PN files in directory" in rows[21], rows[21]
            first = [b"..", b"A.PN", b"b.pn", b"long_name.pn", b"Mixed.Pn"]
            assert rows[22][1:76] == b"".join(n.ljust(15) for n in first), rows[22]
            assert rows[23][1:31] == b"two.dots.pn".ljust(15) + b"dir.pn/".ljust(15), rows[23]
            assert b"c.txt" not in b"".join(rows)
            p.send("Escape")
            p.wait_for(lambda s: s[0].startswith(GUIDE) and b".PN files" not in b"".join(s))
            leave(p)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("ok")


if __name__ == "__main__":
    main(sys.argv[1])
