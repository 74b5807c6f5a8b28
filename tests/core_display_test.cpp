// The display layer: writes, wrapping and scrolling, the position indicator,
// the yes/no question and the text helpers.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/display.h"
#include "support/testscreen.h"

using namespace pano;
using namespace pano::test;

namespace {

// Writing in column 80 only leaves the column at 81; the scroll or line change waits for the next
// write. The video offset has already moved on, from 478 to 480, the first cell of row 4.
TEST(Display, WriteInColumn80WrapsOnTheNextWrite) {
  freshSession();
  SETPOS(3, 80);
  PUTCHR('a');
  EXPECT_EQ(curCol, 81);
  EXPECT_EQ(videoOffset, 3 * 160);
  PUTCHR('b');
  EXPECT_EQ(charAt(4, 1), 'b');
  SETPOS(25, 80);
  PUTCHR('y');
  PUTCHR('z');  // scrolls
  EXPECT_EQ(charAt(25, 1), 'z');
  EXPECT_EQ(charAt(24, 80), 'y');
  // The 'b' was written in row 4 and is found in row 3 because the write of 'z' scrolled the
  // screen once.
  EXPECT_EQ(charAt(3, 1), 'b');
}

// VIDEOOUT stores the cells that fall on the screen and drops the rest,
// wherever the run starts and ends.
TEST(Display, VideoOutKeepsToTheScreen) {
  // Offsets are in bytes, counts in cells. At -6 a run of 5 covers -6, -4, -2, 0 and 2, so only
  // its last two cells are stored. The odd offset 7 is rounded down to cell 3.
  struct Case {
    int offset, count;
  } cases[] = {{0, SCREEN_CELLS}, {160, 80}, {SCREEN_BYTES - 4, 2}, {SCREEN_BYTES - 4, 5},
               {-6, 5}, {-2, 1}, {SCREEN_BYTES, 3}, {7, 3}, {100, 0}};
  std::vector<uint16_t> source(SCREEN_CELLS + 10);
  for (size_t i = 0; i < source.size(); ++i) source[i] = static_cast<uint16_t>(0x1700 + i % 200);
  // The expected screen is worked out cell by cell from a copy taken before the call, so a cell
  // changed outside the run is noticed as well.
  for (const Case& c : cases) {
    freshSession();
    std::vector<uint16_t> want(videoMem, videoMem + SCREEN_CELLS);
    for (int i = 0; i < c.count; ++i) {
      int o = c.offset + 2 * i;
      if (o >= 0 && o < SCREEN_BYTES) want[o / 2] = source[i];
    }
    VIDEOOUT(source.data(), c.offset, c.count);
    EXPECT_TRUE(std::equal(want.begin(), want.end(), videoMem)) << c.offset << " " << c.count;
  }
}

TEST(Display, ShowCurPastTheEndScrolls) {
  auto& b = freshSession();
  SETPOS(2, 1);
  PUTCHR('m');
  // Column 81 of the last row is a pending wrap; showing the cursor has to carry it out, and that
  // scrolls. The backend counts from 0, so row 25, column 1 is reported as 24, 0.
  SETPOS(25, 81);
  SHOWCUR();
  EXPECT_EQ(charAt(1, 1), 'm');
  EXPECT_EQ(b.cursorRow, 24);
  EXPECT_EQ(b.cursorCol, 0);
}

TEST(Display, LineFeedInStringAndClearToEnd) {
  freshSession();
  SETPOS(5, 3);
  PUTSTR("ab\ncd");
  EXPECT_EQ(charAt(5, 3), 'a');
  EXPECT_EQ(charAt(6, 1), 'c');
  SETPOS(6, 80);
  curAttr = 0x1F00;
  PUTCHR('Q');
  // At column 81 there is nothing left to clear in the row: the 'Q' in column 80 must stay until
  // the position is back on it.
  SETPOS(6, 81);
  CLREOL();
  EXPECT_EQ(charAt(6, 80), 'Q');
  SETPOS(6, 80);
  CLREOL();
  EXPECT_EQ(charAt(6, 80), ' ');
  EXPECT_EQ(curCol, 80);
}

// An expected offset is (row - 1) * 160 + (column - 1) * 2; row 5, column 9 gives 4 * 160 + 16.
struct TtyCase {
  const char* name;
  int row, col, pokes;  // start, then POKECHRs that move only the video offset
  int ch;
  int wantRow, wantCol, wantOffset;
};

TEST(Display, TtyChrControlCharacters) {
  // Tab stops lie at columns 1, 9, 17 and so on, and a tab always moves at least one column: from
  // column 9 it goes to 17. Backspace at column 1 goes to column 80 of the row above, but stays
  // put at the top left corner.
  const TtyCase cases[] = {
      {"tab from column 1", 5, 1, 0, 0x09, 5, 9, 4 * 160 + 16},
      {"tab from column 8", 5, 8, 0, 0x09, 5, 9, 4 * 160 + 16},
      {"tab from column 9", 5, 9, 0, 0x09, 5, 17, 4 * 160 + 32},
      {"cr", 5, 30, 0, 0x0D, 5, 1, 4 * 160},
      {"cr after pokes", 5, 1, 3, 0x0D, 5, 1, 4 * 160},
      {"cr after column 80", 5, 81, 0, 0x0D, 5, 1, 4 * 160},
      {"backspace", 5, 30, 0, 0x08, 5, 29, 4 * 160 + 56},
      {"backspace at column 1", 5, 1, 0, 0x08, 4, 80, 3 * 160 + 158},
      {"backspace at row 1 column 1", 1, 1, 0, 0x08, 1, 1, 0},
      {"bell writes nothing", 5, 30, 0, 0x07, 5, 30, 4 * 160 + 58},
  };
  for (const auto& c : cases) {
    auto& b = freshSession();
    SETPOS(c.row, c.col);
    for (int i = 0; i < c.pokes; ++i) POKECHR('p');
    TTYCHR(c.ch);
    EXPECT_EQ(curRow, c.wantRow) << c.name;
    EXPECT_EQ(curCol, c.wantCol) << c.name;
    EXPECT_EQ(videoOffset, c.wantOffset) << c.name;
    EXPECT_EQ(b.bells, c.ch == 0x07 ? 1 : 0) << c.name;
  }
}

TEST(Display, GetPosRestPosRoundTrip) {
  freshSession();
  // Column 81 is included because a pending wrap has to survive saving and restoring.
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 81; ++c) {
      SETPOS(r, c);
      int p = GETPOS();
      // Moves away first, so that a RESTPOS that did nothing would fail.
      SETPOS(1, 1);
      RESTPOS(p);
      ASSERT_EQ(curRow, r);
      ASSERT_EQ(curCol, c);
    }
}

