"""Linux file names end to end: `pano forms/cust.pn` from a project folder
loads the design, Save offers that name and keeps the old file as
forms/cust.bak; `pano missing.pn` starts a new design that Save writes as
missing.pn; the F2 L list shows long and mixed-case names as they are
named, walks into a subdirectory and back, and the name loaded is what
Save offers; the save prompt takes `customercardlong` as typed; a
directory or a file that is no screen file is refused before the screen is
taken; a name after "--" is loaded even when it starts with "--"."""

import os
import shutil
import subprocess
import sys
import tempfile

from panotest import Pano, leave, read_file, save_over, save_prompt, wait_guide

BINARY = sys.argv[1] if len(sys.argv) > 1 else None
CONVERT = os.environ.get("PANO_CONVERT") or os.path.join(os.path.dirname(BINARY or "."), "pano-convert")


def design(directory, name, text):
    """A screen file made by the ASCII import from `text` (one line)."""
    source = os.path.join(directory, "source.txt")
    with open(source, "wb") as f:
        f.write(text + b"\r\n")
    r = subprocess.run([CONVERT, source, os.path.join(directory, name)], capture_output=True, timeout=30)
    assert r.returncode == 0, r.stderr
    os.unlink(source)
    return read_file(directory, name)


def shown_text(path):
    """The screen of a screen file, as pano-convert writes it."""
    r = subprocess.run([CONVERT, "-t", "utf8", path, "-"], capture_output=True, timeout=30)
    assert r.returncode == 0, r.stderr
    return r.stdout


def expected_rows(first):
    """The converter's 25 rows: the blank top line, then the design's rows."""
    return b"\n" + first + b"\n" * 24


def fit(name, room):
    return name if len(name) <= room else ".." + name[-(room - 2):]


def offering(name):
    """The save prompt on row 1, offering `name` (bytes)."""
    return lambda s: s[0].startswith(b"What file to save in?  " + name + b" ")


def offered(p, name):
    """F2 S up to its prompt, which must offer `name` (bytes)."""
    save_prompt(p)
    p.wait_for(offering(name))


def decline_and_leave(p):
    """Esc out of the save prompt, unsaved, then leave pano."""
    p.send("Escape")
    wait_guide(p)
    leave(p)


def save_over_and_leave(p, name):
    """Save under the name the prompt offers, over the file already there,
    then leave pano."""
    save_over(p, offering(name))
    wait_guide(p)
    leave(p)


def command_line_path(binary, work):
    os.makedirs(os.path.join(work, "forms"))
    original = design(os.path.join(work, "forms"), "cust.pn", b"CUSTOMER")
    with Pano(binary, args=["forms/cust.pn"], cwd=work) as p:
        p.wait_for(lambda s: s[1].startswith(b"CUSTOMER"))
        p.send("X")
        save_over_and_leave(p, b"forms/cust.pn")
    assert read_file(work, "forms/cust.bak") == original, "the backup is the old file, byte for byte"
    assert shown_text(os.path.join(work, "forms/cust.pn")) == expected_rows(b"XUSTOMER")
    assert sorted(os.listdir(os.path.join(work, "forms"))) == ["cust.bak", "cust.pn"]

    # An absolute path with blanks: Save offers it in double quotes.
    blank = design(os.path.join(work, "forms"), "My Form.pn", b"BLANKS")
    path = os.path.join(work, "forms", "My Form.pn")
    inner = os.path.join("forms", "My Form.pn")
    with Pano(binary, args=[inner], cwd=work) as p:
        p.wait_for(lambda s: s[1].startswith(b"BLANKS"))
        p.send("Y")
        save_over_and_leave(p, b'"forms/My Form.pn"')
    assert read_file(work, "forms/My Form.BAK") == blank  # a capital in the name: .BAK
    assert shown_text(path) == expected_rows(b"YLANKS")
    with Pano(binary, args=[path], cwd=work) as p:
        p.wait_for(lambda s: s[1].startswith(b"YLANKS"))
        if len(path) + 2 > 38:  # quoted: more than the save prompt holds
            p.wait_for("Name too long for the save prompt: ")
            p.send("x")
        wait_guide(p)
        leave(p)


def missing_file(binary, work):
    with Pano(binary, args=["missing.pn"], cwd=work) as p:
        p.wait_for(lambda s: s[0].startswith(b"New design: missing.pn "))
        p.send("AB")
        offered(p, b"missing.pn")
        p.send("Enter")
        p.wait_for(lambda s: s[0].startswith(b"   SAVING missing.pn ... ") or s[0].startswith(b" F1:Help"))
        wait_guide(p)
        leave(p)
    assert os.listdir(work) == ["missing.pn"], os.listdir(work)
    assert shown_text(os.path.join(work, "missing.pn")) == expected_rows(b"AB")


