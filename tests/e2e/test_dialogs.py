"""The colour dialog and the special-character list in a real terminal: F2 C
opens the colour dialog on the right with its markers on the screen's colour,
the arrows and B move them, Enter gives the painted text the chosen colour;
F6 X opens the special-character grid, the arrows pick a character for the
draw mode, and the next opening starts on that character."""

import sys
import tempfile

from panotest import Pano

GUIDE = " F1:Help  F2:MAIN  F3:Edit"
COL = 49  # the colour dialog on the right side
FOREGROUND = [b" HI WHITE   ", b" WHITE      ", b" HI YELLOW  ", b" YELLOW     ",
              b" HI MAGENTA ", b" MAGENTA    ", b" HI RED     ", b" RED        ",
              b" HI CYAN    ", b" CYAN       ", b" HI GREEN   ", b" GREEN      ",
              b" HI BLUE    ", b" BLUE       ", b" HI BLACK   ", b" BLACK      "]
BACKGROUND = [b" WHITE      ", b" YELLOW     ", b" MAGENTA    ", b" RED        ",
              b" CYAN       ", b" GREEN      ", b" BLUE       ", b" BLACK      "]


def color_window(fg_row, bg_row, blink=b"BLINK OFF"):
    """Rows 1..25, columns 49..80 of the dialog, built from its layout."""
    rows = {1: bytearray(b"\xd5" + b"\xcd" * 8 + b" SCREEN COLOR " + b"\xcd" * 8 + b"\xb8"),
            25: bytearray(b"\xc0" + b"\xc4" * 30 + b"\xd9")}
    for r in range(2, 25):
        rows[r] = bytearray(b"\xb3" + b" " * 30 + b"\xb3")

    def put(row, col, text):
        rows[row][col - COL:col - COL + len(text)] = text
    put(3, COL + 3, b" COLOR SELECTION EXAMPLE  ")
    put(5, COL + 4, b"Foreground")
    put(5, COL + 19, b"Background")
    for i, name in enumerate(FOREGROUND):
        put(7 + i, COL + 3, name)
    for i, name in enumerate(BACKGROUND):
        put(7 + i, COL + 18, name)
    put(fg_row, COL + 2, b"\x10")
    put(bg_row, COL + 17, b"\x10")
    put(21, COL + 20, blink)
    put(24, COL + 2, b"(B toggles BLINK on/off)")
    return rows


def check_color_window(screen, want, what):
    for r in range(1, 26):
        got = screen[r - 1][COL - 1:]
        assert got == bytes(want[r]), "%s: row %d\n want %r\n got  %r" % (what, r, bytes(want[r]), got)


def color_dialog(p):
    p.send("HELLO")
    before = p.wait_for("HELLO")
    p.send_key("F2")
    p.wait_for("F2:MAIN MENU")
    p.send("c")
    screen = p.wait_for("COLOR SELECTION EXAMPLE")
    # The screen starts white on black: WHITE and BLACK are marked.
    check_color_window(screen, color_window(8, 14), "opened")
    assert [row[:COL - 1] for row in screen[1:]] == [row[:COL - 1] for row in before[1:]], \
        "the dialog drew left of its window"
    p.send("Right", "Up")
    p.wait_for(lambda rows: rows[12][COL + 16] == 0x10)
    p.send("b")
    screen = p.wait_for("BLINK ON ")
    check_color_window(screen, color_window(8, 13, b"BLINK ON "), "background BLUE, blink on")
    p.send("b")
    p.wait_for("BLINK OFF")
    assert p.cell(3, COL + 4) == (ord("C"), 0x17), "sample not white on blue"
    p.send("Enter")
    p.wait_for(lambda rows: b"SCREEN COLOR" not in rows[0])
    assert p.wait_for(lambda rows: p.cell(2, 1) == (ord("H"), 0x17), 5)


def code_of(entry):
    """Entry index of the special-character list to its character: codes 1 to
    254 without 0x0A and 0x20."""
    codes = [c for c in range(1, 255) if c not in (0x0A, 0x20)]
    return codes[entry]


def grid_row(first):
    return b"\xb3" + b"".join(b" " + bytes([code_of(e)]) + b"  " for e in range(first, first + 12)) + b"\xb3"


def special_list(p):
    p.send_key("F6")
    p.wait_for("F6:DRAW")
    p.send("x")
    screen = p.wait_for("SPECIAL CHARACTER")
    assert screen[0][29:79] == b"\xd5" + b"\xcd" * 14 + b" SPECIAL CHARACTER " + b"\xcd" * 15 + b"\xb8"
    assert screen[1][29:79] == grid_row(0), "first grid row %r" % screen[1][29:79]
    assert screen[21][29:79] == grid_row(240), "last grid row %r" % screen[21][29:79]
    assert screen[22][29:79] == b"\xc0" + b"\xc4" * 48 + b"\xd9"
    # Two grid rows down and one entry right: entry 25, the character 0x1B.
    p.send("Down", "Down", "Right", "Enter")
    p.wait_for(lambda rows: rows[0].startswith(b"SPECIAL CHAR(\x1b)"))
    p.send_key("F6")
    p.wait_for("F6:DRAW")
    p.send("x")
    p.wait_for("SPECIAL CHARACTER")
    attrs = p.attrs()
    chosen, other = attrs[3][35], attrs[3][39]  # entries 25 and 26, their characters
    assert chosen != other, "the list did not open on the character chosen last"
    assert attrs[1][31] == other, "entry 0 still highlighted"
    p.send("Escape")
    p.wait_for(lambda rows: b"SPECIAL CHARACTER" not in rows[0])


def main(binary):
    with tempfile.TemporaryDirectory() as tmp, Pano(binary, cwd=tmp) as p:
        p.wait_for(GUIDE)
        color_dialog(p)
        special_list(p)
    print("ok")


if __name__ == "__main__":
    main(sys.argv[1])