struct PosCase {
  int row, col;
  const char* text;
};

// The indicator counts from 0 and takes columns 75 to 80, padding each number to two places: row
// 10, column 10 is shown as "@ 9, 9". Drawing it must not disturb the position or the current
// attribute.
TEST(Display, ShowPosRightAligns) {
  const PosCase cases[] = {
      {10, 10, "@ 9, 9"}, {11, 11, "@10,10"}, {25, 80, "@24,79"}, {2, 1, "@ 1, 0"}, {13, 6, "@12, 5"},
      {2, 100, "@ 1,99"}};
  for (const auto& c : cases) {
    freshSession();
    SETPOS(c.row, c.col);
    NORMATTR();
    SHOWPOS();
    std::string want = c.text;
    EXPECT_EQ(rowText(1).substr(74), want) << c.row << "," << c.col;
    EXPECT_EQ(attrAt(1, 75), 0x70);
    EXPECT_EQ(attrAt(1, 80), 0x70);
    EXPECT_EQ(curRow, c.row);
    EXPECT_EQ(curCol, c.col);
    EXPECT_EQ(curAttr, 0x0700);
  }
}

struct AskCase {
  std::vector<int> keys;
  int result;
  int beeps;
};

TEST(Display, AskYnAnswers) {
  // T and F count as Y and N, and Enter and Esc answer no. Other keys beep and the question goes
  // on, so '5', 0xBB, 'Y' gives yes after two beeps; 0xD2 and 0xD3 are passed over without a beep.
  const AskCase cases[] = {
      {{'T'}, 1, 0},   {{'f'}, 0, 0},        {{0x0D}, 0, 0},      {{'y'}, 1, 0},
      {{'5', 0xBB, 'Y'}, 1, 2}, {{0xD3, 0x0D}, 0, 0}, {{0xD2, 'n'}, 0, 0}, {{0x1B}, 0, 0}};
  for (const auto& c : cases) {
    auto& b = freshSession();
    for (int k : c.keys) b.push(k);
    EXPECT_EQ(ASKYN("EXIT: Are you sure?"), c.result);
    EXPECT_EQ(b.beeps, c.beeps);
    EXPECT_EQ(rowText(1).substr(0, 25), "EXIT: Are you sure?(Y/N) ");
    EXPECT_EQ(charAt(1, 26), c.result ? 'Y' : 'N');
  }
}

TEST(Display, MessageWaitsAndRestoresGuide) {
  auto& b = freshSession();
  SETPOS(7, 7);
  b.push('x');
  // The null middle text is skipped. The queued key ends the wait, and only then does the key
  // guide return to row 1; a message without a wait stays on the screen.
  MESSAGE(1, "Hello ", nullptr, "there ");
  EXPECT_EQ(b.beeps, 1);
  EXPECT_EQ(rowText(1).substr(0, 9), " F1:Help ");
  EXPECT_EQ(curRow, 7);
  MESSAGE(0, "abc");
  EXPECT_EQ(rowText(1), "abc" + std::string(77, ' '));
}