def picker(binary, work):
    long_name = "CustomerCardLong.pn"
    loaded = design(work, long_name, b"LONG NAMED")
    design(work, "Mixed.Pn", b"MIXED")
    design(work, "b.pn", b"LOWER")
    open(os.path.join(work, "notes.txt"), "w").write("x")
    os.makedirs(os.path.join(work, "forms"))
    design(os.path.join(work, "forms"), "inner.pn", b"INNER")
    top = b"".join(n.encode().ljust(15) for n in ["..", "b.pn", fit(long_name, 14), "Mixed.Pn", "forms/"])
    with Pano(binary, cwd=work) as p:
        wait_guide(p)
        p.send("F2")
        p.wait_for("F2:MAIN MENU")
        p.send("L")
        rows = p.wait_for(lambda s: s[23][1:76] == top)
        assert b".PN files in directory " in rows[22], rows[22]
        p.send("End", "Enter")  # into forms/
        rows = p.wait_for(lambda s: s[23][1:31] == b"..".ljust(15) + b"inner.pn".ljust(15))
        assert b".PN files in directory forms " in rows[22], rows[22]
        p.send("Home", "Enter")  # and back
        p.wait_for(lambda s: s[23][1:76] == top)
        p.send("Right", "Enter")  # the long name, loaded as it is named
        p.wait_for(lambda s: s[1].startswith(b"LONG NAMED"))
        save_over_and_leave(p, b"CustomerCardLong.pn")
    assert read_file(work, "CustomerCardLong.BAK") == loaded
    assert read_file(work, long_name) == loaded, "saved unchanged, the same bytes"


def typed_long_name(binary, work):
    with Pano(binary, cwd=work) as p:
        wait_guide(p)
        p.send("HI")
        save_prompt(p)
        p.send("customercardlong", "Enter")
        p.wait_for(lambda s: s[0].startswith(b"   SAVING customercardlong.pn ... ") or s[0].startswith(b" F1:Help"))
        wait_guide(p)
        offered(p, b"customercardlong.pn")
        decline_and_leave(p)
    assert os.listdir(work) == ["customercardlong.pn"], os.listdir(work)
    assert shown_text(os.path.join(work, "customercardlong.pn")) == expected_rows(b"HI")


def refusals(binary, work):
    os.makedirs(os.path.join(work, "forms"))
    with open(os.path.join(work, "bad.pn"), "wb") as f:
        f.write(b"not a design")
    for arg, why in [("forms", "a directory"), ("bad.pn", "too many fields"), ("bad", "too many fields")]:
        r = subprocess.run([binary, arg], cwd=work, capture_output=True, timeout=30, stdin=subprocess.DEVNULL)
        assert r.returncode == 1, (arg, r.returncode)
        want = ("pano: not a screen file: %s (%s)\n" % (arg, why)).encode()
        assert r.stderr == want, (arg, r.stderr)
    assert read_file(work, "bad.pn") == b"not a design"


def import_reasons(binary, work):
    """A failed import says why, in words the superuser gets as well."""
    os.makedirs(os.path.join(work, "forms"))
    before = design(work, "cust.pn", b"KEPT")
    with Pano(binary, args=["cust.pn"], cwd=work) as p:
        p.wait_for(lambda s: s[1].startswith(b"KEPT"))
        for typed, reason in [("forms/none.txt", "No such file or directory"), ("forms", "Is a directory")]:
            p.send("F2")
            p.wait_for("F2:MAIN MENU")
            p.send("A")
            p.wait_for("Name of ASCII import file?")
            p.send(typed)
            p.send("Enter")
            want = ("Can't open file %s: %s (any key to continue)" % (typed.upper() if "/" not in typed else typed, reason)).encode()
            p.wait_for(lambda s: s[0].startswith(want))
            p.send("x")
            wait_guide(p)
            p.wait_for(lambda s: s[1].startswith(b"KEPT"))
        leave(p)
    assert sorted(os.listdir(work)) == ["cust.pn", "forms"], os.listdir(work)
    assert read_file(work, "cust.pn") == before


def options_end(binary, work):
    """A name after "--" is the design even when it starts with "--"."""
    original = design(work, "--cust.pn", b"DASHES")
    with Pano(binary, args=["--", "--cust.pn"], cwd=work) as p:
        p.wait_for(lambda s: s[1].startswith(b"DASHES"))
        offered(p, b"--cust.pn")
        decline_and_leave(p)
    assert os.listdir(work) == ["--cust.pn"], os.listdir(work)
    assert read_file(work, "--cust.pn") == original


def main(binary):
    for case in (command_line_path, missing_file, picker, typed_long_name, refusals, import_reasons,
                 options_end):
        work = tempfile.mkdtemp(prefix="panohost.")
        try:
            case(binary, work)
        finally:
            shutil.rmtree(work, ignore_errors=True)
    print("ok")


if __name__ == "__main__":
    main(sys.argv[1])
