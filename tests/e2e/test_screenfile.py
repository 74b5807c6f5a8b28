#!/usr/bin/env python3
"""End to end: paint text, a box and a field in the real pano, save the
design, zap it, load it back, save it again, generate .FMT, .PRG and .MRD
code with the .SIF image, export the screen, and compare every file written
byte for byte with what the design must give.

Usage: test_screenfile.py <path-to-pano>
"""
import atexit
import os
import signal
import struct
import sys
import shutil
import tempfile
import time

from panotest import Pano, same_bytes

CRLF = b'\r\n'


def words(data, at, n):
    return struct.unpack_from('<%dH' % n, data, at)


def parse_pn(data):
    """The .PN layout read back: (fields, planes), each plane a dict."""
    pos = 0
    (nfields,) = words(data, pos, 1)
    pos += 2
    fields = []
    for _ in range(nfields):
        name = data[pos:pos + 12]
        ftype = data[pos + 12]
        length, is_field, _r2, _r1 = words(data, pos + 13, 4)
        pos += 21
        texts = []
        for _ in range(4):
            (n,) = words(data, pos, 1)
            texts.append(data[pos + 2:pos + 2 + n] if n else None)
            pos += 2 + n
        is_get, row, col = words(data, pos, 3)
        pos += 6
        fields.append(dict(name=name, type=ftype, length=length, isField=is_field,
                           texts=texts, isGet=is_get, row=row, col=col))
    (nplanes,) = words(data, pos, 1)
    pos += 2
    planes = []
    for _ in range(nplanes):
        tag, top, left, height, width, attr = words(data, pos, 6)
        fill = data[pos + 12]
        pos += 13
        rows = []
        for _ in range(height):
            if data[pos] == 0xFF:
                rows.append(None)
                pos += 1
            else:
                rows.append(data[pos:pos + width])
                pos += width
        planes.append(dict(tag=tag, top=top, left=left, height=height, width=width,
                           attr=attr, fill=fill, rows=rows))
    assert data[pos:] == b'\x1a', 'the file ends with one Ctrl-Z: %r' % data[pos:]
    return fields, planes


def say(r, c, text):
    return CRLF + b'@ %d,%d SAY "' % (r, c) + text + b'" '


# The design the keys below paint (0-based rows and columns, as files count).
BOX_TOP, BOX_LEFT, BOX_ROWS, BOX_COLS = 5, 9, 4, 7
BORDER = [b'\xda' + b'\xc4' * 5 + b'\xbf', b'\xb3' + b' ' * 5 + b'\xb3',
          b'\xb3' + b' ' * 5 + b'\xb3', b'\xc0' + b'\xc4' * 5 + b'\xd9']
FIELD_LINES = (CRLF + b'SET COLOR TO W/ , /W' + CRLF +
               CRLF + b'@ 10,9 GET CUST PICTURE "!!!" ')
MEMVARS = (CRLF + CRLF + b'*** MEMORY VARIABLE DECLARATIONS ***' +
           CRLF + b'STORE "        " TO CUST')
READ = CRLF + b'READ' + CRLF


def expected_fmt():
    lines = say(2, 4, b'HELLO')
    for i, row in enumerate(BORDER):
        lines += say(BOX_TOP + i, BOX_LEFT, row)
    return lines + FIELD_LINES + CRLF + CRLF + b'\x1a'


def expected_prg():
    head = (CRLF + b'*** MAIN DISPLAY ***' + CRLF + b'PROC MAIN' + CRLF + CRLF +
            b'SET TALK OFF' + CRLF + b'SET COLOR TO W/ ' + CRLF + b'CLEAR' + CRLF)
    box = CRLF + b'SET COLOR TO +W/ '
    for i, row in enumerate(BORDER):
        box += say(BOX_TOP + i, BOX_LEFT, row)
    screen = CRLF + b'SET COLOR TO W/ ' + say(2, 4, b'HELLO')
    return head + box + screen + MEMVARS + FIELD_LINES + READ + b'\x1a'


def expected_mrd():
    return (CRLF + CRLF + b'SET TALK OFF' + CRLF + b'CLEAR' + CRLF + b'! MRD DEMO' +
            MEMVARS + FIELD_LINES + READ + b'\x1a')


def settle(p):
    time.sleep(0.25)


