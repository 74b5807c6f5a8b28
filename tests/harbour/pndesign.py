"""A small writer of screen files (.PN) for the tests: a design described in
Python (screen colour, text, boxes, fields) written byte for byte from the
file layout, independently of pano's own writer.

API
---
    from pndesign import Design, Field

    d = Design(screen=0x07)                 # screen colour (PC attribute byte)
    d.text(row, col, b"Name:")              # screen text, 0-based dBASE cell
    d.box(top, left, height, width, border=2, outline=0x1E, inside=0x1F,
          rows={1: b" inside"})             # border 0 colour box, 2 single, 3 double
    d.field(Field("NAME", "C", 10, row=5, col=9, picture="@!",
                  database=False, get=True))
    d.fields_colour = 0x70                  # the GET (enhanced) colour
    d.write(path)                           # the .PN bytes

Boxes are stacked in the order given, the first on top. A bordered box's
outline is drawn with the line characters of its border (single or double).
"""
import struct

TAG_FIELDPLANE, TAG_SCREENPLANE, TAG_INSIDE = 0x46, 0x53, 0
ROWS, COLS = 25, 80
UNALLOCATED = b"\xff"
LINES = {2: b"\xda\xc4\xbf\xb3\xc0\xd9", 3: b"\xc9\xcd\xbb\xba\xc8\xbc"}


def _w(v):
    return struct.pack("<H", v)


def _text_item(text):
    if text is None:
        return _w(0)
    data = text.encode("latin-1") if isinstance(text, str) else bytes(text)
    return _w(len(data) + 1) + data + b"\x00"


class Field:
    def __init__(self, name, type, length, row, col, picture=None,
                 database=False, get=True):
        self.name = name.encode("latin-1") if isinstance(name, str) else bytes(name)
        self.type, self.length = type, length
        self.row, self.col, self.picture = row, col, picture
        self.database, self.get = database, get

    def record(self):
        return (self.name.ljust(12, b"\x00")[:12] + self.type.encode() + _w(self.length) +
                _w(1 if self.database else 0) + _w(0) + _w(0) + _text_item(None) +
                _text_item(self.picture) + _text_item(None) + _text_item(None) +
                _w(1 if self.get else 0) + _w(self.row) + _w(self.col))


def _plane(tag, top, left, height, width, attr, fill, rows):
    out = b"".join(_w(v) for v in (tag, top, left, height, width, attr << 8)) + bytes([fill])
    for r in range(height):
        row = rows.get(r)
        out += UNALLOCATED if row is None else bytes(row).ljust(width, b" ")[:width]
    return out


class Design:
    def __init__(self, screen=0x07):
        self.screen = screen
        self.fields_colour = 0x70
        self.rows = {}
        self.boxes = []
        self.fields = []

    def text(self, row, col, data):
        data = data.encode("latin-1") if isinstance(data, str) else bytes(data)
        line = self.rows.setdefault(row, bytearray(b" " * COLS))
        line[col:col + len(data)] = data
        del line[COLS:]
        return self

    def box(self, top, left, height, width, border=2, outline=0x07, inside=0x07, rows=None):
        self.boxes.append((top, left, height, width, border, outline, inside, rows or {}))
        return self

    def field(self, f):
        self.fields.append(f)
        return self

    def _box_planes(self, top, left, height, width, border, outline, inside, rows):
        inner = {r: bytes(t).ljust(width, b" ") for r, t in rows.items()}
        planes = b""
        if border:
            tl, hz, tr, vt, bl, br = LINES[border]
            edge = {0: bytes([tl]) + bytes([hz]) * (width - 2) + bytes([tr]),
                    height - 1: bytes([bl]) + bytes([hz]) * (width - 2) + bytes([br])}
            for r in range(1, height - 1):
                edge[r] = bytes([vt]) + bytes(width - 2) + bytes([vt])
            planes += _plane(border, top, left, height, width, outline, 0, edge)
        return planes + _plane(TAG_INSIDE, top, left, height, width, inside, 0x20, inner)

    def bytes(self):
        placeholders = {}
        for f in self.fields:
            line = placeholders.setdefault(f.row, bytearray(COLS))
            width = 8 if f.type == "D" else 1 if f.type == "L" else f.length
            shown = f.name.split(b"\x00")[0].ljust(width, b" ")[:max(0, min(width, COLS - f.col))]
            line[f.col:f.col + len(shown)] = shown
        boxes = b"".join(self._box_planes(*b) for b in self.boxes)
        count = 2 + sum(2 if b[4] else 1 for b in self.boxes)
        return (_w(len(self.fields)) + b"".join(f.record() for f in self.fields) + _w(count) +
                _plane(TAG_FIELDPLANE, 0, 0, ROWS, COLS, self.fields_colour, 0,
                       {r: bytes(v) for r, v in placeholders.items()}) + boxes +
                _plane(TAG_SCREENPLANE, 0, 0, ROWS, COLS, self.screen, 0x20,
                       {r: bytes(v) for r, v in self.rows.items()}) + b"\x1a")

    def write(self, path):
        with open(path, "wb") as f:
            f.write(self.bytes())
        return path


def field_cells(pn):
    """The 0-based (row, col) cells the fields of a screen file's bytes cover."""
    cells, pos = set(), 0

    def word():
        nonlocal pos
        pos += 2
        return pn[pos - 2] | pn[pos - 1] << 8

    for _ in range(word()):
        pos += 12 + 1
        length = word()
        pos += 6
        for _ in range(4):
            n = word()
            pos += n
        word()
        row, col = word(), word()
        cells |= {(row, col + i) for i in range(length)}
    return cells
