"""pano-convert end to end, and the design named on pano's command line:
the converter's standard output and exit statuses; a .ANS file shown with
cat in tmux equals PANO's own screen of the same design, cell for cell with
colours (the .HTML page in a real browser is test_webpage.py); `pano FILE.PN`
loads the design (or says why not); F2 A takes a Linux text file."""

import os
import resource
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
import zlib

from panotest import Pano, to_cp437

BINARY = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 else "build/pano-pristine"
CONVERT = os.environ.get("PANO_CONVERT") or os.path.join(os.path.dirname(BINARY), "pano-convert")
SAMPLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fixtures", "pn", "sample.pn")
GUIDE = b" F1:Help  F2:MAIN  F3:Edit  F4:Field  F5:Box  F6:Draw  F7:Setup  ESC:Exit "
CGA = [(0, 0, 0), (0, 0, 0xAA), (0, 0xAA, 0), (0, 0xAA, 0xAA), (0xAA, 0, 0), (0xAA, 0, 0xAA),
       (0xAA, 0x55, 0), (0xAA, 0xAA, 0xAA), (0x55, 0x55, 0x55), (0x55, 0x55, 0xFF),
       (0x55, 0xFF, 0x55), (0x55, 0xFF, 0xFF), (0xFF, 0x55, 0x55), (0xFF, 0x55, 0xFF),
       (0xFF, 0xFF, 0x55), (0xFF, 0xFF, 0xFF)]
# The sample design: a double box in bright yellow on black from row 9,
# column 11 (1-based screen cells), white on blue inside, the field NAME in
# black on white at row 6, column 31.
BOX_TOP, BOX_LEFT = 9, 11


def convert(*args, cwd=None):
    return subprocess.run([CONVERT, *args], cwd=cwd, capture_output=True, timeout=30)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def blank(c):
    return c in (0x00, 0x20, 0xFF)


def read_png(path):
    """Width, height and rows of (r, g, b) of an 8-bit RGB or RGBA PNG."""
    data = read(path)
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    pos, idat, width = 8, b"", 0
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert depth == 8 and colour in (2, 6) and interlace == 0
            step = 4 if colour == 6 else 3
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    raw, rows, stride = zlib.decompress(idat), [], width * step
    prev = bytearray(stride)
    for y in range(height):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - step] if i >= step else 0
            b = prev[i]
            c = prev[i - step] if i >= step else 0
            if f == 1:
                line[i] = (line[i] + a) & 0xFF
            elif f == 2:
                line[i] = (line[i] + b) & 0xFF
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 0xFF
            elif f == 4:
                pa, pb, pc = abs(b - c), abs(a - c), abs(a + b - 2 * c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xFF
        rows.append([tuple(line[x * step:x * step + 3]) for x in range(width)])
        prev = line
    return width, height, rows


def near(p, colour, tolerance=48):
    return all(abs(a - b) <= tolerance for a, b in zip(p, colour))


class SampleDir(unittest.TestCase):
    """Each test in a fresh directory holding the sample design as SAMPLE.PN
    (test_webpage.py works in one too)."""
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="pano-convert-")
        self.addCleanup(shutil.rmtree, self.dir, True)
        shutil.copy(SAMPLE, os.path.join(self.dir, "SAMPLE.PN"))

    def path(self, name):
        return os.path.join(self.dir, name)


