"""Generated code end to end: a Ctrl-Z typed into the design is written into
the .FMT and the .PRG as a CHR(26) piece joined to the quoted text, so the
only Ctrl-Z of each file is its last byte; the dBASE import of the .FMT puts
the same text back, Ctrl-Z included."""

import os
import shutil
import sys
import tempfile

from panotest import Pano, go, same_bytes

GUIDE = b" F1:Help  F2:MAIN  F3:Edit  F4:Field  F5:Box  F6:Draw  F7:Setup  ESC:Exit "
TEXT = b"BEFORE\x1aAFTER"
SAY = b'\r\n@ 3,4 SAY "BEFORE"+CHR(26)+"AFTER" '
FMT = SAY + b"\r\nSET COLOR TO W/ , /W\r\n\r\n\r\n\x1a"
PRG = (b"\r\n*** MAIN DISPLAY ***\r\nPROC MAIN\r\n\r\nSET TALK OFF\r\nSET COLOR TO W/ \r\nCLEAR\r\n"
       b"\r\nSET COLOR TO W/ " + SAY + b"\r\nSET COLOR TO W/ , /W\r\n\r\nREAD\r\n\x1a")


def wait_guide(p):
    p.wait_for(lambda s: s[0].startswith(GUIDE))


def generate(p, keys, prompt, name):
    p.send("F2")
    p.wait_for("F2:MAIN MENU")
    p.send(*keys)
    p.wait_for(prompt)
    p.send(name, "Enter")
    wait_guide(p)


def main(binary):
    work = tempfile.mkdtemp(prefix="panocodegen.")
    try:
        with Pano(binary, cwd=work) as p:
            wait_guide(p)
            go(p, 4, 5)
            p.send("BEFORE", "C-z", "AFTER")
            p.wait_for(lambda s: s[3][4:16] == TEXT)

            generate(p, ["F"], "What name for generated .FMT file?", "code")
            problem = same_bytes(os.path.join(work, "CODE.FMT"), FMT)
            assert problem is None, problem

            generate(p, ["P", "S"], "What name for generated .PRG file?", "code")
            problem = same_bytes(os.path.join(work, "CODE.PRG"), PRG)
            assert problem is None, problem

            # Zap, then import the .FMT: the text comes back, Ctrl-Z included.
            p.send("F2")
            p.wait_for("F2:MAIN MENU")
            p.send("Z")
            p.wait_for("ZAP: Are you sure?")
            p.send("y")
            wait_guide(p)
            p.wait_for(lambda s: s[3] == b" " * 80)
            p.send("F2")
            p.wait_for("F2:MAIN MENU")
            p.send("D")
            p.wait_for("Name of dBASE import file?")
            p.send("code.fmt", "Enter")
            p.wait_for(lambda s: s[3][4:16] == TEXT)
            assert p.screen()[3] == b" " * 4 + TEXT + b" " * 64, p.screen()[3]
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("ok")


if __name__ == "__main__":
    main(sys.argv[1])
