"""End-to-end harness: runs the real pano binary in a detached tmux session of
exactly 80x25 and reads its screen back as code page 437 bytes.

API
---
    from panotest import Pano, same_bytes, CP437, to_cp437, from_cp437

    with Pano(binary, args=["FROM", "DEMO.MOV"], cwd=tmpdir) as p:
        p.wait_for("@ 1, 0")              # text (str or bytes) anywhere on screen
        p.wait_for(lambda s: ..., 5)     # or a predicate over screen() rows
        p.send("hello")                  # literal text
        p.send("C-Right", "Enter")       # named keys, several per call
        p.send_key("F2")                 # exactly one named key
        p.paste("a\nb")                  # a paste, bracketed (or bracketed=False)
        p.screen()      -> list of 25 bytes objects of 80 code page 437 bytes
        p.row(1)        -> bytes of row 1 (1-based, as the display layer counts)
        p.text()        -> the 25 rows as Unicode str (as the terminal shows them)
        p.text(rows, cols) -> any top-left part of the pane; p.size() -> (w, h)
        p.attrs()       -> 25 lists of 80 PC attribute bytes (read from colours;
                           a blank shows only its background, so its
                           foreground bits read back as those of its pen)
        p.shown_attrs() -> the same as an attached terminal shows them (blanks
                           erased at a line's end included, which attrs()
                           cannot read back)
        p.cell(r, c)    -> (char byte, attribute byte), 1-based
        p.cursor()      -> (row, col) of the terminal cursor, 1-based
        p.resize(w, h)  -> resize the tmux window
        p.wait_exit(timeout) / p.exit_status() -> exit status once pano ended
                           (128+n when a signal n ended it)
        p.tty_restored() -> True when the tty settings (stty -g) after pano
                           equal those before it
        p.alive()       -> True while pano runs
        p.kill(sig)     -> send a signal to pano's process; p.pid()
        p.close()       -> kill the tmux server (also on leaving the with block)

    keys(p, *words), moves(p, key, n), position(p), go(p, row, col) drive the
    editing loop's cursor; box_command(p, at, letter, *steps) draws or moves
    a box through F5; expect_row(screen, n, want) compares one row.
    wait_guide(p) waits for the loop's guide line (GUIDE) on row 1;
    leave(p, timeout) answers the exit question and expects status 0.
    save_prompt(p) opens F2 S up to its name prompt; save_as(p, name,
    overwrite) saves under a typed name; save_over(p, offered) under the
    offered one.
    write_dbf(directory, script) runs a python3-dbf script there;
    read_file(directory, name) -> the bytes of a file.

    Pano(binary, args, cwd, env={...}, term="screen", width, height,
         command="shell line")   # command= runs a shell line instead of pano

    Named keys: anything tmux send-keys understands: F1..F12, Up, Down, Left,
    Right, Home, End, PPage, NPage, IC, DC, C-Right, C-Left, C-Home, C-End,
    Escape, Enter, BSpace, Tab, BTab, Space, M-<letter>, C-<letter>.
    A word is sent as a named key when it is one of these (or looks like
    C-x / M-x / S-x); anything else is sent literally. Escape is followed by a
    pause: tmux hands pano a lone Esc byte (it does not pass the unambiguous
    key reports on), and a letter after it within the escape grace (or in the
    same read) would make an Alt key; so "Escape", "n" is Esc then n, never
    Alt-n; to send Alt-n use "M-n".

    same_bytes(path_a, path_b_or_bytes) -> None or a readable description of
    the first difference (for assert messages).

The environment of the pane: LANG=C.UTF-8, TERM as tmux sets it (tmux-256color
here) unless term= is given. The tmux server is private (its own -L socket and
its own config: no status line, remain-on-exit on). pano runs under a small
shell that records its pid, its exit status and the tty settings around it,
then keeps the pane open, so the last screen stays readable after pano ends.
"""

import os
import re
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import uuid

