"""Keystroke movies end to end: a design painted and saved under `pano TO
a.mov` comes out byte for byte the same under `pano FROM a.mov` in a fresh
directory; FROM and TO together record a second movie with the same effect;
the F8 menu records, pauses and ends a movie typed by hand.

Run as: python3 test_movies.py <path-to-pano>
"""

import os
import shutil
import signal
import sys
import tempfile
import traceback

from panotest import Pano, same_bytes

GUIDE = " F1:Help  F2:MAIN  F3:Edit"
RUN_TIMEOUT = 30.0  # replays wait out the notes of the recorded F10 keys


def host_file(directory, name):
    """The bytes of a file of the directory, its name matched in any case."""
    for entry in os.listdir(directory):
        if entry.upper() == name.upper():
            with open(os.path.join(directory, entry), "rb") as f:
                return f.read()
    raise AssertionError("no file %s in %s: %s" % (name, directory, os.listdir(directory)))


def paint_and_save(p):
    """Types text (with a "~", which the recorder must escape), sets the
    screen colour with the colour dialog hidden by F10, saves DESIGN.PN and
    exits."""
    p.wait_for(GUIDE)
    p.send("HELLO ~ MOVIES", "Enter", "Tab", "second line")
    p.send("F10")  # hides the colour dialog: its keys still work
    p.wait_for(GUIDE, 10)
    p.send("F2", "C", "Down", "Down", "Right", "Down", "Enter")
    p.send("F10")
    p.wait_for(GUIDE, 10)
    p.send("End", "e", "F2", "S")
    p.wait_for("What file to save in?")
    p.send("design", "Enter")
    p.wait_for(GUIDE, 10)
    p.send("Escape")
    p.wait_for("EXIT: Are you sure?")
    p.send("y")


def run_to_exit(binary, args, cwd, drive=None):
    with Pano(binary, args=args, cwd=cwd) as p:
        if drive:
            drive(p)
        status = p.wait_exit(RUN_TIMEOUT)
        assert status == 0, "pano %s ended with %s" % (args, status)


def test_record_then_replay(binary, tmp):
    one, two, three, four = (os.path.join(tmp, d) for d in ("one", "two", "three", "four"))
    for d in (one, two, three, four):
        os.mkdir(d)

    run_to_exit(binary, ["TO", "a.mov"], one, paint_and_save)
    movie = host_file(one, "a.mov")
    design = host_file(one, "DESIGN.PN")
    assert movie.endswith(b"\x1a"), movie
    assert b"~~~" in movie, "the typed ~ is stored behind an empty comment: %r" % movie
    assert b"\xc2" not in movie, "F8 is never recorded"

    # The movie holds the exit too, so the replay ends by itself.
    shutil.copy(os.path.join(one, host_name(one, "a.mov")), os.path.join(two, "a.mov"))
    run_to_exit(binary, ["FROM", "a.mov"], two)
    diff = same_bytes(design, host_file(two, "DESIGN.PN"))
    assert diff is None, "replayed design differs: %s" % diff

    # Both words: the replayed keys are recorded into the second movie.
    shutil.copy(os.path.join(one, host_name(one, "a.mov")), os.path.join(three, "a.mov"))
    run_to_exit(binary, ["FROM", "a.mov", "TO", "b.mov"], three)
    diff = same_bytes(movie, host_file(three, "b.mov"))
    assert diff is None, "the copy made while replaying differs: %s" % diff
    diff = same_bytes(design, host_file(three, "DESIGN.PN"))
    assert diff is None, "design saved while copying differs: %s" % diff

    shutil.copy(os.path.join(three, host_name(three, "b.mov")), os.path.join(four, "b.mov"))
    run_to_exit(binary, ["FROM", "b.mov"], four)
    diff = same_bytes(design, host_file(four, "DESIGN.PN"))
    assert diff is None, "the second movie's design differs: %s" % diff


def host_name(directory, name):
    return next(e for e in os.listdir(directory) if e.upper() == name.upper())


def test_menu_records_pauses_and_ends(binary, tmp):
    work = os.path.join(tmp, "menu")
    os.mkdir(work)
    with Pano(binary, cwd=work) as p:
        p.wait_for(GUIDE)
        p.send("F8")
        p.wait_for("MOVIES")
        p.send("Enter")  # begin recording
        p.wait_for("What file to record into?")
        p.send("m.mov", "Enter")
        p.wait_for(GUIDE)
        p.send("ab")
        p.send("F8")
        p.wait_for("(currently recording to M.MOV)")
        p.send("Down", "Enter")  # pause: the menu stays open
        p.wait_for("(M.MOV is on pause)")
        p.send("Escape")
        p.wait_for(GUIDE)
        p.send("cd")  # typed while paused: not recorded
        p.send("F8")
        p.wait_for("MOVIES")
        p.send("Down", "Down", "Enter")  # resume closes the menu
        p.wait_for(lambda rows: b"MOVIES" not in rows[2])
        p.send("e")
        p.send("F8")
        p.wait_for("(currently recording to M.MOV)")
        p.send("Down", "Down", "Down", "Enter")  # end
        p.wait_for(lambda rows: b"(currently recording" not in b"".join(rows))
        rows = p.screen()
        assert rows[1][:4] == b"abcd", rows[1]
        p.send("Escape")
        p.wait_for(GUIDE)
        p.send("Escape")
        p.wait_for("EXIT: Are you sure?")
        p.send("y")
        assert p.wait_exit(10) == 0
    got = host_file(work, "m.mov")
    assert got == b"abe\x1a", got