def paint(p):
    p.send("Down", "Right", "Right", "Right", "Right", "HELLO")
    p.send("Down", "Down", "Down")
    p.send_key("F5")
    p.wait_for("Single line border")
    p.send("S")
    settle(p)
    p.send("Right", "Right", "Right", "Right", "Right", "Right", "Down", "Down", "Down")
    p.send("Escape")
    settle(p)
    p.send("Down", "Down", "Down", "Down", "Down")
    p.send_key("F4")
    p.wait_for("New field")
    p.send("N")
    p.wait_for("NEW FIELD")
    p.send("CUST", "Enter", "C8", "Enter", "MN!!!", "C-w")
    p.wait_for(lambda rows: b'CUS' in rows[10])  # display row 11


def main_menu(p, *keys):
    p.send_key("F2")
    p.wait_for("MAIN MENU")
    p.send(*keys)
    settle(p)


def check_pn(path):
    fields, planes = parse_pn(open(path, 'rb').read())
    assert len(fields) == 1, fields
    f = fields[0]
    assert f['name'][:5] == b'CUST\x00', f['name']
    assert (f['type'], f['length'], f['isField'], f['isGet'], f['row'], f['col']) == \
        (ord('C'), 8, 0, 1, 10, 9), f
    assert f['texts'] == [None, b'!!!\x00', None, None], f['texts']
    assert [pl['tag'] for pl in planes] == [0x46, 2, 0, 0x53]
    outline, inside, screen = planes[1], planes[2], planes[3]
    rect = (BOX_TOP, BOX_LEFT, BOX_ROWS, BOX_COLS)
    for pl in (outline, inside):
        assert (pl['top'], pl['left'], pl['height'], pl['width']) == rect, pl
    assert outline['attr'] == 0x0F00 and inside['attr'] == 0x0F00 and inside['fill'] == 0x20
    assert [r.replace(b'\x00', b' ') for r in outline['rows']] == BORDER, outline['rows']
    assert screen['attr'] == 0x0700 and screen['rows'][2][4:9] == b'HELLO'
    field_row = planes[0]['rows'][10]
    assert field_row[9:12] == b'CUS', field_row


def scratch_dir():
    """A directory for one scenario, removed when the script ends."""
    work = tempfile.mkdtemp(prefix='panoe2e')
    atexit.register(shutil.rmtree, work, True)
    return work


def main(binary):
    work = scratch_dir()
    with Pano(binary, cwd=work) as p:
        p.wait_for("F1:Help")
        paint(p)
        painted = p.screen()[1:]

        main_menu(p, "S", "DEMO", "Enter")
        check_pn(os.path.join(work, 'DEMO.PN'))

        main_menu(p, "Z", "Y")
        assert all(row == b' ' * 80 for row in p.screen()[1:]), p.text()

        main_menu(p, "L")
        p.wait_for(".PN files in directory")
        p.send("Enter")
        p.wait_for(lambda rows: rows[1:] == painted, 5)

        main_menu(p, "S", "Enter", "Y")  # the offered DEMO.PN, then overwrite
        assert os.path.exists(os.path.join(work, 'DEMO.BAK'))
        diff = same_bytes(os.path.join(work, 'DEMO.PN'), os.path.join(work, 'DEMO.BAK'))
        assert diff is None, 'save after load: ' + diff

        main_menu(p, "F", "Enter")
        main_menu(p, "P", "S", "Enter")
        main_menu(p, "M", "S", "Enter")
        main_menu(p, "X", "SHOWN.TXT", "Enter")
        p.wait_for("F1:Help")

        p.send("Escape")
        settle(p)
        p.send("Y")
        p.wait_exit(5)

    for name, want in (('DEMO.FMT', expected_fmt()), ('DEMO.PRG', expected_prg()),
                       ('DEMO.MRD', expected_mrd())):
        diff = same_bytes(os.path.join(work, name), want)
        assert diff is None, name + ': ' + diff

    sif = open(os.path.join(work, 'DEMO.SIF'), 'rb').read()
    assert len(sif) == 4096 and sif[:8] == b'DUH HEY!'
    assert sif[8:168] == bytes(160) and sif[4008:] == bytes(88)
    for r in range(2, 26):
        chars = bytes(sif[168 + 160 * (r - 2) + 2 * c] for c in range(80))
        assert chars == painted[r - 2], 'image row %d: %r' % (r, chars)
    assert sif[168 + 160 + 2 * 4 + 1] == 0x07  # HELLO in the screen colour
    assert sif[168 + 160 * 9 + 2 * 9 + 1] == 0x70  # the field in the field colour

    shown = open(os.path.join(work, 'SHOWN.TXT'), 'rb').read()
    assert len(shown) == 1969 and shown[-1:] == b'\x1a'
    assert [shown[i * 82:i * 82 + 80] for i in range(24)] == painted
    recovery(binary)
    imports(binary)
    print('ok')