class Converter(SampleDir):

    def start(self, args=(), **kw):
        p = Pano(BINARY, args=args, cwd=self.dir, **kw)
        self.addCleanup(p.close)
        return p

    def test_standard_output_help_and_exit_statuses(self):
        r = convert("--help")
        self.assertEqual(r.returncode, 0)
        self.assertTrue(r.stdout.startswith(b"Usage: pano-convert"))
        self.assertEqual(convert("--version").stdout, b"pano-convert (PANO) 1.07a\n")
        # Line n of the text is row n of the screen: 25 lines, the top one blank.
        text = convert("-t", "utf8", "SAMPLE.PN", "-", cwd=self.dir).stdout.decode().split("\n")
        self.assertEqual((len(text), text[0], text[2], text[-1]), (26, "", "    HELLO", ""))
        self.assertTrue(text[BOX_TOP - 1].startswith(" " * (BOX_LEFT - 1) + "\u2554\u2550"), text[BOX_TOP - 1])
        r = convert("-t", "prg", "SAMPLE.PN", "-", cwd=self.dir)
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(convert("sample.pn", "Out.Prg", cwd=self.dir).returncode, 1, "names are host paths")
        self.assertEqual(convert("SAMPLE.PN", "Out.Prg", cwd=self.dir).returncode, 0)
        self.assertEqual(read(self.path("Out.Prg")), r.stdout)
        r = convert("SAMPLE.PN", cwd=self.dir)
        self.assertEqual((r.returncode, r.stderr.split(b"\n")[0]),
                         (2, b"pano-convert: give IN and OUT, or -t FORMAT"))
        write(self.path("BROKEN.PN"), read(SAMPLE)[:100])
        r = convert("--check", "SAMPLE.PN", "BROKEN.PN", cwd=self.dir)
        self.assertEqual(r.returncode, 1)
        lines = r.stdout.decode().splitlines()
        self.assertEqual(lines[0], "SAMPLE.PN: ok")
        self.assertTrue(lines[1].startswith("BROKEN.PN: bad .PN file ("), lines[1])

    def test_a_file_size_limit_is_a_failed_write(self):
        """Over the limit the write fails: the old output and its backup
        stay as they were and no temporary file is left."""
        self.assertEqual(convert("SAMPLE.PN", "OUT.PRG", cwd=self.dir).returncode, 0)
        write(self.path("OUT.BAK"), b"old backup")
        before = {n: read(self.path(n)) for n in os.listdir(self.dir)}
        small = lambda: resource.setrlimit(resource.RLIMIT_FSIZE, (64, 64))
        r = subprocess.run([CONVERT, "SAMPLE.PN", "OUT.PRG"], cwd=self.dir, capture_output=True,
                           timeout=30, preexec_fn=small)
        self.assertEqual(r.returncode, 1, r.stderr)
        self.assertIn(b"OUT.PRG: not fully written", r.stderr)
        self.assertEqual({n: read(self.path(n)) for n in os.listdir(self.dir)}, before)

    def test_ans_file_shown_with_cat_equals_the_screen_pano_draws(self):
        self.assertEqual(convert("SAMPLE.PN", "SAMPLE.ANS", cwd=self.dir).returncode, 0)
        p = self.start(["SAMPLE.PN"])
        p.wait_for(GUIDE)
        p.send("Home")  # the first key takes the title off row 25
        p.wait_for(lambda s: s[24] == b" " * 80)
        p.wait_stable()
        screen, attrs = p.screen(), p.attrs()
        # Exactly the screen's 25 rows: the last one ends without a line end,
        # so that nothing scrolls away.
        cat = self.start(command="cat SAMPLE.ANS")
        cat.wait_for(b"HELLO")
        cat.wait_stable()
        shown, colours = cat.screen(), cat.attrs()
        self.assertEqual(shown[0], b" " * 80, "the top line is cleared as in the image file")
        self.assertEqual({a & 0x70 for a in colours[0]}, {0})
        for r in range(1, 25):
            self.assertEqual(shown[r], screen[r], "row %d" % (r + 1))
            for c in range(80):
                want, got = attrs[r][c], colours[r][c]
                if blank(screen[r][c]):
                    want, got = want & 0x70, got & 0x70  # a blank shows only its background
                self.assertEqual(got, want, "colour of row %d, column %d" % (r + 1, c + 1))
        self.assertIn(0x0E, colours[BOX_TOP - 1], "the bright yellow border is there")

    def test_pano_loads_the_screen_file_named_on_its_command_line(self):
        p = self.start(["SAMPLE.PN"])
        p.wait_for(GUIDE)
        rows = p.screen()
        self.assertEqual(rows[2][:9], b"    HELLO")
        self.assertEqual(rows[BOX_TOP - 1][BOX_LEFT - 1:BOX_LEFT + 1], b"\xC9\xCD")
        p.send("F2", "s")
        p.wait_for("What file to save in?  SAMPLE.PN")

        # A missing file is a new design of that name, which Save offers.
        q = self.start(["FROM", "NONE.PN", "NONE2.PN"])
        q.wait_for("New design: NONE2.PN")
        q.wait_for(lambda s: all(r == b" " * 80 for r in s[1:24]))
        q.send("F2", "s")
        q.wait_for("What file to save in?  NONE2.PN")

        # A file that is no screen file is refused before the screen is taken.
        write(self.path("BAD.PN"), b"\x01\x00\x02")
        b = self.start(["bad.pn"])
        self.assertEqual(b.wait_exit(5), 1)
        b.wait_for("pano: not a screen file: bad.pn (")

    def test_import_of_a_linux_text_file(self):
        write(self.path("LINUX.TXT"), "┌──┐ Café\n└──┘\n\nend → Über\nlast\n".encode())
        p = self.start()
        p.wait_for(GUIDE)
        p.send("F2", "a", "LINUX.TXT", "Enter")
        p.wait_for("Café")
        rows = p.screen()
        self.assertEqual(rows[1][:9], to_cp437("┌──┐ Café"))
        self.assertEqual(rows[2][:4], to_cp437("└──┘"))
        self.assertEqual(rows[3], b" " * 80)
        # → and Ü are Ctrl-Z and 0x9A in code page 437: glyphs here, not the end.
        self.assertEqual(rows[4][:10], to_cp437("end → Über"))
        self.assertEqual(rows[5][:4], b"last")


if __name__ == "__main__":
    unittest.main()
