"""End to end in a real terminal: the letters u with circumflex, o with
circumflex and o with diaeresis, sent as UTF-8 text, are typed in the editing
loop although their code page 437 codes are those of Alt-U, Alt-R and Alt-T,
which stay undo, redo and try mode. A movie recorded with both replays to the
same screen file, byte for byte.

Usage: python3 test_typedletters.py <path-to-pano>
"""

import os
import shutil
import sys
import tempfile

from panotest import Pano, leave, position, read_file, same_bytes, save_as, wait_guide

NO_GETS = " TRY: no GET fields on this screen; any key to leave "


def wait_top(p, text):
    want = text.encode('ascii')
    p.wait_for(lambda rows: rows[0][:74].rstrip(b' ') == want.rstrip(b' '))


def wait_row(p, row, want):
    p.wait_for(lambda rows: rows[row - 1][:len(want)] == want)


def letters_and_commands(binary):
    work = tempfile.mkdtemp(prefix='panotyped')
    with Pano(binary, cwd=work) as p:
        wait_guide(p)
        p.send("\u00fb\u00f4\u00f6x")  # one read, as a paste would give it
        wait_row(p, 2, b'\x96\x93\x94x ')
        p.send("\u00f6")  # alone: still not try mode
        wait_row(p, 2, b'\x96\x93\x94x\x94 ')
        p.wait_for(lambda rows: position(p) == (2, 6))
        wait_guide(p)

        p.send("M-u")
        wait_top(p, "Undo: typing")
        wait_row(p, 2, b' ' * 80)
        p.wait_for(lambda rows: position(p) == (2, 1))
        p.send("M-r")
        wait_top(p, "Redo: typing")
        wait_row(p, 2, b'\x96\x93\x94x\x94 ')
        p.send("M-t")
        wait_top(p, NO_GETS)
        p.send("Enter")
        wait_guide(p)
        wait_row(p, 2, b'\x96\x93\x94x\x94 ')
        leave(p)
    # Only the exit's keep of the changed design is written.
    assert os.listdir(work) == ['PANOSAVE.PN'], os.listdir(work)
    shutil.rmtree(work, ignore_errors=True)


def paint(p):
    """u-circumflex x, Enter, o-diaeresis taken back by Alt-U, o-circumflex,
    an Alt-R with nothing to redo; saved as T.PN."""
    wait_guide(p)
    p.send("\u00fbx", "Enter", "\u00f6")
    wait_row(p, 3, b'\x94 ')
    p.send("M-u")
    wait_top(p, "Undo: typing")
    p.send("\u00f4")
    wait_row(p, 3, b'\x93 ')
    p.send("M-r")
    wait_top(p, "Nothing to redo")
    save_as(p, "t")
    wait_guide(p)
    leave(p)


def movie_replayed(binary):
    tmp = tempfile.mkdtemp(prefix='panotyped')
    one, two = os.path.join(tmp, 'one'), os.path.join(tmp, 'two')
    os.mkdir(one)
    os.mkdir(two)
    with Pano(binary, args=["TO", "t.mov"], cwd=one) as p:
        paint(p)
    design = read_file(one, 'T.PN')
    movie = read_file(one, 't.mov')
    # The letters behind their mark, the Alt keys bare; then F2 S t Enter,
    # Esc y and the end mark.
    want = (b'~C~\x96x\r~C~\x94\x96~C~\x93\x93' + b'\xbcSt\r' + b'\x1by\x1a')
    assert movie == want, repr(movie)

    shutil.copy(os.path.join(one, 't.mov'), two)
    with Pano(binary, args=["FROM", "t.mov"], cwd=two) as p:
        assert p.wait_exit(20) == 0
    diff = same_bytes(os.path.join(two, 'T.PN'), design)
    assert diff is None, 'T.PN: ' + diff
    shutil.rmtree(tmp, ignore_errors=True)


def main(binary):
    letters_and_commands(binary)
    movie_replayed(binary)
    print('ok')


if __name__ == '__main__':
    main(sys.argv[1])