# Code page 437 to Unicode: the same glyphs the terminal backend writes
# (0x00 is shown as a blank; 0x01-0x1F and 0x7F are the PC's control glyphs).
CP437 = (
    "\u0020\u263a\u263b\u2665\u2666\u2663\u2660\u2022"
    "\u25d8\u25cb\u25d9\u2642\u2640\u266a\u266b\u263c"
    "\u25ba\u25c4\u2195\u203c\u00b6\u00a7\u25ac\u21a8"
    "\u2191\u2193\u2192\u2190\u221f\u2194\u25b2\u25bc"
    + "".join(chr(c) for c in range(0x20, 0x7F))
    + "\u2302"
    "\u00c7\u00fc\u00e9\u00e2\u00e4\u00e0\u00e5\u00e7"
    "\u00ea\u00eb\u00e8\u00ef\u00ee\u00ec\u00c4\u00c5"
    "\u00c9\u00e6\u00c6\u00f4\u00f6\u00f2\u00fb\u00f9"
    "\u00ff\u00d6\u00dc\u00a2\u00a3\u00a5\u20a7\u0192"
    "\u00e1\u00ed\u00f3\u00fa\u00f1\u00d1\u00aa\u00ba"
    "\u00bf\u2310\u00ac\u00bd\u00bc\u00a1\u00ab\u00bb"
    "\u2591\u2592\u2593\u2502\u2524\u2561\u2562\u2556"
    "\u2555\u2563\u2551\u2557\u255d\u255c\u255b\u2510"
    "\u2514\u2534\u252c\u251c\u2500\u253c\u255e\u255f"
    "\u255a\u2554\u2569\u2566\u2560\u2550\u256c\u2567"
    "\u2568\u2564\u2565\u2559\u2558\u2552\u2553\u256b"
    "\u256a\u2518\u250c\u2588\u2584\u258c\u2590\u2580"
    "\u03b1\u00df\u0393\u03c0\u03a3\u03c3\u00b5\u03c4"
    "\u03a6\u0398\u03a9\u03b4\u221e\u03c6\u03b5\u2229"
    "\u2261\u00b1\u2265\u2264\u2320\u2321\u00f7\u2248"
    "\u00b0\u2219\u00b7\u221a\u207f\u00b2\u25a0\u00a0"
)
assert len(CP437) == 256
_FROM_UNICODE = {ch: i for i, ch in enumerate(CP437)}
_FROM_UNICODE[" "] = 0x20  # a blank reads back as a blank, not as 0x00


def to_cp437(text):
    """Unicode text (as the terminal shows it) -> code page 437 bytes; a
    character outside the code page becomes '?'."""
    return bytes(_FROM_UNICODE.get(ch, 0x3F) for ch in text)


def from_cp437(data):
    """Code page 437 bytes -> the Unicode glyphs the terminal shows."""
    return "".join(CP437[b] for b in data)


ROWS, COLS = 25, 80
ESCAPE_PAUSE = 0.08  # well past the decoder's escape grace

# PC colour order (blue 1, red 4) and ANSI order differ by swapping bits 0, 2.
_ANSI_TO_PC = [0, 4, 2, 6, 1, 5, 3, 7]

_NAMED = {
    "Up", "Down", "Left", "Right", "Home", "End", "PPage", "NPage", "PgUp",
    "PgDn", "IC", "DC", "Escape", "Enter", "BSpace", "Tab", "BTab", "Space",
}
_NAMED_RE = re.compile(r"^(F([1-9]|1[0-2])|[CMS]-.+)$")


def _is_named(word):
    return word in _NAMED or bool(_NAMED_RE.match(word))


def same_bytes(a, b):
    """None when a and b (paths or bytes) hold the same bytes, otherwise a
    description of the first difference."""
    da = a if isinstance(a, (bytes, bytearray)) else open(a, "rb").read()
    db = b if isinstance(b, (bytes, bytearray)) else open(b, "rb").read()
    if da == db:
        return None
    n = next((i for i in range(min(len(da), len(db))) if da[i] != db[i]),
             min(len(da), len(db)))
    return ("differ at byte %d (lengths %d and %d): %r vs %r"
            % (n, len(da), len(db), bytes(da[n:n + 16]), bytes(db[n:n + 16])))


