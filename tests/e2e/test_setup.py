"""Setup end to end on a copy of the built binary: F7, the .DBF directory set
to \\work (stored \\WORK\\), the mode set to M, ^W; the copy started again
shows the monochrome attributes and the stored directory, and its bytes
differ from the original only inside the 44-byte settings record."""

import os
import shutil
import stat
import struct
import sys
import tempfile

from panotest import Pano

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


def main(binary):
    work = tempfile.mkdtemp(prefix="panosetup.")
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
            p.send("Enter", "\\work", "Enter", "m", "C-w")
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
        assert stored[21:28] == b"\\WORK\\\0", stored
        assert stored[42:44] == b"M\0", stored
        assert stat.S_IMODE(os.stat(copy).st_mode) == 0o755

        with Pano(copy, cwd=work) as p:
            p.wait_for(GUIDE)
            assert p.cell(1, 2)[1] == 0x09, "monochrome top line after a restart"
            p.send("F7")
            p.wait_for("F7:SETUP")
            rows = p.screen()
            assert rows[3][58:64] == b"\\WORK\\", rows[3]
            assert rows[4][58:59] == b"M", rows[4]
            attrs = p.attrs()
            assert attrs[0][31] == 0x07, "monochrome frame %#x" % attrs[0][31]
            assert attrs[3][58] == 0x70, "monochrome input %#x" % attrs[3][58]
            p.send("Escape")
            p.wait_for(lambda s: b"F7:SETUP" not in s[0])
            quit_pano(p)
        assert open(copy, "rb").read() == patched, "Esc must not rewrite the binary"
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("ok")


if __name__ == "__main__":
    main(sys.argv[1])
