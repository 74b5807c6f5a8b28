"""Setup end to end on a copy of the built binary: F7, the .DBF directory set
to \\tmp\\pwxxxxxxxx (an existing directory, stored \\TMP\\PWXXXXXXXX\\), the mode
set to M, ^W; the copy started again shows the monochrome attributes and
the stored directory, and its bytes differ from the original only inside
the 44-byte settings record. Then the same directory typed with slashes is
stored in the same form, and a relative or missing directory is refused
with a message on the top line while Esc always leaves the form. A binary
with no write bit is refused with the message any user gets."""

import os
import shutil
import stat
import struct
import subprocess
import sys
import tempfile

from panotest import Pano, save_prompt

SECTION = b".pano_settings"
MARKER_BYTES = 16
RECORD_BYTES = 44
GUIDE = " F1:Help  F2:MAIN  F3:Edit  F4:Field  F5:Box  F6:Draw  F7:Setup  ESC:Exit "


def settings_offset(data):
    """File offset of the 44-byte record: its section, after the marker."""
    shoff, = struct.unpack_from("<Q", data, 0x28)
    shentsize, shnum, shstrndx = struct.unpack_from("<HHH", data, 0x3A)

    def section(i):
        name, kind, _, _, offset, size = struct.unpack_from("<IIQQQQ", data, shoff + i * shentsize)
        return name, offset, size

    _, names_at, _ = section(shstrndx)
    for i in range(shnum):
        name, offset, size = section(i)
        if data[names_at + name:names_at + name + len(SECTION) + 1] == SECTION + b"\0":
            assert size >= MARKER_BYTES + RECORD_BYTES
            return offset + MARKER_BYTES
    raise AssertionError("no settings section in the binary")


def quit_pano(p):
    p.send("Escape")
    p.wait_for("(Y/N)")
    p.send("y")
    assert p.wait_exit(5) == 0


def leave_setup(p):
    p.wait_for(lambda s: b"F7:SETUP" not in s[0] and s[0].startswith(GUIDE.encode()))


def slashes_and_esc(copy, work, record, short_dir):
    """A host directory is kept as typed; a refused directory never traps the user."""
    dos = (short_dir + "/").replace("/", "\\").upper().encode()
    host = (short_dir + "/").encode()
    with Pano(copy, cwd=work) as p:
        p.wait_for(GUIDE)

        # A relative directory: the message on the top line, the form whole
        # again after its key, and Esc leaves at once.
        p.send("F7")
        p.wait_for("F7:SETUP")
        form_top = p.row(1)
        p.send("dbase", "Enter")
        p.wait_for("Not a directory: DBASE, please re-specify. (any key to continue)")
        typed = p.screen()[1:]
        assert typed[1][58:63] == b"DBASE", typed[1]
        p.send("x")
        p.wait_for(lambda s: b"Not a directory" not in s[0])
        # The window's top line comes back; the rest was never touched.
        assert p.row(1) == form_top, p.row(1)
        assert p.screen()[1:] == typed
        p.send("Escape")
        leave_setup(p)
        painted = p.screen()[1:]
        assert all(row == b" " * 80 for row in painted), painted

        # Esc with the refused text still in the input.
        p.send("F7")
        p.wait_for("F7:SETUP")
        p.send("dbase", "Escape")
        leave_setup(p)
        assert p.screen()[1:] == painted
        before = open(copy, "rb").read()

        # A path longer than the input is refused; the rest of it does not
        # reach the .DBF input below.
        p.send("F7")
        p.wait_for("F7:SETUP")
        # (The 21st character is the key that ends the refusal's message.)
        p.send("/tmp/x/proj/forms/and/more")
        p.wait_for(lambda s: b"No room" not in s[0] and s[2][58:63] == b"/more")
        assert p.screen()[3][58:78] == dos.ljust(20), p.screen()[3]
        p.send("Escape")
        leave_setup(p)

        # A directory that is not there is refused like a relative one.
        p.send("F7")
        p.wait_for("F7:SETUP")
        p.send("/no/such/dir", "Enter")
        p.wait_for("Not a directory: /no/such/dir, please re-specify. (any key to continue)")
        p.send("x")
        p.send("Escape")
        leave_setup(p)

        # /tmp/pwAbC.../ is stored as typed and shown so in the form.
        p.send("F7")
        p.wait_for("F7:SETUP")
        p.send(short_dir, "Enter")
        p.wait_for(lambda s: s[2][58:78] == host.ljust(20))
        p.send("C-w")
        leave_setup(p)
        quit_pano(p)
    patched = open(copy, "rb").read()
    assert patched != before
    assert patched[record:record + len(host) + 1] == host + b"\0", patched[record:record + 21]


