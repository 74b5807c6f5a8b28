"""The fixture designs of the Harbour group, each small and each showing one
thing a generated program must get right."""
from pndesign import Design, Field


class Fixture(Design):
    def __init__(self, screen=0x07, dbf=None):
        super().__init__(screen)
        self.dbf = dbf  # (name, structure) of a .DBF the design's fields live in
        self.use = dbf[0] if dbf else None

    def prepare(self, kit, work):
        if self.dbf:
            kit.make_dbf(work, *self.dbf)


def units():
    # N memory variables without a picture, with text right beside them.
    d = Fixture()
    d.text(3, 2, "Weight:     units").text(4, 2, "Price:        EUR")
    d.field(Field("WEIGHT", "N", 3, 3, 10)).field(Field("PRICE", "N", 5, 4, 9))
    d.field(Field("RATE", "N", 4, 5, 9, picture="@Z")).text(5, 14, "%")
    return d


def charset():
    # Every character a design can hold (0x00 is no character, 0xFF the
    # layers' tint), 32 a row; the line breaks and Ctrl-Z go out as CHR().
    d = Fixture()
    for code in range(1, 0xFF):
        d.text(2 + code // 32, 4 + code % 32 * 2, bytes([code]))
    return d


def colours():
    # Colour boxes: bright, blinking, brown foreground and background, on a
    # screen colour of its own; one box partly under another.
    d = Fixture(screen=0x17)
    d.text(1, 1, "Screen text")
    d.box(3, 2, 3, 12, 0, inside=0x1E, rows={1: b" yellow"})
    d.box(3, 16, 3, 12, 0, inside=0xCE, rows={1: b" blinking"})
    d.box(3, 30, 3, 12, 0, inside=0x06, rows={1: b" brown"})
    d.box(3, 44, 3, 12, 0, inside=0x6F, rows={1: b" on brown"})
    d.box(7, 4, 4, 20, 0, inside=0x2A, rows={1: b" over"})
    d.box(8, 12, 4, 20, 0, inside=0x5F, rows={2: b" under"})
    return d


def lines():
    # Single and double lines crossing under boxes and joined on the screen,
    # bordered boxes stacked on each other.
    d = Fixture()
    d.text(10, 0, b"\xc4" * 30 + b"\xc5" + b"\xc4" * 20 + b"\xd7" + b"\xc4" * 10)
    d.text(12, 0, b"\xcd" * 30 + b"\xd8" + b"\xcd" * 20 + b"\xce" + b"\xcd" * 10)
    for r in range(5, 18):
        if r not in (10, 12):
            d.text(r, 30, b"\xb3").text(r, 51, b"\xba")
    d.text(11, 30, b"\xb3").text(11, 51, b"\xba")
    d.box(8, 20, 7, 20, 2, outline=0x0B, inside=0x07, rows={1: b" single", 3: b"\xc3" + b"\xc4" * 18 + b"\xb4"})
    d.box(11, 35, 6, 24, 3, outline=0x0E, inside=0x1F, rows={2: b" double on top"})
    return d


def quotes():
    # Texts that hold the delimiters of xBase strings.
    d = Fixture()
    d.text(2, 2, 'He said "yes"').text(3, 2, "It's mine").text(4, 2, "a[1] and b]")
    d.text(5, 2, "all three: \" ' ] together").text(6, 2, "\"'] at once")
    return d


def fields():
    # Memory variables of every type, with pictures and functions, GETs and
    # a SAY, some at the edges of the screen.
    d = Fixture()
    d.text(2, 2, "Name").field(Field("NAME", "C", 12, 2, 10, picture="@!"))
    d.text(3, 2, "Code").field(Field("CODE", "C", 6, 3, 10, picture="!!-999"))
    d.text(4, 2, "Letters").field(Field("LETTERS", "C", 5, 4, 10, picture="@A"))
    d.text(5, 2, "Amount").field(Field("AMOUNT", "N", 8, 5, 10, picture="99999.99"))
    d.text(6, 2, "Count").field(Field("COUNT", "N", 4, 6, 10, picture="@Z 9999"))
    d.text(7, 2, "Date").field(Field("BORN", "D", 8, 7, 10))
    d.text(8, 2, "Paid").field(Field("PAID", "L", 1, 8, 10))
    d.text(9, 2, "Shown").field(Field("SHOWN", "C", 5, 9, 10, get=False))
    d.text(9, 20, "Total").field(Field("TOTAL", "N", 6, 9, 26, picture="999.99", get=False))
    d.field(Field("TOPLEFT", "N", 3, 1, 0))
    d.field(Field("CORNER", "C", 10, 24, 70))
    d.field(Field("EDGE", "C", 4, 12, 76))
    d.field(Field("PASTEDGE", "C", 10, 13, 75))
    return d


def database():
    # Fields of a .DBF written by dbCreate(), ten-character names included,
    # beside a memory variable.
    d = Fixture(dbf=("CUST", [("CUSTNUMBER", "N", 6, 0), ("CUSTNAME", "C", 20, 0),
                              ("BALANCE", "N", 9, 2), ("SINCE", "D", 8, 0), ("ACTIVE", "L", 1, 0),
                              ("NOTES", "M", 10, 0)]))
    d.text(2, 2, "Number").field(Field("CUSTNUMBER", "N", 6, 2, 12, database=True))
    d.text(3, 2, "Name").field(Field("CUSTNAME", "C", 20, 3, 12, database=True))
    d.text(4, 2, "Balance").field(Field("BALANCE", "N", 9, 4, 12, picture="999999.99", database=True))
    d.text(5, 2, "Since").field(Field("SINCE", "D", 8, 5, 12, database=True))
    d.text(6, 2, "Active").field(Field("ACTIVE", "L", 1, 6, 12, database=True))
    d.text(7, 2, "Memo").field(Field("REMARK", "C", 10, 7, 12))
    return d


DESIGNS = {
    "UNITS": units(),
    "CHARSET": charset(),
    "COLOURS": colours(),
    "LINES": lines(),
    "QUOTES": quotes(),
    "FIELDS": fields(),
    "DATABASE": database(),
}


# The GETs the scripted READs type into, in the order of the READ.
READ_FIELDS = [("AMOUNT", "N", 8, "99999.99"), ("PHONE", "C", 13, "(999)999-9999"),
               ("QTY", "N", 5, None), ("TEXT", "C", 8, None), ("CODE", "C", 6, "!!-999"),
               ("HASH", "C", 4, "####"), ("BORN", "D", 8, None), ("PAID", "L", 1, None),
               ("WHOLE", "N", 5, "99999"), ("RATE", "N", 4, "@Z 9999")]


def read_form():
    d = Fixture()
    for i, (name, type, length, picture) in enumerate(READ_FIELDS):
        d.text(2 + i, 2, name).field(Field(name, type, length, 2 + i, 12, picture=picture))
    return d


DESIGNS["READFORM"] = read_form()
