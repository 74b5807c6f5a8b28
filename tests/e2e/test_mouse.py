"""The mouse in a real terminal, sent as SGR reports (tmux send-keys -H): a
click places the cursor, a drag on a box's border moves it exactly as F5 M
with the same moves does (the screen files equal byte for byte), a drag on
its lower right corner reshapes it as F5 C does, a click on a menu item
chooses it and one outside closes the menu, the wheel steps through menus
and lists, a drag in draw mode draws, clicks choose in the dialogs and move
between a form's inputs. The recording of the mouse session replays to the
same design with no mouse. Tracking is asked for only where the terminal
knows the mouse, not with PANO_MOUSE=0; it and bracketed paste are taken
back at the exit, on SIGTERM and while stopped, and asked again after fg.

Usage: python3 test_mouse.py <path-to-pano>
"""

import os
import shutil
import signal
import sys
import tempfile

from panotest import (Pano, saved, box_command, go, keys, leave, position, read_file,
                      same_bytes, wait_guide)


def report(button, row, col, release=False):
    return ("\x1b[<%d;%d;%d%s" % (button, col, row, "m" if release else "M")).encode("ascii")


def click(p, row, col):
    p.send_bytes(report(0, row, col) + report(0, row, col, release=True))


def drag(p, path):
    """Left button down on the first cell, through the others, up on the last."""
    (r0, c0), rest = path[0], path[1:]
    data = report(0, r0, c0)
    for r, c in rest:
        data += report(32, r, c)
    r, c = path[-1]
    p.send_bytes(data + report(0, r, c, release=True))


def tracking(p):
    return p._display("#{mouse_button_flag}#{mouse_sgr_flag}")


def a_box(p):
    """A single-line box over rows 5..8, columns 5..14, "hi" inside."""
    box_command(p, (5, 5), "S", ("Down", 3), ("Right", 9))
    go(p, 6, 6)
    keys(p, "hi")


def with_mouse(p):
    a_box(p)
    click(p, 10, 20)
    p.wait_for(lambda rows: position(p) == (10, 20))
    keys(p, "x")
    assert p.row(10)[19:21] == b"x "
    # The top border at column 8, dragged two rows down and four right.
    drag(p, [(5, 8), (6, 9), (7, 10), (7, 12)])
    p.wait_for(lambda rows: rows[6][8:18] == b"\xda" + b"\xc4" * 8 + b"\xbf")
    wait_guide(p)
    # Its lower right corner, now at (10, 18), dragged one row down.
    drag(p, [(10, 18), (11, 18)])
    p.wait_for(lambda rows: rows[10][8:18] == b"\xc0" + b"\xc4" * 8 + b"\xd9")
    wait_guide(p)
    # B to D of row 15 and the row below marked with the right button, then
    # deleted with F3 D.
    go(p, 15, 1)
    keys(p, "ABCDEF", "Enter", "abcdef")
    p.send_bytes(report(2, 15, 2) + report(34, 16, 3) + report(34, 16, 4) + report(2, 16, 4, release=True))
    p.wait_for(lambda rows: position(p) == (15, 2))
    assert p.attrs()[14][1] == 0x70, "the marked area shows in reverse"
    p.send("F3")
    p.wait_for("F3:EDIT")
    keys(p, "D")
    p.wait_for(lambda rows: rows[14][:6] == b"A   EF" and rows[15][:6] == b"a   ef")
    wait_guide(p)


def with_keys(p):
    a_box(p)
    go(p, 10, 20)
    keys(p, "x")
    box_command(p, (5, 8), "M", ("Down", 2), ("Right", 4))
    box_command(p, (10, 18), "C", ("Down", 1))
    go(p, 15, 1)
    keys(p, "ABCDEF", "Enter", "abcdef")
    go(p, 15, 2)
    p.send("F3")
    p.wait_for("F3:EDIT")
    p.send("D", "Down", "Right", "Right")
    keys(p, "Escape")


def host_file(directory, name):
    for entry in os.listdir(directory):
        if entry.upper() == name.upper():
            return read_file(directory, entry)
    raise AssertionError("no %s in %s" % (name, os.listdir(directory)))


def drag_equals_keys(binary, tmp):
    dirs = [os.path.join(tmp, d) for d in ("mouse", "keys", "replay")]
    for d in dirs:
        os.mkdir(d)
    by_mouse = saved(binary, dirs[0], with_mouse, ["TO", "m.mov"])
    by_keys = saved(binary, dirs[1], with_keys)
    diff = same_bytes(by_mouse, by_keys)
    assert diff is None, "the drags differ from F5 M and F5 C: %s" % diff
    movie = host_file(dirs[0], "m.mov")
    with open(os.path.join(dirs[2], "m.mov"), "wb") as f:
        f.write(movie)
    with Pano(binary, args=["FROM", "m.mov"], cwd=dirs[2], env={"PANO_MOUSE": "0"}) as p:
        assert p.wait_exit(10) == 0
    diff = same_bytes(host_file(dirs[2], "T.PN"), by_mouse)
    assert diff is None, "the replay differs: %s" % diff