def recovery(binary):
    """A lost terminal (SIGHUP) and a termination (SIGTERM) leave the design in
    PANOSAVE.PN, then PANOSAV1.PN, never replacing a file; each loads back."""
    work = scratch_dir()
    with Pano(binary, cwd=work) as p:
        p.wait_for("F1:Help")
        paint(p)
        painted = p.screen()[1:]
        p.kill(signal.SIGHUP)
        assert p.wait_exit(5) == 128 + signal.SIGHUP
        assert p.tty_restored()
    check_pn(os.path.join(work, 'PANOSAVE.PN'))

    with Pano(binary, cwd=work) as p:
        p.wait_for("A design was kept in PANOSAVE.PN: F2 L loads it")
        main_menu(p, "L")
        p.wait_for("PANOSAVE.PN")
        p.send("Enter")
        p.wait_for(lambda rows: rows[1:] == painted, 5)
        p.send("Down", "Down", "X")  # the design changes after the load
        p.wait_for(lambda rows: rows[1:] != painted)
        changed = p.screen()[1:]
        p.kill(signal.SIGTERM)
        assert p.wait_exit(5) == 128 + signal.SIGTERM
    check_pn(os.path.join(work, 'PANOSAVE.PN'))  # untouched
    second = os.path.join(work, 'PANOSAV1.PN')
    assert os.path.exists(second)

    with Pano(binary, cwd=work) as p:
        p.wait_for("A design was kept in PANOSAV1.PN: F2 L loads it")  # the newest
        main_menu(p, "L")
        p.wait_for("PANOSAV1.PN")
        p.send("Enter")  # the list is sorted: PANOSAV1.PN comes first
        p.wait_for(lambda rows: rows[1:] == changed, 5)


FIXTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'fixtures', 'pn')


def imports(binary):
    """ASCII and dBASE imports, an overlay of a file with three colour boxes,
    and a damaged file refused with the screen left as it was."""
    work = scratch_dir()
    with open(os.path.join(work, 'IN.TXT'), 'wb') as f:
        f.write(b'FIRST LINE\r\nA\tB\r\n' + b'X' * 100 + b'\r\nNEXT\r\n')
    with open(os.path.join(work, 'IN.PRG'), 'wb') as f:
        f.write(b'CLEAR\r\n@ 3,5 SAY "Hello"\r\n@5, 10 say \'x\'\r\n@ 12,0 SAY [A "B"]\r\n')
    three = open(os.path.join(FIXTURES, 'three.pn'), 'rb').read()
    with Pano(binary, cwd=work) as p:
        p.wait_for("F1:Help")
        main_menu(p, "A", "IN.TXT", "Enter")
        p.wait_for(lambda rows: rows[1].startswith(b'FIRST LINE'))
        rows = p.screen()
        assert rows[2].rstrip() == b'A        B', rows[2]
        assert rows[3] == b'X' * 80 and rows[4].rstrip() == b'NEXT', rows[3:5]

        main_menu(p, "D", "IN", "Enter")  # the default extension .PRG
        p.wait_for(lambda rows: rows[3][5:10] == b'Hello')
        rows = p.screen()
        assert rows[1].strip() == b'' and rows[5][10:11] == b'x', rows[1:6]
        assert rows[12][0:5] == b'A "B"', rows[12]
        imported = p.screen()[1:]

        with open(os.path.join(work, 'THREE.PN'), 'wb') as f:
            f.write(three)
        main_menu(p, "O")
        p.wait_for("THREE.PN")
        p.send("Enter")
        p.wait_for(lambda rows: rows[3][40:44] == b'BOX1')
        assert p.cell(4, 41) == (ord('B'), 0x2F)
        assert p.screen()[12][0:5] == b'A "B"'  # the imported text stays beside the boxes
        overlaid = p.screen()[1:]

        with open(os.path.join(work, 'BAD.PN'), 'wb') as f:
            f.write(three[:100])
        main_menu(p, "L")
        p.wait_for("BAD.PN")
        p.send("Enter")  # BAD.PN sorts first
        p.wait_for("Bad .PN file (file cut short), not loaded")
        p.send("Escape")
        p.wait_for("F1:Help")
        assert p.screen()[1:] == overlaid
        assert imported != overlaid


if __name__ == '__main__':
    main(sys.argv[1])
