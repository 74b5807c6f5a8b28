"""Keys typed ahead while pano shows a note keep their order and their
boundaries: during "End of movie file", Esc and then y 400 ms later are Esc
(the exit question) and y (yes), never one Alt-Y typed into the design."""

import os
import shutil
import sys
import tempfile
import time
import unittest

from panotest import Pano

BINARY = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 else "build/pano"
NOTE = "End of movie file SHORT.MOV"
ATTEMPTS = 3  # a loaded machine may show the note too late to type into it


class TypeAhead(unittest.TestCase):
    def setUp(self):
        self.cwd = tempfile.mkdtemp(prefix="pano-typeahead-")
        self.addCleanup(shutil.rmtree, self.cwd, True)
        with open(os.path.join(self.cwd, "SHORT.MOV"), "wb") as f:
            f.write(b"abc")

    def during_note(self, typing, after):
        """Plays the movie and types into its end note; `after` checks the
        result. Retried when the note was gone before the typing ended."""
        for _ in range(ATTEMPTS):
            with Pano(BINARY, args=["FROM", "SHORT.MOV"], cwd=self.cwd) as p:
                p.wait_for(NOTE)
                typing(p)
                if NOTE not in "".join(p.text()):
                    continue  # typed after the note: proves nothing
                after(p)
                return
        self.fail("the note never stayed up while typing")

    def test_esc_then_y_is_the_exit_question_answered(self):
        def typing(p):
            p.send_key("Escape")
            time.sleep(0.4)
            p.send("y")

        def after(p):
            self.assertEqual(p.wait_exit(10), 0, "Esc asked, y answered")

        self.during_note(typing, after)

    def test_text_typed_during_the_note_follows_in_order(self):
        def typing(p):
            for c in "hi!":
                p.send(c)
                time.sleep(0.1)

        def after(p):
            p.wait_for(lambda rows: rows[1].startswith(b"abchi!"), 10)
            p.wait_for("@ 1, 6")

        self.during_note(typing, after)


if __name__ == "__main__":
    unittest.main()