class Pano:
    def __init__(self, binary, args=(), cwd=None, env=None, term=None,
                 width=COLS, height=ROWS, command=None):
        self.socket = "panotest-%d-%s" % (os.getpid(), uuid.uuid4().hex[:8])
        # Without a directory of its own, pano runs in a private one: its
        # recovery file on the closing hangup must not land in the build tree.
        self._own_cwd = None if cwd else tempfile.mkdtemp(prefix="panocwd")
        self.cwd = cwd or self._own_cwd
        self._conf = tempfile.NamedTemporaryFile("w", suffix=".conf", delete=False)
        self._conf.write("set -g status off\n"
                         "set -g remain-on-exit on\n"
                         "set -g history-limit 0\n"
                         "set -g escape-time 0\n")
        if term:
            self._conf.write("set -g default-terminal %s\n" % term)
        self._conf.close()
        extra = {"LANG": "C.UTF-8"}
        extra.update(env or {})
        exports = " ".join("%s=%s" % (k, shlex.quote(v)) for k, v in extra.items())
        self._dir = tempfile.mkdtemp(prefix="panotest-")
        f = lambda name: shlex.quote(os.path.join(self._dir, name))
        if command:  # a shell command line instead of pano (for special cases)
            inner = "echo $$ > %s; export %s; %s" % (f("pid"), exports, command)
        else:
            cmd = " ".join(shlex.quote(x) for x in [os.path.abspath(binary), *args])
            # exec: the pid written is pano's own.
            inner = "echo $$ > %s; exec env %s %s" % (f("pid"), exports, cmd)
        # A small shell around pano records the tty settings before and after
        # and pano's exit status (tmux itself does not always reap in time),
        # then keeps the pane open, since tmux may drop the last output of a
        # pane whose process has ended.
        shell = ("cd %s && stty -g > %s; sh -c %s; s=$?; stty -g > %s; echo $s > %s.tmp; "
                 "mv %s.tmp %s; exec sleep 3600" % (shlex.quote(self.cwd), f("stty-before"), shlex.quote(inner),
                                   f("stty-after"), f("status"), f("status"), f("status")))
        self._tmux("-f", self._conf.name, "new-session", "-d", "-x", str(width),
                   "-y", str(height), "-s", "pano", shell)
        self.target = "pano:0.0"

    def _file(self, name):
        try:
            with open(os.path.join(self._dir, name)) as fh:
                return fh.read().strip()
        except OSError:
            return None

    # -- tmux plumbing -----------------------------------------------------
    def _tmux(self, *argv, check=True):
        env = dict(os.environ)
        env.setdefault("TERM", "xterm-256color")  # the detached client needs one
        env.pop("TMUX", None)
        r = subprocess.run(["tmux", "-L", self.socket, *argv], env=env,
                           stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        if check and r.returncode != 0:
            raise RuntimeError("tmux %s failed: %s" % (argv, r.stderr.decode(errors="replace")))
        return r.stdout.decode("utf-8", errors="replace")

    def _display(self, fmt):
        return self._tmux("display-message", "-p", "-t", self.target, fmt).strip()

    # -- input ------------------------------------------------------------
    def send(self, *words):
        """Sends each word: a named key, or literal text."""
        for w in words:
            if _is_named(w):
                self.send_key(w)
            else:
                self._tmux("send-keys", "-t", self.target, "-l", w)

    def send_key(self, name):
        self._tmux("send-keys", "-t", self.target, name)
        if name == "Escape":
            time.sleep(ESCAPE_PAUSE)

    def paste(self, text, bracketed=True):
        """Pastes text as a terminal does (tmux's paste-buffer; line ends
        become CR): between the bracketed-paste markers when pano asked for
        them and bracketed is true, else as if it were typed."""
        self._tmux("set-buffer", "-b", "panotest", "--", text)
        self._tmux("paste-buffer", "-d", "-b", "panotest", "-t", self.target,
                   *(["-p"] if bracketed else []))

    def send_bytes(self, data):
        """Raw bytes to the pane, as hex (for sequences tmux has no name for)."""
        self._tmux("send-keys", "-t", self.target, "-H", *("%02x" % b for b in data))

    # -- output -----------------------------------------------------------
    def text(self, rows=ROWS, cols=COLS):
        """The top-left rows x cols of the pane as Unicode text."""
        out = self._tmux("capture-pane", "-p", "-N", "-t", self.target)
        lines = out.split("\n")[:rows]
        lines += [""] * (rows - len(lines))
        return [(r + " " * cols)[:cols] for r in lines]

    def size(self):
        w, h = self._display("#{pane_width} #{pane_height}").split()
        return int(w), int(h)

    def screen(self):
        return [to_cp437(r) for r in self.text()]

    def row(self, n):
        return self.screen()[n - 1]

    def cell(self, r, c):
        return self.screen()[r - 1][c - 1], self.attrs()[r - 1][c - 1]

    def cursor(self):
        x, y = self._display("#{cursor_x} #{cursor_y}").split()
        return int(y) + 1, int(x) + 1

    def attrs(self):
        out = self._tmux("capture-pane", "-p", "-e", "-N", "-t", self.target)
        lines = out.split("\n")[:ROWS]
        lines += [""] * (ROWS - len(lines))
        # tmux writes each colour change once: a line that goes on in the
        # colours the one before it ended in starts without any.
        pen = _Pen()
        return [_parse_attr_line(line, pen) for line in lines]

    def shown_attrs(self):
        """attrs() as a terminal attached to the pane shows them. tmux keeps
        blanks erased at a line's end in the pen's background, and draws
        them so, but capture-pane does not give them back; a second tmux
        attached to this one draws the pane with written blanks (its
        terminal has no bce), and its capture is read instead."""
        socket = self.socket + "-view"
        env = dict(os.environ)
        env.setdefault("TERM", "xterm-256color")
        env.pop("TMUX", None)
        view = ["tmux", "-L", socket, "-f", os.devnull]
        attach = "env -u TMUX tmux -L %s attach -r -t pano" % shlex.quote(self.socket)
        subprocess.run(view + ["new-session", "-d", "-x", str(COLS), "-y", str(ROWS), attach],
                       env=env, check=True, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        try:
            subprocess.run(view + ["set", "-g", "status", "off"], env=env,
                           stdout=subprocess.PIPE, stderr=subprocess.PIPE)
            want, out, end = self.text(), None, time.time() + 5
            while time.time() < end:
                shown = subprocess.run(view + ["capture-pane", "-p", "-N"], env=env,
                                       stdout=subprocess.PIPE).stdout.decode("utf-8", "replace")
                lines = [(r + " " * COLS)[:COLS] for r in shown.split("\n")[:ROWS]]
                if lines == want:
                    out = subprocess.run(view + ["capture-pane", "-p", "-e", "-N"], env=env,
                                         stdout=subprocess.PIPE).stdout.decode("utf-8", "replace")
                    break
                time.sleep(0.05)
            if out is None:
                raise AssertionError("the attached view never showed the pane")
        finally:
            subprocess.run(view + ["kill-server"], env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        lines = out.split("\n")[:ROWS]
        lines += [""] * (ROWS - len(lines))
        pen = _Pen()
        return [_parse_attr_line(line, pen) for line in lines]

    def wait_for(self, what, timeout=5.0):
        """Waits until the screen holds `what` (str/bytes) or the predicate
        `what(screen_rows)` is true; returns the screen, raises on timeout."""
        if callable(what):
            test = what
        else:
            needle = to_cp437(what) if isinstance(what, str) else bytes(what)
            test = lambda rows: any(needle in r for r in rows)
        end = time.time() + timeout
        while True:
            rows = self.screen()
            if test(rows):
                return rows
            if time.time() > end:
                raise AssertionError("timed out waiting for %r; screen:\n%s"
                                     % (what, "\n".join(self.text())))
            time.sleep(0.03)

    def wait_stable(self, quiet=0.15, timeout=5.0):
        """Waits until the screen stops changing for `quiet` seconds."""
        end = time.time() + timeout
        last, since = None, time.time()
        while time.time() < end:
            now = self.screen()
            if now != last:
                last, since = now, time.time()
            elif time.time() - since >= quiet:
                return now
            time.sleep(0.03)
        return last

    # -- process ----------------------------------------------------------
    def alive(self):
        return self._file("status") is None

    def pid(self, timeout=5.0):
        end = time.time() + timeout
        while time.time() < end:
            pid = self._file("pid")
            if pid:
                return int(pid)
            time.sleep(0.02)
        raise AssertionError("pano did not start")

    def exit_status(self):
        """Exit status once pano ended (128+n for a signal n), else None."""
        st = self._file("status")
        return int(st) if st else None

    def tty_restored(self):
        """True when the tty settings after pano are those from before."""
        before, after = self._file("stty-before"), self._file("stty-after")
        return before is not None and before == after

    def wait_exit(self, timeout=5.0):
        end = time.time() + timeout
        while time.time() < end:
            st = self.exit_status()
            if st is not None:
                self.wait_stable(quiet=0.1, timeout=2)  # its last output shown
                return st
            time.sleep(0.03)
        raise AssertionError("pano did not exit; screen:\n%s" % "\n".join(self.text()))

    def kill(self, sig=signal.SIGTERM):
        os.kill(self.pid(), sig)

    def resize(self, width, height):
        self._tmux("resize-window", "-t", "pano:0", "-x", str(width), "-y", str(height))

    def close(self):
        pid = self._file("pid")
        self._tmux("kill-server", check=False)
        # The hangup makes pano write its recovery file into the working
        # directory on its way out: wait for that, so that a test removing
        # the directory next never races it.
        if pid and pid.strip().isdigit():
            _wait_gone(int(pid))
        try:
            os.unlink(self._conf.name)
        except OSError:
            pass
        shutil.rmtree(self._dir, ignore_errors=True)
        if self._own_cwd:
            shutil.rmtree(self._own_cwd, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


def _wait_gone(pid, timeout=5.0):
    """Waits until the process has ended (a zombie counts as ended)."""
    end = time.time() + timeout
    while time.time() < end:
        try:
            with open("/proc/%d/stat" % pid) as f:
                if f.read().rsplit(")", 1)[1].split()[0] == "Z":
                    return
        except (OSError, IndexError):
            return
        time.sleep(0.02)


# -- driving the editing loop ------------------------------------------------
def keys(p, *words):
    """Sends the words, then waits until the screen is still."""
    for w in words:
        p.send(w)
    p.wait_stable()


def moves(p, key, n):
    for _ in range(n):
        p.send_key(key)


def position(p):
    """The loop's position indicator "@ r, c" (0-based) as a 1-based cell."""
    tail = p.row(1)[74:].decode("ascii", "replace")
    r, c = tail.replace("@", "").split(",")
    return int(r) + 1, int(c) + 1


def go(p, row, col):
    """Cursor from wherever it is to (row, col) with the arrow keys. The
    screen must be still first: keys sent before may not be shown yet, and a
    position read too early would send the wrong number of moves."""
    p.wait_stable()
    r, c = position(p)
    moves(p, "Down" if row > r else "Up", abs(row - r))
    moves(p, "Right" if col > c else "Left", abs(col - c))
    p.wait_for(lambda rows: position(p) == (row, col))


def box_command(p, at, letter, *steps):
    """From the cell `at` (row, col), the F5 menu's command `letter`, steered
    by the arrow keys of `steps` ((key, times) each) and ended with Esc."""
    go(p, *at)
    p.send_key("F5")
    p.wait_for("Single line border")
    p.send(letter)
    for key, times in steps:
        moves(p, key, times)
    keys(p, "Escape")


def expect_row(screen, n, want):
    """Row n (1-based) of a screen() is want (str in Unicode or cp437 bytes),
    filled with blanks to 80 cells."""
    want = to_cp437(want) if isinstance(want, str) else want
    want = (want + b" " * 80)[:80]
    assert screen[n - 1] == want, "row %d:\n want |%s|\n got  |%s|" % (
        n, want.decode("cp437"), screen[n - 1].decode("cp437"))


GUIDE = b" F1:Help  F2:MAIN  F3:Edit  F4:Field  F5:Box  F6:Draw  F7:Setup  ESC:Exit "


def wait_guide(p):
    """Waits until row 1 shows the editing loop's guide line."""
    p.wait_for(lambda s: s[0].startswith(GUIDE))


def leave(p, timeout=5):
    """Esc and y to the exit question; pano must then end with status 0."""
    p.send("Escape")
    p.wait_for("EXIT: Are you sure?")
    p.send("y")
    assert p.wait_exit(timeout) == 0


# -- saving through the main menu ----------------------------------------------
def main_command(p, letter, prompt):
    """F2 and the main menu's command `letter`, up to its `prompt`."""
    p.send("F2")
    p.wait_for("F2:MAIN MENU")
    p.send(letter)
    p.wait_for(prompt)


def save_prompt(p):
    """F2 S: the main menu's Save, up to its name prompt."""
    main_command(p, "S", "What file to save in?")


def save_as(p, name, overwrite=False):
    """Saves under the typed name; with overwrite, answers yes to the question
    whether to replace the file that has it."""
    save_prompt(p)
    p.send(name, "Enter")
    if overwrite:
        p.wait_for("File already exists, overwrite it?")
        p.send("y")


def save_over(p, offered):
    """Saves under the name the prompt offers (`offered`), which is a file's
    already: answers yes to the overwrite question."""
    save_prompt(p)
    p.wait_for(offered)
    p.send("Enter")
    p.wait_for("File already exists, overwrite it?")
    p.send("y")


# -- files the tests work on ---------------------------------------------------
def saved(binary, work, steps, args=()):
    """The screen file of the design that steps(p) make in a fresh pano in
    work (started with args), saved as T.PN."""
    with Pano(binary, args=list(args), cwd=work) as p:
        wait_guide(p)
        steps(p)
        save_as(p, "t")
        wait_guide(p)
        leave(p)
    return read_file(work, "T.PN")


def read_file(directory, name):
    with open(os.path.join(directory, name), "rb") as f:
        return f.read()


# The exit status CTest reads as "skipped": a test that needs a tool this
# machine lacks says so and ends with it.
SKIP = 77


def skip(why):
    print("SKIPPED: " + why)
    sys.exit(SKIP)


def write_dbf(directory, script):
    """Runs `script`, python code that writes .DBF files with python3-dbf, in
    `directory`. python3-dbf is a Debian package: the system interpreter has
    it even when another python3 runs the tests. Without it the test skips."""
    pythons = [p for p in ("/usr/bin/python3", sys.executable)
               if subprocess.run([p, "-c", "import dbf"], stdout=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL).returncode == 0]
    if not pythons:
        skip("python3-dbf is not installed (apt-get install python3-dbf)")
    r = subprocess.run([pythons[0], "-c", script], cwd=directory,
                       stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if r.returncode != 0:
        raise RuntimeError("the dBASE writer failed: " + r.stderr.decode(errors="replace"))


# -- reading colours back ------------------------------------------------------
_SGR_RE = re.compile(r"\x1b\[([0-9;:]*)m")


class _Pen:
    def __init__(self):
        self.reset()

    def reset(self):
        self.fg, self.bg = None, None  # None is the terminal's default
        self.bold = self.blink = self.reverse = False

    def apply(self, params):
        ps = [int(p) if p else 0 for p in re.split(r"[;:]", params)] if params else [0]
        i = 0
        while i < len(ps):
            p = ps[i]
            if p == 0:
                self.reset()
            elif p == 1:
                self.bold = True
            elif p == 22:
                self.bold = False
            elif p == 5:
                self.blink = True
            elif p == 25:
                self.blink = False
            elif p == 7:
                self.reverse = True
            elif p == 27:
                self.reverse = False
            elif 30 <= p <= 37:
                self.fg = p - 30
            elif 90 <= p <= 97:
                self.fg = p - 90 + 8
            elif p == 39:
                self.fg = None
            elif 40 <= p <= 47:
                self.bg = p - 40
            elif 100 <= p <= 107:
                self.bg = p - 100 + 8
            elif p == 49:
                self.bg = None
            elif p in (38, 48) and i + 2 < len(ps) and ps[i + 1] == 5:
                if p == 38:
                    self.fg = ps[i + 2]
                else:
                    self.bg = ps[i + 2]
                i += 2
            i += 1

    def pc_attr(self):
        fg = _pc_colour(self.fg, 7)
        bg = _pc_colour(self.bg, 0)
        if self.bold:
            fg |= 8
        if self.reverse:
            fg, bg = bg, fg
        return (fg & 0x0F) | ((bg & 0x07) << 4) | (0x80 if self.blink else 0)


def _pc_colour(index, default):
    if index is None:
        return default
    if index == 130:  # the CGA brown
        return 6
    if index < 16:
        return _ANSI_TO_PC[index & 7] | (index & 8)
    return default


def _parse_attr_line(line, pen):
    attrs, pos = [], 0
    while pos < len(line) and len(attrs) < COLS:
        m = _SGR_RE.match(line, pos)
        if m:
            pen.apply(m.group(1))
            pos = m.end()
            continue
        if line[pos] == "\x1b":  # some other sequence: skip it
            m2 = re.compile(r"\x1b\[[0-9;?]*[A-Za-z]").match(line, pos)
            pos = m2.end() if m2 else pos + 1
            continue
        attrs.append(pen.pc_attr())
        pos += 1
    # Cells past the end of what tmux gives back are blank in default colours.
    rest = _Pen()
    while len(attrs) < COLS:
        attrs.append(rest.pc_attr())
    return attrs
