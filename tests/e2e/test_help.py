"""The general help in a real terminal: F1 and Alt-H open it over the painted
screen, its rows are drawn as laid out, and any key (a function key included)
closes it and leaves the screen and the cursor exactly as they were."""

import sys
import tempfile

from panotest import Pano, to_cp437

WIDTH = 74


def framed(text):
    return b"\xb3" + to_cp437(text).ljust(WIDTH - 2) + b"\xb3"


def top_border():
    title = b" F1:Help "
    pad = WIDTH - 7 - 4
    left, right = pad // 2, pad - pad // 2
    return b"\xd5" + b"\xcd" * left + title + b"\xcd" * right + b"\xb8"


HELP_LINES = [
    b"            Database Panel Layout Studio      General Help",
    b"",
    b"  All Screen commands are grouped in menus. The menus pop down when",
    b"  you type one of the F keys listed on the top line of the screen.",
    b"  You can then select a command with the appropriate letter or the",
    b"  arrow keys.",
    b"",
    b"  Cursor Movement:                  Up   Down  Left  Right",
    b"    one character position          \x18     \x19     \x1b     \x1a    ",
    b'    to next/previous "word"                    ^\x1b    ^\x1a    ',
    b"    to edge of screen              PgUp  PgDn  ^Home ^End  ",
    b"    corner of screen             Home(top left) End(bottom right)",
    b"",
    b"  Insert:    insert space at cursor, shift line to the right",
    b"  Delete:    delete character at cursor, shift line to the left",
    b"  Backspace: erase character at cursor and move one space to the left",
    b"  Alt-U  undo   Alt-R  redo   Alt-T  try the form",
    b"  Alt-M  main   Alt-E  edit   Alt-F  field  Alt-B  box    Alt-D  draw",
    b"  Alt-S  setup  Alt-H  help   F8     movies: record, play, pause",
    b"  The Alt keys of the menus ask for a command letter on the top line",
    b"  Alt-I/O  insert/delete row  Alt-K/L  column  Alt-1..Alt-0  F1..F10",
]


def expected_window():
    rows = [top_border()]
    rows += [b"\xb3" + line.ljust(WIDTH - 2) + b"\xb3" for line in HELP_LINES]
    rows += [framed("")] * (21 - len(HELP_LINES))              # up to row 22
    b"  Alt-I/O  insert/delete row  Alt-K/L  column  Alt-1..Alt-0  F1..F10",
    rows.append(b"\xc3" + b"\xc4" * (WIDTH - 2) + b"\xb4")     # row 23
    rows.append(framed(" Any key to continue"))                # row 24
    rows.append(b"\xc0" + b"\xc4" * (WIDTH - 2) + b"\xd9")     # row 25
    return rows


def visible_attrs(screen, attrs):
    """Attributes as they can be seen: a blank shows only its background, so
    the terminal writer may leave its foreground as it likes."""
    return [[a if ch not in (0x20, 0x00, 0xFF) else a & 0x70
             for ch, a in zip(row, arow)] for row, arow in zip(screen, attrs)]


def check_help(p, before, before_attrs, before_cursor, open_key, close_key):
    p.send(open_key)
    want = expected_window()
    # The window may reach the pane in more than one write: wait for all of it
    # (its last rows included) before comparing.
    p.wait_for("General Help")
    try:
        screen = p.wait_for(lambda rows: [row[:WIDTH] for row in rows] == want, 2)
    except AssertionError:
        screen = p.screen()
    for r in range(25):
        got = screen[r][:WIDTH]
        assert got == want[r], "%s: help row %d\n want %r\n got  %r" % (open_key, r + 1, want[r], got)
        # Columns 75..80 are not part of the window and keep what was there.
        assert screen[r][WIDTH:] == before[r][WIDTH:], "%s: row %d right of window" % (open_key, r + 1)
    p.send(close_key)
    after = p.wait_for(lambda rows: rows == before, 5)
    assert after == before
    assert visible_attrs(after, p.attrs()) == visible_attrs(before, before_attrs), \
        "%s: colours not restored" % open_key
    assert p.cursor() == before_cursor, "%s: cursor %r, want %r" % (open_key, p.cursor(), before_cursor)


def main(binary):
    with tempfile.TemporaryDirectory() as tmp, Pano(binary, cwd=tmp) as p:
        p.wait_for(" F1:Help  F2:MAIN")
        # Something painted under the window, and the cursor away from home.
        p.send("Down", "Down", "PANEL TEXT UNDER THE HELP", "Enter", "Down", "Right", "Right")
        p.wait_for("@ 5, 2")
        before = p.wait_stable()
        before_attrs, before_cursor = p.attrs(), p.cursor()
        assert before_cursor == (6, 3), before_cursor

        check_help(p, before, before_attrs, before_cursor, "F1", "x")
        check_help(p, before, before_attrs, before_cursor, "M-h", "F2")
        check_help(p, before, before_attrs, before_cursor, "F1", "Escape")
        check_help(p, before, before_attrs, before_cursor, "M-1", "x")

        # The closing keys were swallowed: nothing was typed, no menu opened.
        p.send("Z")
        p.wait_for("@ 5, 3")
        assert p.row(6)[2:3] == b"Z", p.row(6)
        assert b"F2:MAIN MENU" not in b"".join(p.screen())
    print("ok")


if __name__ == "__main__":
    main(sys.argv[1])
