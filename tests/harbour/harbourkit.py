"""Harbour test kit: generated xBase programs compiled with a real compiler,
run in tmux at 80x25, and their screen memory compared with pano's screen.

API
---
    import harbourkit as hk

    kit = hk.require()                      # a Harbour, or the test exits as skipped
    exe = kit.build(work, ["FORM.PRG"], "form")  # hbmk2 -gttrm with the harness;
                                            # a compile error raises BuildError
    kit.warnings(work, "FORM.PRG")          # the -w3 warnings, "FILE(line) Warning ..."
    kit.make_dbf(work, "CUST", [("NAME", "C", 10, 0), ("AGE", "N", 3, 0)])
    drv = kit.fmt_driver(work, "FORM.fmt", prg_text=...)  # .fmt: SET FORMAT TO FORM
                                            # opens FORM.fmt, the case counts
                                            # driver .PRG: STOREs, SET FORMAT, DO, READ,
                                            # then the values into a file
    run = kit.run(exe, work, keys=["ab", "Enter"], use="CUST")
        run.first  -> Screen of the READ before the first key (None without GETs)
        run.last   -> Screen when the program ended
        run.values -> {"NAME": '"AB"', ...} (drivers only)

    shot = hk.pano_try(pano, "FORM.PN", work, keys=[...])  # pano in tmux, Alt-T
        shot.first -> Screen of try mode before the first key
        shot.values -> the "VALUES ENTERED" window as {"NAME": value}
    hk.diff(harbour_screen, pano_screen, colours=True) -> None, or a readable
                                            # cell-by-cell diff (rows 1-24)
    hk.values_diff(harbour_values, pano_values) -> None or a readable diff
    hk.pano_convert(src, dst, pano)         # pano-convert (PANO_CONVERT or beside pano)
    hk.send(p, keys)                        # keys to a panotest.Pano ("-5" too)

    Designs: pndesign.Design writes a .PN from Python (text, boxes, fields).

    Screen: .cells (25 rows of 80 (char byte, attribute byte)), .cursor (row, col)
    0-based, .text() the rows as Unicode.

Finding Harbour: PANO_HARBOUR names an install prefix (PREFIX/bin/hbmk2), else
hbmk2 on PATH, else the shared script ../shared/harbour/build.sh beside the
repository builds it once; otherwise require() prints why and exits with SKIP
(77), which CTest reports as skipped. Keys are words as tests/e2e/panotest.py sends them.

The harness module linked beside every program shows code page 437 through
UTF-8, makes SaveScreen() two bytes a cell (character, attribute: the layout of
pano's video memory), writes $PANO_DUMP/ready once it runs, and writes the screen memory with the cursor into
$PANO_DUMP/first when F12 is pressed (the kit presses it before the first key,
inside the READ) and into $PANO_DUMP/last at the program's end. With PANO_USE
it opens that .DBF and appends a blank record before the program starts, so a
program with database fields runs unchanged.

pano shows blanks by their background only (the terminal keeps no foreground
for them), so for a blank cell only the background colour is compared.
"""
import fcntl
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import panotest  # noqa: E402


REPO = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
SKIP = 77
ROWS, COLS = 25, 80
DUMP_KEY = "F12"

HARNESS = r'''#include "inkey.ch"
#include "hbgtinfo.ch"

INIT PROCEDURE PanoHarnessInit()
   hb_cdpSelect( "EN" )
   hb_SetTermCP( "UTF8", "EN", .T. )
   hb_gtInfo( HB_GTI_COMPATBUFFER, .T. )
   SetKey( K_F12, {|| PanoDump( "first" ) } )
   IF ! Empty( GetEnv( "PANO_DUMP" ) )
      hb_MemoWrit( GetEnv( "PANO_DUMP" ) + "/ready", "" )
   ENDIF
   IF ! Empty( GetEnv( "PANO_USE" ) )
      USE ( GetEnv( "PANO_USE" ) )
      APPEND BLANK
   ENDIF
   RETURN

EXIT PROCEDURE PanoHarnessExit()
   PanoDump( "last" )
   RETURN

STATIC PROCEDURE PanoDump( cName )
   LOCAL cDir := GetEnv( "PANO_DUMP" )
   IF ! Empty( cDir )
      hb_MemoWrit( cDir + "/" + cName + ".tmp", SaveScreen( 0, 0, 24, 79 ) + ;
                   Chr( Row() ) + Chr( Col() ) )
      FRename( cDir + "/" + cName + ".tmp", cDir + "/" + cName )
   ENDIF
   RETURN
'''