def test_hand_made_movie_with_pause_point(binary, tmp):
    work = os.path.join(tmp, "hand")
    os.mkdir(work)
    with open(os.path.join(work, "demo.mov"), "wb") as f:
        f.write(b"~ typed by hand ~Hi\r\n\xc3there~ a comment left open")
    with Pano(binary, args=["from", "demo.mov"], cwd=work) as p:
        rows = p.wait_for(lambda rows: rows[1].startswith(b"Hi "))
        assert rows[2].strip() == b"", "the pause point waits: %r" % rows[2]
        p.send("x")  # the pause point's key is thrown away
        p.wait_for("   End of movie file DEMO.MOV")
        rows = p.wait_for(GUIDE, 10)
        assert rows[1] == b"Hi".ljust(80), rows[1]
        assert rows[2] == b"there".ljust(80), rows[2]
        p.send("Escape")
        p.wait_for("EXIT: Are you sure?")
        p.send("y")
        assert p.wait_exit(10) == 0


def test_hangup_closes_the_recording(binary, tmp):
    """A lost terminal keeps what was recorded: the keys and the end mark."""
    work = os.path.join(tmp, "hup")
    os.mkdir(work)
    with Pano(binary, args=["TO", "h.mov"], cwd=work) as p:
        p.wait_for(GUIDE)
        p.send("hello")
        p.wait_for(lambda rows: rows[1].startswith(b"hello"))
        p.kill(signal.SIGHUP)
        assert p.wait_exit(10) == 128 + signal.SIGHUP
    got = host_file(work, "h.mov")
    assert got == b"hello\x1a", got


def test_to_keeps_the_older_movie_and_from_to_the_same_is_refused(binary, tmp):
    """TO over an existing movie keeps it as .BAK, as a save does; FROM and TO
    of the same file (another letter case) refuse the recording, so the movie
    plays whole and is not emptied."""
    work = os.path.join(tmp, "same")
    os.mkdir(work)
    with open(os.path.join(work, "X.MOV"), "wb") as f:
        f.write(b"older movie\x1a")
    with Pano(binary, args=["TO", "x.mov"], cwd=work) as p:
        p.wait_for(GUIDE)
        p.send("new")
        p.wait_for(lambda rows: rows[1].startswith(b"new"))
        p.send("Escape")
        p.wait_for("EXIT: Are you sure?")
        p.send("y")
        assert p.wait_exit(10) == 0
    assert host_file(work, "X.BAK") == b"older movie\x1a"
    assert host_file(work, "X.MOV").startswith(b"new"), host_file(work, "X.MOV")

    with open(os.path.join(work, "A.MOV"), "wb") as f:
        f.write(b"played\x1a")
    with Pano(binary, args=["FROM", "A.MOV", "TO", "a.mov"], cwd=work) as p:
        p.wait_for(lambda rows: rows[1].startswith(b"played"), 10)
        p.wait_for(GUIDE, 10)
        assert b"currently recording" not in b"".join(p.screen())
        p.send("Escape")
        p.wait_for("EXIT: Are you sure?")
        p.send("y")
        assert p.wait_exit(10) == 0
    assert host_file(work, "A.MOV") == b"played\x1a"
    assert "A.BAK" not in [e.upper() for e in os.listdir(work)], os.listdir(work)


def test_bad_movie_names(binary, tmp):
    work = os.path.join(tmp, "bad")
    os.mkdir(work)
    with Pano(binary, args=["FROM", "nothere.mov"], cwd=work) as p:
        p.wait_for("Can't open movie file nothere.mov: No such file or directory")
        p.wait_for(GUIDE, 10)
        p.send("Escape")
        p.wait_for("EXIT: Are you sure?")
        p.send("y")
        assert p.wait_exit(10) == 0


def main():
    binary = sys.argv[1]
    tests = [test_record_then_replay, test_menu_records_pauses_and_ends,
             test_hand_made_movie_with_pause_point, test_hangup_closes_the_recording,
             test_to_keeps_the_older_movie_and_from_to_the_same_is_refused, test_bad_movie_names]
    failed = 0
    for t in tests:
        tmp = tempfile.mkdtemp(prefix="pano-e2e-movies-")
        try:
            t(binary, tmp)
            print("PASS", t.__name__)
        except Exception:
            failed += 1
            print("FAIL", t.__name__)
            traceback.print_exc()
        finally:
            shutil.rmtree(tmp, ignore_errors=True)
    print("%d passed, %d failed" % (len(tests) - failed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
