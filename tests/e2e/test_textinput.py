"""End to end in a real terminal: every character the terminal sends as text
types itself (the 255 glyphs of code page 437 as UTF-8, in the design and in
line editors), never a command; a character outside the code page is
refused with a word on the top line; a paste lands as a block, exactly as
the ASCII import places the same text; a recording of typed box characters
and a paste replays to the same screen file; an import says how many
characters became "?".

Usage: python3 test_textinput.py <path-to-pano>
"""

import os
import shutil
import subprocess
import sys
import tempfile

from panotest import (CP437, GUIDE, Pano, go, leave, read_file, same_bytes, save_as,
                      save_prompt, to_cp437, wait_guide)

BINARY = None
CONVERT = None

# The 255 glyphs of the codes 0x01..0xFF; the last is the no-break space,
# whose byte the layers reserve: it lands as a blank, as a look-alike.
ALL = "".join(CP437[c] for c in range(1, 256))
LANDED = bytes(range(1, 255)) + b" "

BOX = ["\u250c" + "\u2500" * 20 + "\u2510"] + \
      ["\u2502 Gr\u00f6\u00dfe: a\u00f1o \u2554\u2550\u2557     \u2502",
       "\u2502 \u2190 \u266a \u25cb \u25d8 \u2302 \u00e1\u00ed\u00fa \u255d\u2514\u2534  \u2502"] + \
      ["\u2502" + " " * 20 + "\u2502"] * 6 + ["\u2514" + "\u2500" * 20 + "\u2518"]
assert len(BOX) == 10 and all(len(line) == 22 for line in BOX)


def convert(*args, cwd):
    return subprocess.run([CONVERT, *args], cwd=cwd, capture_output=True, timeout=30)


def work_dir():
    return tempfile.mkdtemp(prefix="panotext")


def wait_row(p, row, want, col=1):
    p.wait_for(lambda rows: rows[row - 1][col - 1:col - 1 + len(want)] == want)


def guide_shown(rows):
    return rows[0].startswith(GUIDE)


def write_text(directory, name, text):
    with open(os.path.join(directory, name), "w", encoding="utf-8", newline="") as f:
        f.write(text)


def expect_same(a, b):
    diff = same_bytes(a, b)
    assert diff is None, "%s and %s %s" % (a, b, diff)


def every_glyph_typed():
    """The 255 glyphs typed in one go: each lands as its byte, nothing runs;
    the saved design is the ASCII import of the same text, byte for byte."""
    work = work_dir()
    with Pano(BINARY, cwd=work) as p:
        wait_guide(p)
        p.send(ALL)
        wait_row(p, 5, LANDED[240:])
        rows = p.screen()
        assert b"".join(rows[1:4]) + rows[4][:15] == LANDED, rows[1:5]
        assert rows[4][15:] == b" " * 65 and guide_shown(rows), rows
        assert p.alive()
        save_as(p, "t")
        p.wait_for(guide_shown)
        leave(p)
    write_text(work, "glyphs.txt", "\n".join(ALL[i:i + 80] for i in range(0, 255, 80)) + "\n")
    r = convert("glyphs.txt", "G.PN", cwd=work)
    assert r.returncode == 0 and r.stderr == b"", r
    expect_same(os.path.join(work, "T.PN"), os.path.join(work, "G.PN"))
    shutil.rmtree(work, ignore_errors=True)