# Values the drivers write, one "NAME = value" a line, in try mode's forms:
# C quoted without trailing blanks, N as a number, D as shown, L .T./.F.
VALUE_WRITER = r'''
STATIC FUNCTION PanoShown( x )
   SWITCH ValType( x )
   CASE "C" ; RETURN '"' + RTrim( x ) + '"'
   CASE "N" ; RETURN hb_ntos( x )
   CASE "D" ; RETURN AllTrim( DToC( x ) )
   CASE "L" ; RETURN iif( x, ".T.", ".F." )
   ENDSWITCH
   RETURN "?"
'''


def send(p, keys):
    """panotest's send, and a literal text starting with "-" (which tmux
    would take for an option) as its bytes."""
    for w in keys:
        if w.startswith("-") and not panotest._is_named(w):
            p.send_bytes(w.encode("latin-1"))
        else:
            p.send(w)


class BuildError(AssertionError):
    pass


def _prefix():
    named = os.environ.get("PANO_HARBOUR")
    if named:
        return named if os.path.exists(os.path.join(named, "bin", "hbmk2")) else None
    found = shutil.which("hbmk2")
    return os.path.dirname(os.path.dirname(os.path.realpath(found))) if found else None


def _built():
    """The shared build script beside the repository, when there is one: it
    builds Harbour once into a cache directory and prints its bin; tests that
    start together wait for one build through a lock."""
    script = os.path.join(REPO, "..", "shared", "harbour", "build.sh")
    if not os.path.exists(script):
        return None
    lock = os.path.join(tempfile.gettempdir(), "pano-harbour-build-%d.lock" % os.getuid())
    with open(lock, "w") as held:
        fcntl.flock(held, fcntl.LOCK_EX)
        r = subprocess.run(["bash", script], stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if r.returncode != 0:
        print(r.stderr.decode(errors="replace"), file=sys.stderr)
        return None
    return os.path.dirname(r.stdout.decode().strip().splitlines()[-1])


def require():
    prefix = _prefix() or (None if os.environ.get("PANO_HARBOUR") else _built())
    if not prefix:
        why = ("PANO_HARBOUR=%s holds no bin/hbmk2" % os.environ["PANO_HARBOUR"]
               if os.environ.get("PANO_HARBOUR") else
               "no Harbour: set PANO_HARBOUR to an install prefix or put hbmk2 on PATH")
        print("SKIPPED: " + why)
        sys.exit(SKIP)
    if not shutil.which("tmux"):
        print("SKIPPED: no tmux")
        sys.exit(SKIP)
    return Kit(prefix)


class Screen:
    def __init__(self, cells, cursor=None):
        self.cells, self.cursor = cells, cursor

    @classmethod
    def from_memory(cls, data):
        if len(data) < ROWS * COLS * 2:
            raise AssertionError("screen dump of %d bytes" % len(data))
        cells = [[(data[(r * COLS + c) * 2], data[(r * COLS + c) * 2 + 1]) for c in range(COLS)]
                 for r in range(ROWS)]
        tail = data[ROWS * COLS * 2:]
        return cls(cells, (tail[0], tail[1]) if len(tail) >= 2 else None)

    def text(self):
        return [panotest.from_cp437(bytes(ch for ch, _ in row)) for row in self.cells]


class Run:
    def __init__(self, first, last, values):
        self.first, self.last, self.values = first, last, values


def _read_values(path):
    values = {}
    if os.path.exists(path):
        with open(path, "rb") as f:
            for line in f.read().decode("latin-1").splitlines():
                name, sep, value = line.partition(" = ")
                if sep:
                    values[name.strip()] = value
    return values


class Kit:
    def __init__(self, prefix):
        self.prefix = prefix
        self.bin = os.path.join(prefix, "bin")

    def _env(self):
        env = dict(os.environ)
        env["PATH"] = self.bin + os.pathsep + env.get("PATH", "")
        return env

    def build(self, work, sources, name, gt="trm"):
        """Compiles and links the sources (in work) with the harness into work/name."""
        with open(os.path.join(work, "panoharness.prg"), "w") as f:
            f.write(HARNESS)
        cmd = ["hbmk2", "-q0", "-gt" + gt, *sources, "panoharness.prg", "-o" + name]
        r = subprocess.run(cmd, cwd=work, env=self._env(), stdout=subprocess.PIPE,
                           stderr=subprocess.STDOUT)
        out = r.stdout.decode("latin-1")
        if r.returncode != 0 or re.search(r"\bError\b", out):
            raise BuildError("%s does not compile:\n%s" % (" ".join(sources), out))
        return os.path.join(work, name)

    def warnings(self, work, source):
        """The compiler's warnings at -w3 (the strict level many users build with)."""
        r = subprocess.run([os.path.join(self.bin, "harbour"), "-w3", "-es0", "-n", "-q",
                            "-I" + os.path.join(self.prefix, "include"), "-o" + os.devnull, source],
                           cwd=work, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        return [l for l in r.stdout.decode("latin-1").splitlines() if "Warning" in l]

    def make_dbf(self, work, name, structure):
        """A .DBF written by Harbour's own dbCreate(): name.dbf in work."""
        fields = ", ".join('{"%s", "%s", %d, %d}' % s for s in structure)
        src = "mk%s.prg" % name.lower()
        with open(os.path.join(work, src), "w") as f:
            f.write('PROCEDURE Main()\n   dbCreate( "%s", { %s } )\n   RETURN\n' % (name, fields))
        exe = self.build(work, [src], "mk" + name.lower(), gt="cgi")
        subprocess.run([exe], cwd=work, check=True, stdout=subprocess.DEVNULL)
        return os.path.join(work, name + ".dbf")

    def fmt_driver(self, work, fmt, prg_text, name="fmtdrv"):
        """A driver for a format file: the memory variables as the program of
        the same design stores them (its STORE lines), the screen cleared in
        its colour, SET FORMAT, the format's lines and READ,
        then every GET's value into $PANO_DUMP/values."""
        stores = [l for l in prg_text.splitlines() if l.startswith("STORE ")]
        # The program's first colour is the screen's: the driver clears the
        # screen in it, as the program does before its display.
        screen = next((l for l in prg_text.splitlines() if l.startswith("SET COLOR TO ")), "")
        with open(os.path.join(work, fmt), "rb") as f:
            gets = re.findall(rb"GET (\w+)", f.read())
        stem = os.path.splitext(fmt)[0]
        lines = ["PROCEDURE Main()", "   MEMVAR GetList", "   PRIVATE GetList := {}"]
        lines += ["   " + s for s in stores] + ["   " + screen, "   CLS"]
        # Harbour's READ does not run the format procedure itself (its
        # SET FORMAT acts only on a READ already active), so the driver runs
        # it before the READ, as dBASE's READ does.
        lines += ["   SET FORMAT TO %s" % stem, "   DO %s" % stem, "   READ",
                  '   hb_MemoWrit( GetEnv( "PANO_DUMP" ) + "/values", ""' +
                  "".join(' + "%s = " + PanoShown( %s ) + Chr( 10 )' % (g.decode(), g.decode())
                          for g in gets) + " )",
                  "   RETURN", VALUE_WRITER]
        src = name + ".prg"
        with open(os.path.join(work, src), "w") as f:
            f.write("\n".join(lines) + "\n")
        return src

    def run(self, exe, work, keys=(), use=None, timeout=10):
        """Runs exe in tmux 80x25 in work: F12 inside the READ (its screen is
        `first`), then the keys, until the program ends (`last`)."""
        dump = tempfile.mkdtemp(prefix="dump-", dir=work)  # runs may share work
        env = {"PANO_DUMP": dump}
        if use:
            env["PANO_USE"] = use
        with panotest.Pano(exe, cwd=work, env=env) as p:
            def wait(*names):
                end = time.time() + timeout
                while time.time() < end:
                    for n in names:
                        if os.path.exists(os.path.join(dump, n)):
                            return n
                    time.sleep(0.02)
                raise AssertionError("%s: no %s; pane:\n%s" % (exe, "/".join(names), "\n".join(p.text())))
            wait("ready")
            p.send_key(DUMP_KEY)
            first = None
            if wait("first", "last") == "first":
                first = _screen(os.path.join(dump, "first"))
                send(p, keys)
                wait("last")
            return Run(first, _screen(os.path.join(dump, "last")),
                       _read_values(os.path.join(dump, "values")))


def _screen(path):
    with open(path, "rb") as f:
        return Screen.from_memory(f.read())


class Shot:
    def __init__(self, first, values):
        self.first, self.values = first, values


def _window_values(rows):
    values = {}
    for line in rows:
        m = re.search(r"\u2502 (\w+) = (.*?)\s*\u2502", line) or re.search(r"\u2551 (\w+) = (.*?)\s*\u2551", line)
        if m:
            values[m.group(1)] = m.group(2)
    return values


def pano_try(pano, design, work, keys=(), end_keys=()):
    """pano in tmux with the design loaded: Alt-T, its screen, then the keys
    of a READ and the values window it ends with."""
    with panotest.Pano(pano, args=[design], cwd=work) as p:
        p.wait_for("@ 1, 0")  # the guide, or the note of a design kept by the case before
        p.send("M-t")
        p.wait_for(lambda rows: rows[0].startswith(b" TRY:"))
        p.wait_stable(quiet=0.2)
        text = p.screen()
        attrs = p.shown_attrs()  # blanks pano erased at a line's end included
        cells = [list(zip(text[r], attrs[r])) for r in range(ROWS)]
        r, c = p.cursor()
        first = Screen(cells, (r - 1, c - 1))
        values = {}
        if keys:
            send(p, keys)
            p.wait_for("VALUES ENTERED")
            values = _window_values(p.text())
        return Shot(first, values)


def pano_convert(src, dst, pano=None):
    conv = os.environ.get("PANO_CONVERT") or os.path.join(os.path.dirname(pano or ""), "pano-convert")
    r = subprocess.run([conv, src, dst], stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    if r.returncode != 0:
        raise AssertionError("pano-convert %s %s: %s" % (src, dst, r.stdout.decode(errors="replace")))
    with open(dst, "rb") as f:
        return f.read()


def _blank(ch):
    return ch in (0x00, 0x20, 0xFF)


def _same_cell(h, p, colours):
    (hc, ha), (pc, pa) = h, p
    if _blank(hc) and _blank(pc):
        return not colours or (ha & 0x70) == (pa & 0x70)
    return hc == pc and (not colours or ha == pa)


def diff(harbour, pano, rows=range(1, ROWS), colours=True, limit=12):
    """None when every cell of the rows (0-based; row 0 is pano's top line)
    shows the same (colours=False: the same character); otherwise both
    screens' rows that differ and the first differing cells as (row, col):
    harbour char/attr vs pano char/attr."""
    bad = [(r, c) for r in rows for c in range(COLS)
           if not _same_cell(harbour.cells[r][c], pano.cells[r][c], colours)]
    if not bad:
        return None
    ht, pt = harbour.text(), pano.text()
    out = ["%d cells differ" % len(bad)]
    for r in sorted({r for r, _ in bad}):
        out.append("row %2d harbour |%s|" % (r, ht[r]))
        out.append("       pano    |%s|" % pt[r])
    for r, c in bad[:limit]:
        (hc, ha), (pc, pa) = harbour.cells[r][c], pano.cells[r][c]
        out.append("  (%d,%d): harbour %r %02X, pano %r %02X"
                   % (r, c, panotest.from_cp437(bytes([hc])), ha, panotest.from_cp437(bytes([pc])), pa))
    return "\n".join(out)


def _number(text):
    try:
        return float(text.replace(" ", ""))
    except ValueError:
        return None


def values_diff(harbour, pano):
    """None when every value try mode lists is the program's (numbers compared
    as numbers), otherwise the differences."""
    out = []
    for name, value in pano.items():
        got = harbour.get(name)
        if got == value:
            continue
        a, b = _number(got or ""), _number(value)
        if a is not None and b is not None and a == b:
            continue
        out.append("%s: harbour %s, pano %s" % (name, got, value))
    if not pano:
        out.append("try mode listed no values")
    return "\n".join(out) or None
