"""Saves that fail part way, for the end-to-end tests of a full disk and of a
file size limit: a screen file and its backup made first, then saves over
them that must leave both as they were."""

import os

from panotest import read_file, save_as, save_over, wait_guide


def saved_twice(p, directory, text, more):
    """Types `text` and saves it as DEMO.PN, then types `more` and saves over
    it; DEMO.BAK must hold the first file. Returns the first and the second
    DEMO.PN."""
    p.send(text)
    p.wait_for(text)
    save_as(p, "demo")
    wait_guide(p)
    first = read_file(directory, "DEMO.PN")
    p.send(more)
    p.wait_for(text + more)
    save_over(p, "DEMO.PN")
    wait_guide(p)
    second = read_file(directory, "DEMO.PN")
    assert read_file(directory, "DEMO.BAK") == first
    return first, second


def failed_saves(p, directory, message, cause, painted, kept, files, times=3):
    """Saves over DEMO.PN `times` times in a row, each of which must fail:
    `message` starts the top line until a key, the program still runs
    (`cause` names what would have ended it), rows 2 to 25 are still
    `painted`, the files of `kept` (name -> bytes) are as they were, and
    `directory` holds exactly `files`."""
    for attempt in range(1, times + 1):
        save_over(p, "DEMO.PN")
        rows = p.wait_for("not fully written")
        assert rows[0].startswith(message), rows[0]
        assert p.alive(), "%s ended the program" % cause
        p.send("x")
        wait_guide(p)
        assert p.screen()[1:] == painted, "the design changed after failed save %d" % attempt
        for name, data in kept.items():
            assert read_file(directory, name) == data, "failed save %d changed %s" % (attempt, name)
        assert sorted(os.listdir(directory)) == files, os.listdir(directory)
