// The help screen over the headless backend: the general help's window rows,
// and the help command from the editing loop restoring screen and cursor.
#include <gtest/gtest.h>

#include <cstring>

#include "core/display.h"
#include "core/screensave.h"
#include "support/testscreen.h"
#include "ui/help.h"
#include "ui/settings.h"

using namespace pano;
using namespace pano::test;

namespace {

// Compares the help window with a stored picture of it, then checks its colours and how the
// editing loop opens and closes it. The rows here are what windowDiff holds against the left 74
// columns of the display. The window is read while it is still up: SHOWHELP called with no key
// queued ends in ScriptEnd, and runKeys given just the opening key stops at the same wait. The
// closing test supplies a second key and looks at what is left afterwards.
const std::vector<std::string> HELP_ROWS = {
    "\xD5" + std::string(31, '\xCD') + " F1:Help " + std::string(32, '\xCD') + "\xB8",
    "\xB3            Database Panel Layout Studio      General Help              \xB3",
    "\xB3                                                                        \xB3",
    "\xB3  All Screen commands are grouped in menus. The menus pop down when     \xB3",
    "\xB3  you type one of the F keys listed on the top line of the screen.      \xB3",
    "\xB3  You can then select a command with the appropriate letter or the      \xB3",
    "\xB3  arrow keys.                                                           \xB3",
    "\xB3                                                                        \xB3",
    "\xB3  Cursor Movement:                  Up   Down  Left  Right              \xB3",
    "\xB3    one character position          \x18     \x19     \x1B     \x1A                 \xB3",
    "\xB3    to next/previous \"word\"                    ^\x1B    ^\x1A                 \xB3",
    "\xB3    to edge of screen              PgUp  PgDn  ^Home ^End               \xB3",
    "\xB3    corner of screen             Home(top left) End(bottom right)       \xB3",
    "\xB3                                                                        \xB3",
    "\xB3  Insert:    insert space at cursor, shift line to the right            \xB3",
    "\xB3  Delete:    delete character at cursor, shift line to the left         \xB3",
    "\xB3  Backspace: erase character at cursor and move one space to the left   \xB3",
    "\xB3  Alt-U  undo   Alt-R  redo   Alt-T  try the form                       \xB3",
    "\xB3  Alt-M  main   Alt-E  edit   Alt-F  field  Alt-B  box    Alt-D  draw   \xB3",
    "\xB3  Alt-S  setup  Alt-H  help   F8     movies: record, play, pause        \xB3",
    "\xB3  The Alt keys of the menus ask for a command letter on the top line    \xB3",
    "\xB3  Alt-I/O  insert/delete row  Alt-K/L  column  Alt-1..Alt-0  F1..F10    \xB3",
    "\xC3" + std::string(72, '\xC4') + "\xB4",
    "\xB3 Any key to continue                                                    \xB3",
    "\xC0" + std::string(72, '\xC4') + "\xD9",
};

// An empty result means the 25 rows match; otherwise the failed comparison prints the wanted and
// the found text of the rows that differ. Display rows count from 1 and HELP_ROWS from 0, hence r
// - 1.
std::string windowDiff() {
  std::string out;
  for (int r = 1; r <= 25; ++r) {
    std::string got = rowText(r).substr(0, 74);
    if (got != HELP_ROWS[r - 1]) out += "row " + std::to_string(r) + "\n want|" + HELP_ROWS[r - 1] + "|\n got |" + got + "|\n";
  }
  return out;
}

TEST(Help, GeneralHelpWindow) {
  freshEditor();
  // Columns 75 to 80 lie to the right of the window. They are read before it opens, to show that
  // drawing it leaves them alone.
  const std::string right = rowText(10).substr(74);
  EXPECT_THROW(SHOWHELP(generalHelp), ScriptEnd);  // waiting for its key
  EXPECT_EQ(windowDiff(), "");
  EXPECT_EQ(rowText(10).substr(74), right);
  // The joint at the left end of the divider has the frame colour, the line itself the text
  // colour. The shift brings the attribute down from the high byte.
  EXPECT_EQ(attrAt(23, 1), frameAttr >> 8);
  EXPECT_EQ(attrAt(23, 2), textAttr >> 8);
  EXPECT_EQ(attrAt(24, 2), textAttr >> 8);
}

TEST(Help, MonochromeTitleInReverseVideo) {
  freshSession();
  std::memcpy(settings.colorMode, "M", 2);
  SETCOLORS();
  EXPECT_THROW(SHOWHELP(generalHelp), ScriptEnd);
  // The corner and 31 line cells fill columns 1 to 32, so the nine cells of the title are 33 to
  // 41.
  for (int c = 33; c <= 41; ++c) EXPECT_EQ(attrAt(1, c), 0x70) << c;  // " F1:Help "
  EXPECT_EQ(attrAt(1, 32), 0x07);
  EXPECT_EQ(attrAt(1, 42), 0x07);
}

TEST(Help, AnyKeyClosesAndTheLoopRestoresScreenAndCursor) {
  for (int open : {int(KEY_F1), int(KEY_ALT_H)}) {
    for (int close : {int('x'), int(KEY_F2), int(KEY_ESC)}) {
      auto& b = freshEditor();
      SETPOS(7, 12);
      b.type("PAINT");
      runKeys();
      const std::string before = screenText();
      const int row = curRow, col = curCol;
      b.push({open, close});
      runKeys();
      // An unchanged screen also shows that the closing key is used up: 'x' is not typed after
      // PAINT.
      EXPECT_EQ(screenText(), before) << open << " " << close;
      EXPECT_EQ(curRow, row);
      EXPECT_EQ(curCol, col);
      EXPECT_EQ(saveDepth, 0);
      EXPECT_EQ(b.beeps, 0);
    }
  }
}

TEST(Help, OpenFromTheLoopDrawsTheGeneralHelp) {
  auto& b = freshEditor();
  b.push(KEY_ALT_H);
  runKeys();  // the script ends while the help waits
  EXPECT_EQ(windowDiff(), "");
}

}  // namespace