def host_directory_list(binary, copy, work, short_dir):
    """The F2 L list of a host screen directory (as stored by the case
    above) lists its mixed-case file; the file chosen loads, and Save offers
    it under the directory as typed."""
    source = os.path.join(work, "source.txt")
    with open(source, "wb") as f:
        f.write(b"MIXED\r\n")
    convert = os.path.join(os.path.dirname(binary), "pano-convert")
    r = subprocess.run([convert, source, os.path.join(short_dir, "Mixed.Pn")], capture_output=True, timeout=30)
    assert r.returncode == 0, r.stderr
    os.unlink(source)
    design = open(os.path.join(short_dir, "Mixed.Pn"), "rb").read()
    with Pano(copy, cwd=work) as p:
        p.wait_for(GUIDE)
        p.send("F2")
        p.wait_for("F2:MAIN MENU")
        p.send("L")
        p.wait_for(".PN files in directory " + short_dir)
        p.wait_for("Mixed.Pn")
        p.send("Enter")
        p.wait_for(lambda s: s[1].startswith(b"MIXED"))
        save_prompt(p)
        p.wait_for("What file to save in?  " + short_dir + "/Mixed.Pn ")
        p.send("Escape")
        p.wait_for(lambda s: s[0].startswith(GUIDE.encode()))
        quit_pano(p)
    assert open(os.path.join(short_dir, "Mixed.Pn"), "rb").read() == design
    assert sorted(os.listdir(short_dir)) == ["Mixed.Pn"], os.listdir(short_dir)


def read_only_binary(copy, work):
    """A binary with no write bit (as a package installs it) is refused, even
    for the superuser, with the message any user gets; nothing is written."""
    os.chmod(copy, 0o555)
    before = open(copy, "rb").read()
    with Pano(copy, cwd=work) as p:
        p.wait_for(GUIDE)
        p.send("F7")
        p.wait_for("F7:SETUP")
        p.send("C-w")
        rows = p.wait_for("Permission denied")
        assert rows[0].startswith(b"Cannot write "), rows[0]
        p.send("x")
        leave_setup(p)
        quit_pano(p)
    assert open(copy, "rb").read() == before
    assert stat.S_IMODE(os.stat(copy).st_mode) == 0o555
    assert sorted(os.listdir(work)) == ["pano"], os.listdir(work)


def main(binary):
    work = tempfile.mkdtemp(prefix="panosetup.")
    short_dir = tempfile.mkdtemp(prefix="pw", dir="/tmp")  # 15 characters: fits the input
    dos = (short_dir + "/").replace("/", "\\").upper().encode()
    try:
        copy = os.path.join(work, "pano")
        shutil.copy2(binary, copy)
        os.chmod(copy, 0o755)
        original = open(copy, "rb").read()
        record = settings_offset(original)
        assert original[record:record + RECORD_BYTES] == b" " * 20 + b"\0" + b" " * 20 + b"\0" + b"C\0"

        with Pano(copy, cwd=work) as p:
            p.wait_for(GUIDE)
            assert p.cell(1, 2)[1] == 0x1F, "colour top line at the first start"
            p.send("F7")
            p.wait_for("F7:SETUP")
            rows = p.screen()
            assert rows[2][33:57] == b"        PANO drive:dir: ", rows[2]
            assert rows[3][33:57] == b"   .DBF file drive:dir: ", rows[3]
            assert rows[4][33:57] == b"Color/Monochrome (C/M): ", rows[4]
            assert rows[5][33:59] == b"(^W to save, Esc to abort)", rows[5]
            assert rows[4][58:59] == b"C"
            p.send("Enter", short_dir.replace("/", "\\"), "Enter", "m", "C-w")
            p.wait_for(lambda s: b"F7:SETUP" not in s[0] and s[0].startswith(GUIDE.encode()))
            # Monochrome at once, without a restart.
            assert p.cell(1, 2)[1] == 0x09, "monochrome top line right after setup"
            quit_pano(p)

        patched = open(copy, "rb").read()
        assert len(patched) == len(original)
        changed = [i for i in range(len(original)) if patched[i] != original[i]]
        assert changed, "the copy was not patched"
        assert all(record <= i < record + RECORD_BYTES for i in changed), \
            "bytes outside the record changed: %r" % changed[:8]
        stored = patched[record:record + RECORD_BYTES]
        assert stored[21:21 + len(dos) + 1] == dos + b"\0", stored
        assert stored[42:44] == b"M\0", stored
        assert stat.S_IMODE(os.stat(copy).st_mode) == 0o755

        with Pano(copy, cwd=work) as p:
            p.wait_for(GUIDE)
            assert p.cell(1, 2)[1] == 0x09, "monochrome top line after a restart"
            p.send("F7")
            p.wait_for("F7:SETUP")
            rows = p.screen()
            assert rows[3][58:58 + len(dos)] == dos, rows[3]
            assert rows[4][58:59] == b"M", rows[4]
            attrs = p.attrs()
            assert attrs[0][31] == 0x07, "monochrome frame %#x" % attrs[0][31]
            assert attrs[3][58] == 0x70, "monochrome input %#x" % attrs[3][58]
            p.send("Escape")
            p.wait_for(lambda s: b"F7:SETUP" not in s[0])
            quit_pano(p)
        assert open(copy, "rb").read() == patched, "Esc must not rewrite the binary"

        slashes_and_esc(copy, work, record, short_dir)
        host_directory_list(binary, copy, work, short_dir)
        read_only_binary(copy, work)
    finally:
        shutil.rmtree(work, ignore_errors=True)
        shutil.rmtree(short_dir, ignore_errors=True)
    print("ok")


if __name__ == "__main__":
    main(sys.argv[1])
