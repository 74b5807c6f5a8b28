"""Long names end to end on a copy of the built binary (setup rewrites it):
the .DBF directory set through F7 to a 16-character directory makes the F4
remark "(working .DBF is ...)" too long for the menu, so the name gives way
with ".." inside the menu's right border; a screen file name with no room
for ".PN" in the 38-character prompt is refused with a message on row 1
and no file is written; a new date field of length 0 shows 8 cells."""

import os
import shutil
import sys
import tempfile

from panotest import Pano, go, keys, leave, save_as, wait_guide, write_dbf

MAKE_DBF = """
import dbf
t = dbf.Table('PEOPLE.DBF', 'NAME C(20); AGE N(3,0)', dbf_type='db3')
t.open(dbf.READ_WRITE)
t.close()
"""


def main(binary):
    work = tempfile.mkdtemp(prefix="panolong.")
    dbfs = tempfile.mkdtemp(prefix="pl", dir="/tmp")  # /tmp/plXXXXXXXX: 15 characters
    try:
        copy = os.path.join(work, "pano")
        shutil.copy2(binary, copy)
        write_dbf(dbfs, MAKE_DBF)
        host_dir = dbfs + "/"  # kept as typed
        assert len(host_dir) <= 20
        with Pano(copy, cwd=work) as p:
            wait_guide(p)
            p.send("F7")
            p.wait_for("F7:SETUP")
            p.send("Enter", dbfs + "/", "C-w")
            wait_guide(p)

            # The remark keeps inside the F4 menu (columns 14 to 51, the
            # border at 52), shortened at its start.
            keys(p, "F4", "S")
            p.wait_for(".DBF files in directory")
            keys(p, "Enter")
            p.wait_for("(working .DBF is")
            row = p.row(4)
            name = host_dir + "PEOPLE.DBF"
            remark = ("  (working .DBF is .." + name[-16:] + ")").encode()
            assert len(remark) == 38
            assert row[13:52] == remark + b"\xb3", row
            keys(p, "Escape")
            wait_guide(p)

            # A date field of length 0 takes 8 cells.
            go(p, 10, 5)
            keys(p, "F4", "N", "born", "Enter", "d", "0", "C-w")
            p.wait_for(lambda s: s[9][4:12] == b"BORN    ")
            assert p.attrs()[9][4:13] == [0x70] * 8 + [0x07], p.attrs()[9][4:13]

            # A 36-character name has no room for ".PN": refused, not cut.
            long_name = "\\NO_SUCH\\" + "C" * 27
            assert len(long_name) == 36
            save_as(p, long_name)
            p.wait_for("Name too long for the extension .PN, please re-specify. (any key to continue)")
            assert p.screen()[1:9] == [b" " * 80] * 8, "the message ran onto row 2"
            p.send("x")
            wait_guide(p)
            assert os.listdir(work) == ["pano"], os.listdir(work)

            leave(p)
    finally:
        shutil.rmtree(work, ignore_errors=True)
        shutil.rmtree(dbfs, ignore_errors=True)
    print("ok")


if __name__ == "__main__":
    main(sys.argv[1])
