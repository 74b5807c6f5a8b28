"""End to end: F3 moves an area of text with the field and the box lying on
it, Alt-E copies a word, F3 deletes another; the screen is checked row by
row, the field colour included."""

import sys
import tempfile

from panotest import Pano, expect_row, go, keys, moves, position


def area(p, opener, letter, right, down):
    """Opens the area command, marks right x down cells from the cursor."""
    keys(p, opener)
    keys(p, letter)
    p.wait_for("Use arrow keys to change box dimensions")
    moves(p, "Right", right)
    moves(p, "Down", down)
    keys(p, "Escape")


def main(binary):
    with tempfile.TemporaryDirectory() as tmp:
        run(binary, tmp)
    return 0


def run(binary, tmp):
    with Pano(binary, cwd=tmp) as p:
        p.wait_for("ESC:Exit")
        p.send("Right")
        p.wait_for("@ 1, 1")
        go(p, 4, 3)
        keys(p, "Name:")
        go(p, 4, 9)
        keys(p, "F4", "N")
        p.wait_for("NEW FIELD")
        keys(p, "nm", "Enter", "c", "6", "C-w")
        p.wait_for(lambda rows: b"NEW FIELD" not in b"".join(rows))
        go(p, 6, 3)
        keys(p, "total")
        go(p, 5, 20)
        keys(p, "F5", "S")
        moves(p, "Right", 6)
        moves(p, "Down", 2)
        keys(p, "Escape")

        # Rows 3..7, columns 2..30, ten rows down.
        go(p, 3, 2)
        area(p, "F3", "M", 28, 4)
        p.wait_for("MOVE KEYS")
        moves(p, "Down", 10)
        p.wait_stable()
        carried = p.cell(14, 9)
        keys(p, "Escape")
        assert position(p) == (13, 2), position(p)

        # "total" copied back up; "Name:" deleted at its new place.
        go(p, 16, 3)
        area(p, "M-e", "c", 4, 0)
        p.wait_for("MOVE KEYS")
        moves(p, "Up", 10)
        keys(p, "Escape")
        go(p, 14, 3)
        area(p, "F3", "D", 4, 0)
        screen = p.wait_stable()

        for r in list(range(2, 6)) + list(range(7, 14)) + list(range(18, 26)):
            expect_row(screen, r, "")
        expect_row(screen, 6, "  total")
        expect_row(screen, 14, "        NM")
        expect_row(screen, 15, " " * 19 + "\u250c" + "\u2500" * 5 + "\u2510")
        expect_row(screen, 16, "  total" + " " * 12 + "\u2502" + " " * 5 + "\u2502")
        expect_row(screen, 17, " " * 19 + "\u2514" + "\u2500" * 5 + "\u2518")
        attrs = p.attrs()
        for c in range(9, 11):
            assert attrs[13][c - 1] == 0x70, (c, hex(attrs[13][c - 1]))
        for c in range(11, 15):
            assert attrs[13][c - 1] & 0x7F == 0x70, (c, hex(attrs[13][c - 1]))
        assert attrs[13][15 - 1] == 0x07, hex(attrs[13][14])
        # While the area moved, the field blinked in bright white.
        assert carried == (ord("N"), 0x8F), carried

        keys(p, "Escape")
        p.wait_for("Are you sure")
        p.send("y")
        assert p.wait_exit(10) == 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