def menus_and_drawing(binary):
    with Pano(binary) as p:
        wait_guide(p)
        assert tracking(p) == "11", tracking(p)
        p.send("F2")
        p.wait_for("F2:MAIN MENU")
        click(p, 20, 70)  # outside the menu: Esc
        wait_guide(p)
        p.send("F6")
        p.wait_for("F6:DRAW")
        click(p, 3, 30)  # "S:Single line" at row 3 of the window
        p.wait_for(lambda rows: rows[0].startswith(b"SINGLE LINES:"))
        drag(p, [(20, 5), (20, 6), (20, 8), (20, 10)])
        p.wait_for(lambda rows: rows[19][4:10] == b"\xc4" * 5 + b" ")
        p.send("Escape")
        wait_guide(p)
        leave(p)
        assert tracking(p) == "00", "tracking taken back at the exit: %s" % tracking(p)


def find(p, text):
    """(row, col), 1-based, of the first place the text shows."""
    for r, row in enumerate(p.screen()):
        c = row.find(text)
        if c >= 0:
            return r + 1, c + 1
    raise AssertionError("%r not on the screen" % text)


def special_list(p):
    """F6 X: the special-character list."""
    p.send("F6")
    p.wait_for("F6:DRAW")
    p.send("X")
    p.wait_for("SPECIAL CHARACTER")


def dialogs(binary):
    work = tempfile.mkdtemp(prefix="panomousedlg")
    with Pano(binary, cwd=work) as p:
        wait_guide(p)
        keys(p, "a")
        # The special-character list: its second row's third cell is the
        # fifteenth character (0x10; 0x0A is left out).
        special_list(p)
        row, col = find(p, b" \x01 ")
        click(p, row + 1, col + 8)
        p.wait_for(lambda rows: b"SPECIAL CHARACTER" not in b"".join(rows))
        keys(p, "Right")
        assert p.row(2)[1:3] == b"\x10 ", p.row(2)
        keys(p, "Escape")
        wait_guide(p)
        # The screen colour: HI RED taken by a click, a click outside accepts.
        p.send("F2")
        p.wait_for("F2:MAIN MENU")
        p.send("C")
        p.wait_for("Foreground")
        row, col = find(p, b"HI RED")
        click(p, row, col + 2)
        p.wait_for(lambda rows: p.attrs()[1][0] & 0x0F == 0x0C)
        click(p, 12, 5)
        p.wait_for(lambda rows: b"Foreground" not in b"".join(rows))
        wait_guide(p)
        assert p.attrs()[1][0] & 0x0F == 0x0C, "the screen text in HI RED"
        # A click in the name input puts the cursor on its second letter.
        p.send("F2")
        p.wait_for("F2:MAIN MENU")
        p.send("S")
        p.wait_for("What file to save in?")
        p.send("abcd")
        p.wait_for(lambda rows: b"abcd" in rows[0].lower())
        row, col = find(p, b"ABCD") if b"ABCD" in p.row(1) else find(p, b"abcd")
        click(p, 1, col + 1)
        p.wait_for(lambda rows: p.cursor() == (1, col + 1))
        p.send("X", "Enter")
        wait_guide(p)
        leave(p)
    names = os.listdir(work)
    assert [n.upper() for n in names] == ["AXCD.PN"], names
    shutil.rmtree(work, ignore_errors=True)


def wheel(p, row, col, down=True):
    p.send_bytes(report(65 if down else 64, row, col))


def more_gestures(binary):
    """The wheel in a menu and in the character list, a click outside the
    list, Shift with the left button marking an area, a click on the
    background column and the blink line of the colour dialog, and a click
    on another input of a form."""
    with Pano(binary) as p:
        wait_guide(p)
        # The wheel one item down from "S:Single lines", then Enter.
        p.send("F6")
        p.wait_for("F6:DRAW")
        wheel(p, 5, 30)
        p.send("Enter")
        p.wait_for(lambda rows: rows[0].startswith(b"DOUBLE LINES:"))
        p.send("Escape")
        wait_guide(p)
        # The character list: a click outside closes it with nothing chosen;
        # the wheel then steps a row (twelve characters, 0x0A left out) down.
        keys(p, "a")
        special_list(p)
        click(p, 20, 5)
        p.wait_for(lambda rows: b"SPECIAL CHARACTER" not in b"".join(rows))
        wait_guide(p)
        special_list(p)
        wheel(p, 10, 40)
        p.send("Enter")
        p.wait_for(lambda rows: b"SPECIAL CHARACTER" not in b"".join(rows))
        keys(p, "Right")
        assert p.row(2)[1:3] == b"\x0e ", p.row(2)
        keys(p, "Escape")
        wait_guide(p)
        # Shift and the left button mark B..C of row 15; F3 D deletes them.
        go(p, 15, 1)
        keys(p, "ABCD")
        p.send_bytes(report(4, 15, 2) + report(36, 15, 3) + report(4, 15, 3, release=True))
        p.wait_for(lambda rows: position(p) == (15, 2))
        assert p.attrs()[14][1] == 0x70 and p.attrs()[14][2] == 0x70, "the marked area shows in reverse"
        p.send("F3")
        p.wait_for("F3:EDIT")
        keys(p, "D")
        p.wait_for(lambda rows: rows[14][:4] == b"A  D")
        wait_guide(p)
        # The screen colour: BLUE taken in the background column, blink
        # switched on by a click on its line, a click outside accepts.
        p.send("F2")
        p.wait_for("F2:MAIN MENU")
        p.send("C")
        p.wait_for("Foreground")
        row, col = find(p, b"Background")
        click(p, row + 8, col + 1)  # BLUE, eight lines below the heading
        blink_row, blink_col = find(p, b"BLINK OFF")
        click(p, blink_row, blink_col + 2)
        p.wait_for("BLINK ON")
        click(p, 12, 5)
        p.wait_for(lambda rows: b"Foreground" not in b"".join(rows))
        wait_guide(p)
        assert p.attrs()[1][0] & 0xF0 == 0x90, "blinking on blue: %02x" % p.attrs()[1][0]
        # The setup form: a click on its third input takes the cursor there.
        p.send("F7")
        p.wait_for("F7:SETUP")
        p.wait_stable()
        r, c = p.cursor()
        click(p, r + 2, c)
        p.wait_for(lambda rows: p.cursor() == (r + 2, c))
        p.send("Escape")
        wait_guide(p)
        leave(p)


