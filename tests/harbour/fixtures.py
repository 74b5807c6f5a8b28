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
    return d


DESIGNS = {
    "UNITS": units(),
}
