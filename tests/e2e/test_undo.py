"""End to end in a real terminal: a Load over an unsaved design is undone
with Alt-U (the file and the name stay as they are), redone with Alt-R and
undone again, and the design saved over the loaded file byte for byte; a box
move is undone, redone and undone with Alt-Backspace, with the notes on the
top line and the cursor back where the move started.

Usage: python3 test_undo.py <path-to-pano>
"""

import os
import shutil
import sys
import tempfile

from panotest import Pano, box_command, expect_row, go, keys, position, same_bytes

FIXTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'fixtures', 'pn')


def wait_top(p, text):
    want = text.encode('ascii')
    p.wait_for(lambda rows: rows[0][:74].rstrip(b' ') == want)


def quit(p):
    p.send("Escape")
    p.wait_for("EXIT: Are you sure?")
    p.send("Y")
    assert p.wait_exit(5) == 0


def wait_pos(p, row, col):
    p.wait_for(lambda rows: position(p) == (row, col))


def unsaved_file():
    """The design holding only "unsaved work" on display row 3, column 3: the
    empty design's file with that screen row allocated."""
    empty = bytearray(open(os.path.join(FIXTURES, 'zapped.pn'), 'rb').read())
    row_item = 2 + 2 + (13 + 25) + 13 + 2  # screenPlane, row 2 (0-based)
    assert empty[row_item] == 0xFF
    row = b'  unsaved work'.ljust(80)
    return bytes(empty[:row_item]) + row + bytes(empty[row_item + 1:])


def load_undone(binary):
    work = tempfile.mkdtemp(prefix='panoundo')
    sample = os.path.join(FIXTURES, 'sample.pn')
    shutil.copy(sample, os.path.join(work, 'FORM.PN'))
    with Pano(binary, cwd=work) as p:
        p.wait_for("F1:Help")
        go(p, 3, 3)
        p.send("unsaved work")
        wait_pos(p, 3, 15)
        mine = p.wait_for(lambda rows: rows[2][2:14] == b'unsaved work')[1:]
        p.send_key("F2")
        p.wait_for("MAIN MENU")
        p.send("L")
        p.wait_for(".PN files in directory")
        p.send("Enter")
        # The sample's text, box, the text in the box and its field, all drawn.
        loaded = p.wait_for(lambda rows: rows[2][4:9] == b'HELLO' and rows[8][10] == 0xC9
                            and rows[9][11:13] == b'HI' and rows[5][30:34] == b'NAME')[1:]

        p.send("M-u")
        wait_top(p, "Undo: Load FORM.PN")
        p.wait_for(lambda rows: rows[1:] == mine)
        wait_pos(p, 3, 15)  # where the Load was chosen
        p.send("M-r")
        wait_top(p, "Redo: Load FORM.PN")
        p.wait_for(lambda rows: rows[1:] == loaded)
        p.send("M-u")
        wait_top(p, "Undo: Load FORM.PN")
        p.wait_for(lambda rows: rows[1:] == mine)
        # The next key puts the key guide back and is acted on at once.
        p.send("Right")
        p.wait_for("F1:Help")
        wait_pos(p, 3, 16)
        assert same_bytes(os.path.join(work, 'FORM.PN'), sample) is None

        # The name is still the loaded file's: Save offers it.
        p.send_key("F2")
        p.wait_for("MAIN MENU")
        p.send("S")
        p.wait_for("FORM.PN")
        p.send("Enter")
        p.wait_for("File already exists, overwrite it?")
        keys(p, "Y")
        p.wait_for("F1:Help")
        quit(p)
    diff = same_bytes(os.path.join(work, 'FORM.PN'), unsaved_file())
    assert diff is None, 'FORM.PN: ' + diff
    diff = same_bytes(os.path.join(work, 'FORM.BAK'), sample)
    assert diff is None, 'FORM.BAK: ' + diff
    shutil.rmtree(work, ignore_errors=True)


def box_rows(row, col, height, width):
    """Display rows of a double-line box drawn at (row, col), 1-based."""
    rows = {}
    for r in range(row, row + height):
        line = bytearray(b' ' * 80)
        if r in (row, row + height - 1):
            line[col - 1:col - 1 + width] = b'\xcd' * width
            line[col - 1] = 0xC9 if r == row else 0xC8
            line[col + width - 2] = 0xBB if r == row else 0xBC
        else:
            line[col - 1] = line[col + width - 2] = 0xBA
        rows[r] = bytes(line)
    return rows


def expect_box(p, row, col, height, width):
    want = box_rows(row, col, height, width)

    def shows(rows):
        return all(rows[r - 1] == want.get(r, b' ' * 80) for r in range(2, 26))
    screen = p.wait_for(shows)
    for r in range(2, 26):
        expect_row(screen, r, want.get(r, b''))


def box_move(binary):
    work = tempfile.mkdtemp(prefix='panoundo')
    with Pano(binary, cwd=work) as p:
        p.wait_for("F1:Help")
        box_command(p, (5, 10), "D", ("Down", 3), ("Right", 7))
        expect_box(p, 5, 10, 4, 8)
        box_command(p, (12, 40), "M", ("Right", 5), ("Down", 2))
        expect_box(p, 7, 15, 4, 8)
        moved_at = p.wait_stable() and position(p)

        go(p, 20, 70)
        p.send("M-u")
        wait_top(p, "Undo: box move")
        expect_box(p, 5, 10, 4, 8)
        wait_pos(p, 12, 40)
        p.send("M-r")
        wait_top(p, "Redo: box move")
        expect_box(p, 7, 15, 4, 8)
        wait_pos(p, *moved_at)
        p.send("M-BSpace")
        wait_top(p, "Undo: box move")
        expect_box(p, 5, 10, 4, 8)
        p.send("M-u")
        wait_top(p, "Undo: double box")
        p.wait_for(lambda rows: all(r == b' ' * 80 for r in rows[1:]))
        p.send("M-u")
        wait_top(p, "Nothing to undo")
        p.send("M-r", "M-r")
        wait_top(p, "Redo: box move")
        expect_box(p, 7, 15, 4, 8)
        quit(p)
    # Undo writes no file: only the exit's keep of the changed design.
    assert os.listdir(work) == ['PANOSAVE.PN'], os.listdir(work)
    shutil.rmtree(work, ignore_errors=True)


def main(binary):
    load_undone(binary)
    box_move(binary)
    print('ok')


if __name__ == '__main__':
    main(sys.argv[1])
