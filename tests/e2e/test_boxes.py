"""End to end in a real terminal: draws a single-line rectangle with the
arrow keys and joins its corners with A, creates a double-line box with F5 D
and the arrows, moves it with F5 M, and checks the screen cell by cell.

Usage: python3 test_boxes.py <path-to-pano>
"""

import sys

from panotest import Pano

# The box-drawing glyphs this test expects, read back from the terminal's
# Unicode into code page 437 here, so the check does not rest on the
# harness's own table.
GLYPHS = {
    "\u2500": 0xC4, "\u2502": 0xB3, "\u250c": 0xDA, "\u2510": 0xBF,
    "\u2514": 0xC0, "\u2518": 0xD9, "\u2550": 0xCD, "\u2551": 0xBA,
    "\u2554": 0xC9, "\u2557": 0xBB, "\u255a": 0xC8, "\u255d": 0xBC,
}


def cp437_rows(p):
    rows = []
    for line in p.text():
        out = bytearray()
        for ch in line:
            if ch in GLYPHS:
                out.append(GLYPHS[ch])
            elif " " <= ch <= "~":
                out.append(ord(ch))
            else:
                out.append(0x3F)  # a glyph this test does not expect
        rows.append(bytes(out))
    return rows


def blank_screen():
    return [bytearray(b" " * 80) for _ in range(25)]


def put(screen, row, col, data):
    screen[row - 1][col - 1:col - 1 + len(data)] = data


def frame(screen, row, col, height, width, tl, tr, bl, br, h, v):
    put(screen, row, col, bytes([tl]) + bytes([h]) * (width - 2) + bytes([tr]))
    for r in range(row + 1, row + height - 1):
        put(screen, r, col, bytes([v]))
        put(screen, r, col + width - 1, bytes([v]))
    put(screen, row + height - 1, col, bytes([bl]) + bytes([h]) * (width - 2) + bytes([br]))


def diff(want, got, first=2):
    lines = []
    for r in range(first, 26):
        w, g = bytes(want[r - 1]), got[r - 1]
        if w != g:
            cols = [c + 1 for c in range(80) if w[c] != g[c]]
            lines.append("row %d, columns %s:\n  want %r\n  got  %r" % (r, cols, w, g))
    return "\n".join(lines)


def press(p, key, times=1):
    for _ in range(times):
        p.send_key(key)


def main(binary):
    failures = []
    with Pano(binary) as p:
        p.wait_for("@ 1, 0")
        # The rectangle: single lines from row 5, column 10.
        press(p, "Down", 3)
        press(p, "Right", 9)
        p.wait_for("@ 4, 9")
        p.send_key("F6")
        p.wait_for("CONVERT DRAW KEYS TO")
        p.send("S")
        p.wait_for("SINGLE LINES: ")
        press(p, "Right", 6)
        press(p, "Down", 3)
        press(p, "Left", 6)
        press(p, "Up", 3)
        p.wait_for("@ 4, 9")
        p.send_key("Escape")
        p.wait_for(" F1:Help ")
        # Before joining, the turns hold the line of the stroke that left them.
        rows = cp437_rows(p)
        if rows[4][9] != 0xC4 or rows[4][15] != 0xB3 or rows[7][9] != 0xB3:
            failures.append("before joining: %r / %r" % (rows[4], rows[7]))
        p.send_key("F6")
        p.wait_for("CONVERT DRAW KEYS TO")
        p.send("A")
        p.wait_for(lambda s: s[4][9] == 0xDA and s[1][30] == 0x20)

        # The double box: from row 12, column 30, four rows by ten columns.
        press(p, "Down", 7)
        press(p, "Right", 20)
        p.wait_for("@11,29")
        p.send_key("F5")
        p.wait_for("CREATE BOX")
        p.send("D")
        p.wait_for("Use arrow keys to change box dimensions")
        press(p, "Down", 3)
        press(p, "Right", 9)
        p.send_key("Escape")
        p.wait_for(" F1:Help ")
        # Move it two rows down and five columns right.
        p.send_key("F5")
        p.wait_for("CREATE BOX")
        p.send("M")
        p.wait_for("MOVE KEYS: ")
        press(p, "Down", 2)
        press(p, "Right", 5)
        p.send_key("Escape")
        p.wait_for("@13,34")
        p.wait_stable()

        want = blank_screen()
        frame(want, 5, 10, 4, 7, 0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3)
        frame(want, 14, 35, 4, 10, 0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA)
        got = cp437_rows(p)
        d = diff(want, got)
        if d:
            failures.append("screen:\n" + d)
        if not got[0].startswith(b" F1:Help  F2:MAIN  F3:Edit  F4:Field  F5:Box  F6:Draw"):
            failures.append("top line: %r" % got[0])
        if p.cursor() != (14, 35):
            failures.append("cursor %r, want (14, 35)" % (p.cursor(),))
        attrs = p.attrs()
        for (r, c, a) in [(14, 35, 0x0F), (15, 40, 0x0F), (17, 44, 0x0F), (5, 10, 0x07)]:
            if attrs[r - 1][c - 1] != a:
                failures.append("attribute at %d,%d: %02X, want %02X"
                                % (r, c, attrs[r - 1][c - 1], a))
    if failures:
        print("\n".join(failures))
        print("0 passed, 1 failed")
        return 1
    print("1 passed, 0 failed")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
