"""The README's walk-through "your first screen", key by key on the real
binary: a title, a double box, two fields of a real .DBF (written by
python3-dbf), saved and turned into a .PRG; the screen and the program's
end are those the README shows, and pano-convert prints the same screen."""

import os
import subprocess
import sys
import tempfile

from panotest import Pano, box_command, go, keys, save_as, to_cp437, write_dbf

MAKE_DBF = """
import dbf
t = dbf.Table('CUSTOMER.DBF', 'NAME C(20); CITY C(15)', dbf_type='db3')
t.open(dbf.READ_WRITE)
t.close()
"""

SCREEN = [
    "",
    "                             CUSTOMER CARD",
    "",
    "                   ╔═══════════════════════════════════════╗",
    "                   ║                                       ║",
    "                   ║  Name:  NAME                          ║",
    "                   ║                                       ║",
    "                   ║  City:  CITY                          ║",
    "                   ║                                       ║",
    "                   ╚═══════════════════════════════════════╝",
]

PROGRAM_END = (b'@ 2,29 SAY "CUSTOMER CARD" \r\n\r\n'
               b"*** Note: Append USE statements for file variables ***\r\n"
               b"SET COLOR TO W/ , /W\r\n\r\n"
               b"@ 6,29 GET NAME\r\n@ 8,29 GET CITY\r\nREAD\r\n\x1a")


def main(binary):
    convert = os.environ.get("PANO_CONVERT") or os.path.join(os.path.dirname(binary), "pano-convert")
    with tempfile.TemporaryDirectory() as tmp:
        write_dbf(tmp, MAKE_DBF)
        with Pano(binary, cwd=tmp) as p:
            p.wait_for("ESC:Exit")
            go(p, 3, 30)                          # 1. the title
            p.send("CUSTOMER CARD")
            p.wait_for("CUSTOMER CARD")
            box_command(p, (5, 20), "D", ("Right", 40), ("Down", 6))  # 2. the double box
            go(p, 7, 23)                          # 3. NAME
            p.send("Name:")
            p.wait_for("Name:")
            go(p, 7, 30)
            keys(p, "F4", "S")
            p.wait_for(".DBF files in directory")
            keys(p, "Enter")
            p.wait_for("(working .DBF is CUSTOMER.DBF)")
            keys(p, "Enter")
            p.wait_for("CITY")
            keys(p, "Enter")
            p.wait_for(lambda s: s[6][29:33] == b"NAME")
            go(p, 9, 23)                          # 4. CITY
            p.send("City:")
            p.wait_for("City:")
            go(p, 9, 30)
            keys(p, "F4", "E")
            p.wait_for("CITY")
            keys(p, "Right", "Enter")
            p.wait_for(lambda s: s[8][29:33] == b"CITY")
            save_as(p, "CUSTCARD")                # 5. saved
            p.wait_for(lambda s: os.path.exists(os.path.join(tmp, "CUSTCARD.PN")))
            keys(p, "F2", "P", "S")               # 6. the program
            p.wait_for("What name for generated .PRG file?")
            keys(p, "Enter")
            prg = os.path.join(tmp, "CUSTCARD.PRG")
            p.wait_for(lambda s: os.path.exists(prg) and open(prg, "rb").read().endswith(b"\x1a"))
            p.wait_for(lambda s: s[0].startswith(b" F1:Help"))
            rows = p.screen()
            for n, want in enumerate(SCREEN):
                assert rows[n + 1] == to_cp437(want.ljust(80)), "row %d: %r" % (n + 2, rows[n + 1])
            for n in range(len(SCREEN) + 1, 25):
                assert rows[n] == b" " * 80, "row %d" % (n + 1)
            with open(prg, "rb") as f:
                program = f.read()
            assert program.endswith(PROGRAM_END), program[-200:]
        text = subprocess.run([convert, "-t", "utf8", "CUSTCARD.PN", "-"], cwd=tmp,
                              capture_output=True, check=True).stdout.decode()
        # Line n of the text is row n of the screen: the top line is blank.
        assert text.split("\n")[:len(SCREEN) + 1] == [""] + SCREEN, text


if __name__ == "__main__":
    main(sys.argv[1])