def line_editors_type_text():
    """The glyphs of the line editor's own keys (Enter, Backspace, Esc, the
    arrows, Ins, Del) typed into the save prompt, a paste's first line into
    it; é and ß into the NEW FIELD form's picture (its name takes only a
    name's characters: they are refused there)."""
    work = work_dir()
    keys = "\u266a\u25d8\u2190\u2550\u2566\u255a\u2568\u2565\u2559\u25d9\u263a"
    with Pano(BINARY, cwd=work) as p:
        wait_guide(p)
        save_prompt(p)
        p.send("A" + keys + "B")
        p.wait_for(b"A" + to_cp437(keys) + b"B")
        assert p.alive()
        p.send("Escape")
        p.wait_for(guide_shown)

        # A paste into the prompt types its first line only (shown as typed;
        # the DOS name it is becomes PASTED.PN when the prompt ends).
        p.send("F2")
        p.wait_for("F2:MAIN MENU")
        p.send("S")
        p.wait_for("What file to save in?")
        p.paste("pasted\nsecond line")
        p.wait_for(lambda rows: b"What file to save in?" in rows[0] and b"pasted" in rows[0]
                   and b"second" not in rows[0].lower())
        p.send("Enter")
        p.wait_for(guide_shown)
        assert p.screen()[1] == b" " * 80, "nothing of the paste on the design"

        p.send("F4")
        p.wait_for("New field")
        p.send("N")
        p.wait_for("NEW FIELD")
        p.send("caf\u00e9\u00df")
        wait_row(p, 7, b"CAF       ", col=13)
        p.send("Enter", "c", "5", "Enter", "Enter", "Enter")
        p.send("caf\u00e9\u00df")
        wait_row(p, 14, b"CAF\x82\xe1     ", col=6)
        p.send("Escape")
        p.wait_for(guide_shown)
        assert p.screen()[1] == b" " * 80
        leave(p)
    assert os.listdir(work) == ["PASTED.PN"], os.listdir(work)
    shutil.rmtree(work, ignore_errors=True)


def pastes_land():
    """The texts that used to run commands, pasted bracketed (a block) and
    unbracketed (typed): they land, and pano goes on running."""
    work = work_dir()
    with Pano(BINARY, cwd=work) as p:
        wait_guide(p)
        p.paste("see \u2190yes")
        wait_row(p, 2, b"see \x1byes ")
        go(p, 3, 5)
        p.paste("\n".join(BOX[:3]) + "\n")
        for i, line in enumerate(BOX[:3]):
            wait_row(p, 3 + i, to_cp437(line), col=5)
        p.wait_for(lambda rows: p.cursor() == (6, 5))
        go(p, 10, 1)
        p.paste("see \u2190yes \u00e1\u00ed\u00fa\u2557\u2510\u266a\u25cb\u25d8\u2302", bracketed=False)
        wait_row(p, 10, b"see \x1byes \xa0\xa1\xa3\xbb\xbf\x0d\x09\x08\x7f ")
        p.paste("x\ny", bracketed=False)  # its line end is typed: Enter
        wait_row(p, 11, b"y ")
        rows = p.screen()
        assert rows[9][:20] == b"see \x1byes \xa0\xa1\xa3\xbb\xbf\x0d\x09\x08\x7fx ", rows[9]
        assert guide_shown(rows) and p.alive()
        p.send("M-u")
        wait_row(p, 11, b" ")
        p.send("M-u")
        wait_row(p, 10, b" " * 20)
        p.send("M-u")
        p.wait_for("Undo: paste")
        wait_row(p, 3, b" " * 30, col=5)
        wait_row(p, 2, b"see \x1byes ")
        leave(p)
    # Only the exit's keep of the unsaved design is written.
    assert os.listdir(work) == ["PANOSAVE.PN"], os.listdir(work)
    shutil.rmtree(work, ignore_errors=True)


def pasted_box_is_the_import():
    """A 10-row box drawing pasted at the top left is the ASCII import of the
    same text, byte for byte; a paste past row 25 keeps its first rows."""
    work = work_dir()
    write_text(work, "box.txt", "\n".join(BOX) + "\n")
    with Pano(BINARY, cwd=work) as p:
        wait_guide(p)
        p.paste("\n".join(BOX) + "\n")
        wait_row(p, 11, to_cp437(BOX[9]))
        save_as(p, "t")
        p.wait_for(guide_shown)
        go(p, 20, 60)
        p.paste("\n".join(BOX))
        wait_row(p, 25, to_cp437(BOX[5])[:21], col=60)
        assert p.screen()[19][59:] == to_cp437(BOX[0])[:21]
        leave(p)
    r = convert("box.txt", "B.PN", cwd=work)
    assert r.returncode == 0, r
    expect_same(os.path.join(work, "T.PN"), os.path.join(work, "B.PN"))
    shutil.rmtree(work, ignore_errors=True)


