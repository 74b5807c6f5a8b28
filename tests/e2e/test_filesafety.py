"""File safety end to end: a file that cannot be read still gets the
overwrite question and a .BAK, and keeps its mode; a symbolic link stays a
link; a name cut at a blank ("MY FORM" names MY)
keeps its backup as MY.BAK; a .DBF written by a real dBASE writer whose field
name was then damaged is refused with a message naming it, and the working
.DBF stays as it was."""

import os
import stat
import sys
import tempfile

from panotest import Pano, keys, leave, read_file, save_as, wait_guide, write_dbf

MAKE_DBF = """
import dbf
for name in ('PEOPLE.DBF', 'BAD.DBF'):
    t = dbf.Table(name, 'NAME C(20); AGE N(3,0); BORN D', dbf_type='db3')
    t.open(dbf.READ_WRITE)
    t.append(('Ann', 30, dbf.Date(1990, 5, 17)))
    t.close()
"""


def make_dbfs(directory):
    write_dbf(directory, MAKE_DBF)
    # The second descriptor's name becomes an escape sequence.
    path = os.path.join(directory, "BAD.DBF")
    data = bytearray(open(path, "rb").read())
    assert data[64:67] == b"AGE", data[64:75]
    data[64:75] = b"A\x1b[2J".ljust(11, b"\0")
    open(path, "wb").write(bytes(data))


def save(p, name, overwrite):
    save_as(p, name, overwrite)
    wait_guide(p)


def test_backups(binary, work):
    w = os.path.join(work, "W.PN")
    with open(w, "wb") as f:
        f.write(b"old")
    os.chmod(w, 0o200)
    os.mkdir(os.path.join(work, "real"))
    with open(os.path.join(work, "real", "T.PN"), "wb") as f:
        f.write(b"linked")
    os.symlink("real/T.PN", os.path.join(work, "LINK.PN"))
    with Pano(binary, cwd=work) as p:
        wait_guide(p)
        p.send("FIRST")
        p.wait_for("FIRST")
        save(p, "w.pn", overwrite=True)
        save(p, "link.pn", overwrite=True)
        save(p, "my form", overwrite=False)
        first = read_file(work, "MY")
        p.send(" AGAIN")
        p.wait_for("FIRST AGAIN")
        save(p, "my form", overwrite=True)
        leave(p)
    assert stat.S_IMODE(os.stat(w).st_mode) == 0o200, "the mode of the replaced file is kept"
    # Only root reads a file of mode 0200: the test, its owner, makes both
    # readable for itself before it looks inside.
    for name in ("W.PN", "W.BAK"):
        os.chmod(os.path.join(work, name), 0o600)
    assert read_file(work, "W.BAK") == b"old"
    assert read_file(work, "W.PN") == first, "W.PN and the first MY hold the same design"
    assert read_file(work, "MY.BAK") == first
    assert os.path.islink(os.path.join(work, "LINK.PN")), "the link was replaced by a file"
    assert read_file(work, "real/T.PN") == first
    assert read_file(work, "LINK.BAK") == b"linked"
    assert read_file(work, "MY") != first


def test_bad_dbf_name(binary, work):
    make_dbfs(work)
    with Pano(binary, cwd=work) as p:
        wait_guide(p)
        keys(p, "F4", "S")
        p.wait_for(".DBF files in directory")
        keys(p, "P", "Enter")
        p.wait_for("(working .DBF is PEOPLE.DBF)")
        keys(p, "S")  # the menu reopened: choose again, the first file
        p.wait_for(".DBF files in directory")
        keys(p, "Enter")
        rows = p.wait_for("Bad field name")
        assert rows[0].startswith(b"Bad field name in .DBF: BAD.DBF (any key to continue)"), rows[0]
        keys(p, "x")
        p.wait_for("(working .DBF is PEOPLE.DBF)")
        assert b"\x1b" not in b"".join(p.screen())
        keys(p, "Escape")
        wait_guide(p)
        leave(p)


def main(binary):
    for test in (test_backups, test_bad_dbf_name):
        with tempfile.TemporaryDirectory() as work:
            test(binary, work)
    print("ok")


if __name__ == "__main__":
    main(sys.argv[1])
