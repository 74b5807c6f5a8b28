"""The web page pano-convert writes, rendered by a real browser (headless
chromium) at two zooms: the box's lines join from row to row, and the
colours and glyphs of the cells are those of the design. Skips, saying so,
where chromium is not installed."""

import os
import shutil
import subprocess
import tempfile
import unittest

from panotest import skip
# test_convert takes the binary from the command line.
from test_convert import BOX_LEFT, BOX_TOP, CGA, SampleDir, convert, near, read, read_png

browser = shutil.which("chromium") or shutil.which("chromium-browser")


class WebPage(SampleDir):
    def test_html_page_in_a_real_browser(self):
        self.assertEqual(convert("SAMPLE.PN", "SAMPLE.HTM", cwd=self.dir).returncode, 0)
        page = read(self.path("SAMPLE.HTM"))
        self.assertNotIn(b"http", page, "the page loads nothing from outside")

        def screenshot(zoom):
            profile = tempfile.mkdtemp(prefix="pano-chromium-")
            self.addCleanup(shutil.rmtree, profile, True)
            shot = self.path("shot%d.png" % zoom)
            flags = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update", "--disable-sync",
                     "--user-data-dir=" + profile, "--window-size=800,500", "--hide-scrollbars",
                     "--force-device-scale-factor=%d" % zoom, "--screenshot=" + shot]
            if os.geteuid() == 0:
                flags.append("--no-sandbox")
            subprocess.run([browser, *flags, "file://" + self.path("SAMPLE.HTM")],
                           capture_output=True, timeout=120)
            self.assertTrue(os.path.exists(shot), "chromium wrote no screenshot")
            width, height, px = read_png(shot)
            self.assertEqual((width, height), (800 * zoom, 500 * zoom))
            return px

        # Rows touch: down the two lines of the box's left side, from the
        # corner's row to the bottom corner's, no pixel of the background
        # shows between one row and the next, at either zoom.
        for zoom in (1, 2):
            px = screenshot(zoom)
            for x in ((BOX_LEFT - 1) * 10 + 3, (BOX_LEFT - 1) * 10 + 7):
                gaps = [y for y in range(BOX_TOP * 20 * zoom, (BOX_TOP + 2) * 20 * zoom)
                        if not near(px[y][x * zoom], CGA[14])]
                self.assertEqual(gaps, [], "zoom %d: the line at x=%d breaks at these rows" % (zoom, x))
        px = screenshot(1)

        def cell(r, c):  # the pixels of a 1-based cell (10 x 20 each)
            return [px[y][x] for y in range((r - 1) * 20, r * 20) for x in range((c - 1) * 10, c * 10)]

        def corner_pixel(r, c):
            return px[(r - 1) * 20 + 1][(c - 1) * 10 + 1]

        self.assertEqual(corner_pixel(BOX_TOP + 1, BOX_LEFT + 3), CGA[1], "blue inside the box")
        self.assertEqual(corner_pixel(6, 35), CGA[7], "the field's white (light grey) background")
        self.assertEqual(corner_pixel(2, 1), CGA[0], "black screen")
        self.assertTrue(any(near(p, CGA[15]) for p in cell(BOX_TOP + 1, BOX_LEFT + 1)), "bright white H")
        yellow = CGA[14]
        # The corner: lines in its lower right, nothing in its upper left.
        top_left = cell(BOX_TOP, BOX_LEFT)
        upper_left = [px[y][x] for y in range((BOX_TOP - 1) * 20, (BOX_TOP - 1) * 20 + 6)
                      for x in range((BOX_LEFT - 1) * 10, (BOX_LEFT - 1) * 10 + 3)]
        self.assertTrue(any(near(p, yellow) for p in top_left), "the corner is drawn")
        self.assertFalse(any(near(p, yellow) for p in upper_left), "the corner opens to the lower right")
        # A horizontal double line reaches across its cell at mid height.
        y_mid = [(BOX_TOP - 1) * 20 + dy for dy in range(4, 16)]
        for x in ((BOX_LEFT + 4) * 10 + 1, (BOX_LEFT + 4) * 10 + 8):
            self.assertTrue(any(near(px[y][x], yellow) for y in y_mid), "line at x=%d" % x)
        # The vertical line of the left side, in the rows below the corner.
        x_mid = [(BOX_LEFT - 1) * 10 + dx for dx in range(2, 9)]
        for y in ((BOX_TOP) * 20 + 1, (BOX_TOP) * 20 + 18):
            self.assertTrue(any(near(px[y][x], yellow) for x in x_mid), "side at y=%d" % y)



if __name__ == "__main__":
    if not browser:
        skip("chromium is not installed")
    unittest.main()