def restored_after_a_signal(binary):
    with Pano(binary) as p:
        wait_guide(p)
        assert tracking(p) == "11"
        p.kill(signal.SIGTERM)
        p.wait_exit(5)
        assert tracking(p) == "00", "tracking taken back on the emergency way out"
        assert p.tty_restored()


SHELL_PROMPT = b"mouse> "


def prompts(rows):
    return b"".join(rows).count(SHELL_PROMPT)


def modes_off(p):
    """Neither mouse tracking nor bracketed paste is left on for the shell: a
    paste reaches it without the markers (its echo would show them as ^[[200~)."""
    assert tracking(p) == "00", "mouse tracking left on: %s" % tracking(p)
    p.paste("zz")
    p.wait_for("zz")
    rows = p.wait_stable()
    assert b"[200~" not in b"".join(rows), "bracketed paste left on:\n%s" % "\n".join(p.text())
    p.send("C-u")  # the pasted text off the shell's line


def modes_taken_back_on_every_way_out(binary):
    """pano started from a shell with job control but no line editor (which
    would switch bracketed paste itself) and left by the exit question, by
    SIGTERM, and stopped by SIGTSTP and taken up again with fg."""
    work = tempfile.mkdtemp(prefix="panomousemodes")
    line = "sh -c 'echo $$ > pano.pid; exec %s'" % os.path.abspath(binary)
    for way in ("exit", "SIGTERM", "stop"):
        with Pano(binary, cwd=work, env={"PS1": SHELL_PROMPT.decode()}, command="bash --norc --noprofile --noediting -i") as p:
            p.wait_for(lambda rows: prompts(rows) == 1)
            p.send(line, "Enter")
            wait_guide(p)
            assert tracking(p) == "11", tracking(p)
            with open(os.path.join(work, "pano.pid")) as f:
                pid = int(f.read())
            if way == "exit":
                p.send("Escape")
                p.wait_for("EXIT: Are you sure?")
                p.send("y")
            else:
                os.kill(pid, signal.SIGTERM if way == "SIGTERM" else signal.SIGTSTP)
            p.wait_for(lambda rows: prompts(rows) == 2, timeout=10)
            modes_off(p)
            if way == "stop":
                p.send("fg", "Enter")
                wait_guide(p)
                assert tracking(p) == "11", "mouse tracking asked again after fg: %s" % tracking(p)
                click(p, 10, 20)
                p.wait_for(lambda rows: position(p) == (10, 20))
                p.send("Escape")
                p.wait_for("EXIT: Are you sure?")
                p.send("y")
                p.wait_for(lambda rows: prompts(rows) == 3, timeout=10)
                modes_off(p)
        os.unlink(os.path.join(work, "pano.pid"))
    shutil.rmtree(work, ignore_errors=True)


def no_mouse_where_not_wanted(binary):
    for term, env in (("vt100", {}), (None, {"PANO_MOUSE": "0"})):
        with Pano(binary, term=term, env=env) as p:
            p.wait_for("F1:Help")
            assert tracking(p) == "00", "%s %s asks for the mouse" % (term, env)
            leave(p)


def main(binary):
    tmp = tempfile.mkdtemp(prefix="panomouse")
    drag_equals_keys(binary, tmp)
    menus_and_drawing(binary)
    dialogs(binary)
    more_gestures(binary)
    restored_after_a_signal(binary)
    modes_taken_back_on_every_way_out(binary)
    no_mouse_where_not_wanted(binary)
    shutil.rmtree(tmp, ignore_errors=True)
    print("ok")


if __name__ == "__main__":
    main(sys.argv[1])