// A message never runs past column 80: the middle text (a name) gives way
// with "..", keeping its end, and whatever still does not fit is cut, the
// wait request keeping its room. Row 2 is never touched.
TEST(Display, MessagesKeepToRowOne) {
  const std::string name = "\\VERY\\LONG\\DIRECTORY\\" + std::string(40, 'N') + "\\FORM.PN";
  const std::string a70(70, 'A'), b90(90, 'B');
  struct Case {
    int wait;
    const char* s1;
    const char* s2;
    const char* s3;
    // In the first case the outer texts take 19 and 21 columns and the wait request 21, which
    // leaves 19 for the name: two periods and its last 17 characters. In the second, 80 - 10 - 5
    // leaves 65, so 63 are kept. A single long text with a wait is cut to 80 - 21 = 59.
    std::string shown;
  } cases[] = {
      {1, " CAN'T CREATE FILE ", name.c_str(), ", please re-specify. ",
       " CAN'T CREATE FILE .." + name.substr(name.size() - 17) +
           ", please re-specify. (any key to continue)"},
      {0, "   SAVING ", name.c_str(), " ... ", "   SAVING .." + name.substr(name.size() - 63) + " ... "},
      {1, "Fits: ", "NAME", " ", "Fits: NAME (any key to continue)"},
      {1, a70.c_str(), nullptr, nullptr, std::string(59, 'A') + "(any key to continue)"},
      {0, b90.c_str(), nullptr, nullptr, std::string(80, 'B')},
      {0, "LF ", "A\nB", nullptr, "LF A\nB"},  // a line feed is shown, not obeyed
  };
  for (const auto& c : cases) {
    freshSession();
    SETPOS(2, 1);
    PUTSTR("ROW 2");
    SETPOS(9, 9);
    // A waiting message is read while it waits: the script has no key for it.
    bool waited = false;
    // With no key queued, the wait ends in ScriptEnd. That leaves the message on row 1, where it
    // can be compared before the guide would replace it.
    try {
      MESSAGE(c.wait, c.s1, c.s2, c.s3);
    } catch (const ScriptEnd&) {
      waited = true;
    }
    EXPECT_EQ(waited, c.wait != 0);
    ASSERT_LE(c.shown.size(), 80u);
    std::string want = c.shown;
    want.resize(80, ' ');
    EXPECT_EQ(rowText(1), want);
    EXPECT_EQ(rowText(2).substr(0, 6), "ROW 2 ") << c.shown;
    // A wait cut short by the exception never gets to restore the position, so that is checked
    // only for messages that do not wait.
    if (!c.wait) {
      EXPECT_EQ(GETPOS(), 9 * 256 + 9);
    }
  }
}

TEST(Display, NoteHoldsBetweenOneAndTwoSeconds) {
  auto& b = freshSession();
  // The test clock counts milliseconds and starts at a value other than 0, so the differences
  // measure the hold itself.
  b.clock = 500;
  NOTE("wait");
  EXPECT_GE(b.clock - 500, 1000);
  EXPECT_LE(b.clock - 500, 2000);
}

TEST(Display, TextHelpers) {
  // Room for the longest result, the five digits of 65535, and its terminating zero. UTOA returns
  // the number of digits.
  char buf[8];
  EXPECT_EQ(UTOA(buf, 0), 1);
  EXPECT_STREQ(buf, "0");
  EXPECT_EQ(UTOA(buf, 65535), 5);
  EXPECT_STREQ(buf, "65535");
  EXPECT_EQ(ATOI("  -12"), -12);
  // A foreign character directly behind the digits gives 0x8000, while a space ends the number and
  // an empty text is 0.
  EXPECT_EQ(ATOI("12a"), 0x8000);
  EXPECT_EQ(ATOI(""), 0);
  EXPECT_EQ(ATOI("12 34"), 12);
  EXPECT_EQ(UPCASE('q'), 'Q');
  EXPECT_EQ(UPCASE(0x84), 0x84);
  // Positions count from 1, which leaves 0 free for "not found".
  EXPECT_EQ(LASTPOS("BPREBPRES", 'B'), 5);
  EXPECT_EQ(LASTPOS("ABC", 'Z'), 0);
}

TEST(Display, KeyGuides) {
  freshSession();
  // The guide fills columns 1 to 74 exactly; the position indicator begins in column 75.
  EXPECT_EQ(std::string(topLineText[0]).size(), 74u);
  EXPECT_EQ(std::string(topLineText[2]),
            "SINGLE LINES: \x18 \x19 \x1A \x1B PgUp PgDn ^Home ^End to draw, ESC when done");
  // The guide keeps a blank right after the parenthesis as the place for a character, so a change
  // of its wording must keep SPECIAL_CHAR_POS in step.
  EXPECT_EQ(topLineText[4][SPECIAL_CHAR_POS], ' ');
  EXPECT_EQ(topLineText[4][SPECIAL_CHAR_POS - 1], '(');
}

}  // namespace