def recording_replays():
    """Box characters typed (their codes are F1, PgUp, Right) and a paste,
    recorded and replayed: the same screen file."""
    tmp = work_dir()
    one, two = os.path.join(tmp, "one"), os.path.join(tmp, "two")
    os.mkdir(one)
    os.mkdir(two)
    with Pano(BINARY, args=["TO", "t.mov"], cwd=one) as p:
        wait_guide(p)
        p.send("\u2554\u2550\u2557\u2190\u2192", "Enter")
        wait_row(p, 2, b"\xc9\xcd\xbb\x1b\x1a ")
        p.paste("\n".join(BOX[:4]))
        wait_row(p, 6, to_cp437(BOX[3]))
        save_as(p, "t")
        p.wait_for(guide_shown)
        leave(p)
    movie = read_file(one, "t.mov")
    assert movie.startswith(b"~C~\xc9~C~\xcd~C~\xbb~C~\x1b~C~\x1a\r~P"), movie[:40]
    shutil.copy(os.path.join(one, "t.mov"), two)
    with Pano(BINARY, args=["FROM", "t.mov"], cwd=two) as p:
        assert p.wait_exit(20) == 0
    expect_same(os.path.join(two, "T.PN"), os.path.join(one, "T.PN"))
    shutil.rmtree(tmp, ignore_errors=True)


def foreign_character_refused():
    """A character outside code page 437 is not typed: the top line says so
    for a moment, and the next key is acted on at once."""
    work = work_dir()
    with Pano(BINARY, cwd=work) as p:
        wait_guide(p)
        p.send("a\u20ac")
        p.wait_for("Not in code page 437: U+20AC")
        p.send("b")
        wait_row(p, 2, b"ab ")
        p.wait_for(guide_shown)
        leave(p)
    shutil.rmtree(work, ignore_errors=True)


def import_note():
    """An import of UTF-8 with three characters outside the code page: they
    become "?", look-alikes their plain form, and a note gives the count,
    in pano and from pano-convert."""
    work = work_dir()
    write_text(work, "IN.TXT", "Stra\u00dfe \u20ac\u20ac \u201cq\u201d \u4e2d \u2026\r\n")
    placed = b'Stra\xe1e ?? "q" ? ...'
    with Pano(BINARY, cwd=work) as p:
        wait_guide(p)
        p.send("F2")
        p.wait_for("F2:MAIN MENU")
        p.send("A")
        p.wait_for("Name of ASCII import file?")
        p.send("IN.TXT", "Enter")
        p.wait_for("3 characters not in code page 437 became ?")
        wait_row(p, 2, placed + b" ")
        p.wait_for(guide_shown)
        leave(p)
    r = convert("IN.TXT", "IN.PN", cwd=work)
    assert r.returncode == 0, r
    assert r.stderr == b"pano-convert: IN.TXT: 3 characters not in code page 437 became ?\n", r.stderr
    r = convert("-t", "utf8", "IN.PN", "-", cwd=work)
    # Line 2 is row 2, the imported text's first line (the top line is blank).
    assert r.stdout.split(b"\n")[1] == 'Stra\u00dfe ?? "q" ? ...'.encode(), r.stdout
    shutil.rmtree(work, ignore_errors=True)


def main(binary):
    global BINARY, CONVERT
    BINARY = binary
    CONVERT = os.path.abspath(os.environ.get("PANO_CONVERT") or os.path.join(os.path.dirname(binary), "pano-convert"))
    every_glyph_typed()
    line_editors_type_text()
    pastes_land()
    pasted_box_is_the_import()
    recording_replays()
    foreign_character_refused()
    import_note()
    print("ok")


if __name__ == "__main__":
    main(sys.argv[1])
