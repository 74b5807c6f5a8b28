// The editing loop's keys over the headless backend: tables of key sequences
// and the screen and cursor they leave.
#include <gtest/gtest.h>

#include "core/dispatch.h"
#include "core/display.h"
#include "core/editloop.h"
#include "core/planes.h"
#include "design/boxes.h"
#include "support/testscreen.h"

using namespace pano;
using namespace pano::test;

namespace {

struct LoopCase {
  const char* name;
  int startRow, startCol;
  std::vector<int> keys;
  int wantRow, wantCol;
  int beeps;
};

class LoopKeys : public ::testing::TestWithParam<LoopCase> {};

// Each case plays its keys from a given position in a fresh editor, so a table row depends on no
// other.
TEST_P(LoopKeys, CursorAndBeeps) {
  const LoopCase& c = GetParam();
  auto& b = freshEditor();
  SETPOS(c.startRow, c.startCol);
  for (int k : c.keys) b.push(k);
  runKeys();
  EXPECT_EQ(curRow, c.wantRow) << c.name;
  EXPECT_EQ(curCol, c.wantCol) << c.name;
  EXPECT_EQ(b.beeps, c.beeps) << c.name;
}

// The edges are those of rows 2 to 25, since row 1 is the top line. Tab here moves 8 columns from
// where the cursor stands, 71 to 79 and 72 to 80, unlike TTYCHR(), which goes to fixed stops.
INSTANTIATE_TEST_SUITE_P(
    Table, LoopKeys,
    ::testing::Values(
        LoopCase{"up at row 2 stays", 2, 5, {0xC8}, 2, 5, 0},
        LoopCase{"down at row 25 stays", 25, 5, {0xD0}, 25, 5, 0},
        LoopCase{"left at col 1 stays", 5, 1, {0xCB}, 5, 1, 0},
        LoopCase{"right at col 80 stays", 5, 80, {0xCD}, 5, 80, 0},
        LoopCase{"tab from 71 to 79", 5, 71, {0x09}, 5, 79, 0},
        LoopCase{"tab from 72 to 80", 5, 72, {0x09}, 5, 80, 0},
        LoopCase{"tab from 1 to 9", 5, 1, {0x09}, 5, 9, 0},
        LoopCase{"pgup to row 2", 9, 7, {0xC9}, 2, 7, 0},
        LoopCase{"pgdn to row 25", 9, 7, {0xD1}, 25, 7, 0},
        LoopCase{"ctrl-home to col 1", 9, 7, {0xF7}, 9, 1, 0},
        LoopCase{"ctrl-end to col 80", 9, 7, {0xF5}, 9, 80, 0},
        LoopCase{"home", 9, 7, {0xC7}, 2, 1, 0},
        LoopCase{"end", 9, 7, {0xCF}, 25, 80, 0},
        LoopCase{"enter on row 25 does nothing", 25, 7, {0x0D}, 25, 7, 0},
        LoopCase{"enter goes to col 1 of next row", 4, 7, {0x0D}, 5, 1, 0},
        LoopCase{"typing at 25,80 beeps", 25, 80, {'x'}, 25, 80, 1},
        LoopCase{"typing at col 80 wraps", 5, 80, {'x'}, 6, 1, 0},
        LoopCase{"backspace at col 1", 5, 1, {0x08}, 5, 1, 0},
        LoopCase{"backspace elsewhere", 5, 4, {0x08}, 5, 3, 0},
        LoopCase{"ctrl-right over blanks to the end beeps", 24, 1, {0xF4}, 25, 80, 1},
        LoopCase{"ctrl-left at start", 2, 1, {0xF3}, 2, 1, 0},
        LoopCase{"ctrl-left with no word beeps", 3, 5, {0xF3}, 2, 1, 1},
        LoopCase{"tint value is refused", 5, 5, {0xFF}, 5, 5, 1},
        LoopCase{"ctrl-j is refused", 5, 5, {0x0A}, 5, 5, 1},
        LoopCase{"arrows at the edge do nothing", 2, 1, {0xC8, 0xCB}, 2, 1, 0}),
    [](const auto& info) {
      // Test names may not contain blanks or punctuation, so these become underscores. Names that
      // differ only in such characters would collide, and the suite needs them unique.
      std::string n = info.param.name;
      for (auto& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

// Row and column count from 1, as on the screen.
struct Cell {
  int row, col, ch;
};

struct DrawCase {
  const char* name;
  int startRow, startCol;
  std::vector<int> keys;
  int wantRow, wantCol;
  std::vector<Cell> drawn;  // every other cell of rows 2..25 stays blank
};

// Draw mode with single lines: an arrow leaves its line character on the
// starting cell and moves from there; at the edge it neither draws nor moves.
TEST(EditLoop, DrawModeArrowKeys) {
  const DrawCase cases[] = {
      {"up", 12, 40, {0xC8}, 11, 40, {{12, 40, 0xB3}}},
      {"down", 12, 40, {0xD0}, 13, 40, {{12, 40, 0xB3}}},
      {"left", 12, 40, {0xCB}, 12, 39, {{12, 40, 0xC4}}},
      {"right", 12, 40, {0xCD}, 12, 41, {{12, 40, 0xC4}}},
      {"up then left", 12, 40, {0xC8, 0xCB}, 11, 39, {{12, 40, 0xB3}, {11, 40, 0xC4}}},
      {"right to column 80", 12, 79, {0xCD, 0xCD}, 12, 80, {{12, 79, 0xC4}}},
      {"up at row 2", 2, 5, {0xC8}, 2, 5, {}},
      {"down at row 25", 25, 5, {0xD0}, 25, 5, {}},
      {"left at column 1", 5, 1, {0xCB}, 5, 1, {}},
      {"right at column 80", 5, 80, {0xCD}, 5, 80, {}},
      {"home moves without drawing", 9, 9, {0xC7}, 2, 1, {}},
      {"end moves without drawing", 9, 9, {0xCF}, 25, 80, {}},
  };
  for (const auto& c : cases) {
    auto& b = freshEditor();
    // The mode and the line characters are set after freshEditor(), which would otherwise clear
    // them again.
    drawMode = 2;
    lineChars.horiz = 0xC4;
    lineChars.vert = 0xB3;
    SETPOS(c.startRow, c.startCol);
    for (int k : c.keys) b.push(k);
    runKeys();
    EXPECT_EQ(curRow, c.wantRow) << c.name;
    EXPECT_EQ(curCol, c.wantCol) << c.name;
    std::vector<std::string> want(24, std::string(80, ' '));
    // The rows wanted start at screen row 2, so row 12, column 40 is want[10][39].
    for (const Cell& d : c.drawn) want[d.row - 2][d.col - 1] = static_cast<char>(d.ch);
    EXPECT_EQ(diffRows(2, want), "") << c.name;
  }
}

// A box on screen rows 5..9, columns 11..30; a bordered one has its top
// border drawn in the outline Plane, which shares the inside's rectangle.
Box& placeBox(int border) {
  Box& b = boxes[ALLOCBOX()];
  b.border = static_cast<uint16_t>(border);
  for (Plane* p : {b.inside, b.outline}) {
    *p = Plane();
    // Planes count from 0, so top 4 and left 10 are screen row 5 and column 11.
    p->top = 4;
    p->left = 10;
    p->height = 5;
    p->width = 20;
    p->attr = 0x1F00;
    p->relative = 1;
  }
  b.inside->fill = ' ';
  ADDPL(b.inside, 1);
  if (border) {
    // A row's cells live behind a handle. The new row must be as wide as the Plane, 20 cells; the
    // outline's other rows stay empty here.
    b.outline->rows[0] = NEWROW(20, 0xC4);
    ADDPL(b.outline, 1);
  }
  // The planes have to be painted before keys are played, so that the display agrees with them.
  REPAINT(0, 0, SCREEN_ROWS, SCREEN_COLS, COUNTPL());
  return b;
}

struct EnterCase {
  const char* name;
  int border, startRow, startCol, wantCol;
};

// Enter looks at what lies under the cursor's column in the next row. The box starts in column 11:
// without a border that is the target, with one it is column 12, and the border row itself counts
// as part of the box. Column 40 is outside, so the cursor goes to column 1.
TEST(EditLoop, EnterLandsOnTheFirstColumnOfWhatLiesBelow) {
  const EnterCase cases[] = {
      {"onto a top border", 2, 4, 15, 12},
      {"inside a bordered box", 2, 6, 15, 12},
      {"inside a borderless box", 0, 6, 15, 11},
      {"screen text beside a box", 2, 6, 40, 1},
  };
  for (const auto& c : cases) {
    auto& b = freshEditor();
    placeBox(c.border);
    SETPOS(c.startRow, c.startCol);
    b.push(0x0D);
    runKeys();
    EXPECT_EQ(curRow, c.startRow + 1) << c.name;
    EXPECT_EQ(curCol, c.wantCol) << c.name;
  }
}

TEST(EditLoop, BackspaceInABoxBlanksTheBoxCell) {
  auto& b = freshEditor();
  Box& box = placeBox(2);
  SETPOS(7, 15);
  b.push({'X', 0x08});
  runKeys();
  EXPECT_EQ(curCol, 15);
  EXPECT_EQ(charAt(7, 15), ' ');
  EXPECT_EQ(attrAt(7, 15), 0x1F);
  // Screen row 7, column 15 is row 2, cell 4 of a box that starts at row 5, column 11.
  EXPECT_EQ(SPADDR(box.inside->rows[2])[4], ' ');
  // The screen's own row 7 was never allocated, which shows that neither the X nor the blank went
  // through to the text under the box.
  EXPECT_EQ(screenPlane.rows[6], NULL_HANDLE);
}

TEST(EditLoop, TypingWritesIntoScreenPlaneAndDisplay) {
  auto& b = freshEditor();
  SETPOS(3, 5);
  b.type("HELLO");
  runKeys();
  EXPECT_EQ(rowText(3).substr(4, 5), "HELLO");
  EXPECT_EQ(attrAt(3, 5), 0x07);
  // GETCELL() counts from 0, so row 2, column 4 is the screen position 3,5; the last argument
  // picks the screen Plane.
  EXPECT_EQ(*GETCELL(2, 4, 0), 'H');
  EXPECT_EQ(curCol, 10);
  // The position indicator shows the dBASE coordinates: row 2, column 9.
  EXPECT_EQ(rowText(1).substr(74), "@ 2, 9");
}

// Ins opens a blank at column 2 and leaves the cursor there. The first Del closes that gap again
// and the second removes the B, which gives ACDE.
TEST(EditLoop, InsertAndDeleteShiftTheRun) {
  auto& b = freshEditor();
  SETPOS(3, 1);
  b.type("ABCDE");
  b.push({0xC7, 0xD0, 0xCD, 0xD2});  // home, down: row 3 col 1, right, Ins
  runKeys();
  EXPECT_EQ(rowText(3).substr(0, 7), "A BCDE ");
  EXPECT_EQ(curCol, 2);
  b.push(0xD3);
  b.push(0xD3);
  runKeys();
  EXPECT_EQ(rowText(3).substr(0, 7), "ACDE   ");
}

TEST(EditLoop, InsertAtFullRunLosesColumn80) {
  auto& b = freshEditor();
  SETPOS(4, 1);
  // Fills columns 1 to 79, so i = 78 is the letter in column 79.
  for (int i = 0; i < 79; ++i) b.push('a' + i % 26);
  b.push('Z');  // column 80, wraps to row 5
  runKeys();
  // Typing in column 80 has moved the cursor to row 5, so it has to be brought back.
  SETPOS(4, 1);
  b.push(0xD2);
  runKeys();
  EXPECT_EQ(charAt(4, 1), ' ');
  EXPECT_EQ(charAt(4, 2), 'a');
  // The Z has been pushed off the row, and column 80 now holds the former column 79: 78 % 26 is 0,
  // the letter a.
  EXPECT_EQ(charAt(4, 80), 'a' + 78 % 26);
}

// Nothing stands to the right of column 80 that could move in, so the cell becomes blank and the X
// before it stays.
TEST(EditLoop, DeleteAtLastCellOnlyBlanksIt) {
  auto& b = freshEditor();
  SETPOS(4, 79);
  b.type("XY");
  runKeys();
  SETPOS(4, 80);
  b.push(0xD3);
  runKeys();
  EXPECT_EQ(charAt(4, 79), 'X');
  EXPECT_EQ(charAt(4, 80), ' ');
}

// The words start in columns 1, 5 and 10. The second jump has to pass both blanks after two, and
// the jumps back stop at the starts of the words.
TEST(EditLoop, WordJumps) {
  auto& b = freshEditor();
  SETPOS(3, 1);
  b.type("one two  three");
  b.push({0xC7, 0xD0});  // row 3, col 1
  b.push(0xF4);
  runKeys();
  EXPECT_EQ(curCol, 5);
  b.push(0xF4);
  runKeys();
  EXPECT_EQ(curCol, 10);
  b.push(0xF3);
  runKeys();
  EXPECT_EQ(curCol, 5);
  b.push(0xF3);
  runKeys();
  EXPECT_EQ(curCol, 1);
}

// The word runs up to column 80, so the search has to go on in the next row, past its two blanks
// to the d in column 3.
TEST(EditLoop, WordRightCrossesRows) {
  auto& b = freshEditor();
  SETPOS(3, 78);
  b.type("abc");  // 78, 79, 80 -> cursor wraps to row 4 col 1
  b.type("  d");
  SETPOS(3, 78);
  runKeys();
  // Playing the typed text has moved the cursor to row 4, so the jump needs its starting point
  // again.
  SETPOS(3, 78);
  b.push(0xF4);
  runKeys();
  EXPECT_EQ(curRow, 4);
  EXPECT_EQ(curCol, 3);
}

// A command may leave the cursor on the top line or below row 25; a word jump
// from there must stop instead of stepping on forever.
TEST(EditLoop, WordJumpsFromOutsideThePaintedAreaStop) {
  auto& b = freshEditor();
  SETPOS(1, 10);
  // The jumps are called directly because no keys are needed to reach these positions. To the left
  // the jump ends silently; to the right it beeps once.
  WORDLEFT();
  EXPECT_EQ(curRow, 1);
  EXPECT_EQ(curCol, 10);
  EXPECT_EQ(b.beeps, 0);
  SETPOS(26, 5);
  WORDRIGHT();
  EXPECT_EQ(curRow, 26);
  EXPECT_EQ(curCol, 5);
  EXPECT_EQ(b.beeps, 1);
}

TEST(EditLoop, EscAsksAndNoContinues) {
  auto& b = freshEditor();
  b.push({0x1B, 'n'});
  // runKeys() gives true when the script ran out with the loop still going, and false when the
  // loop itself ended, as it does after the Y below.
  EXPECT_TRUE(runKeys());
  EXPECT_EQ(rowText(1).substr(0, 74),
            " F1:Help  F2:MAIN  F3:Edit  F4:Field  F5:Box  F6:Draw  F7:Setup  ESC:Exit ");
  b.push({0x1B, 'y'});
  EXPECT_FALSE(runKeys());
}

TEST(EditLoop, EscInDrawModeNeverAsks) {
  auto& b = freshEditor();
  drawMode = 2;
  b.push(0x1B);
  // This alone would not reveal a question, as the script would run out while it waited. The key
  // guide on row 1 does, because a question would have replaced it.
  EXPECT_TRUE(runKeys());
  EXPECT_EQ(drawMode, 0);
  EXPECT_EQ(rowText(1).substr(0, 9), " F1:Help ");
}

// These codes are typed as characters, unlike 0x08, 0x09, 0x0D and 0x1B, which act as keys, and
// 0x0A and 0xFF, which are refused.
TEST(EditLoop, ControlCharactersTypeTheirGlyphs) {
  auto& b = freshEditor();
  SETPOS(3, 1);
  b.push({0x03, 0x01, 0x8F});
  runKeys();
  EXPECT_EQ(charAt(3, 1), 0x03);
  EXPECT_EQ(charAt(3, 2), 0x01);
  EXPECT_EQ(charAt(3, 3), 0x8F);
}

TEST(EditLoop, TitleStaysUntilFirstKeyWhichIsActedOn) {
  auto& b = freshSession();
  b.type("Q");
  // The loop is called directly after freshSession() so that the title is still up when the Q
  // arrives. ScriptEnd is the expected way out once the key has been handled.
  try {
    EDITLOOP();
  } catch (const ScriptEnd&) {
  }
  // The key that removes the title is not swallowed: it is typed at the starting position, row 2,
  // column 1.
  EXPECT_EQ(charAt(2, 1), 'Q');
  EXPECT_EQ(rowText(25), std::string(80, ' '));
}

TEST(EditLoop, TitleLine) {
  freshEditor();
  SHOWTITLE();
  std::string t = rowText(25);
  EXPECT_EQ(t.substr(0, 38), "  Database Panel Layout Studio  v1.07a");
  EXPECT_EQ(attrAt(25, 1), 0x0F);
  // The version starts in column 33, after 2 blanks, the 28 characters of the title and 2 more
  // blanks, and is not bright.
  EXPECT_EQ(attrAt(25, 33), 0x07);
  EXPECT_EQ(t.substr(38, 12), std::string(12, ' '));
  // 38 columns of title, 12 blanks and 29 characters make 79, so the notice still fits on the row
  // of 80; a longer one may not.
  EXPECT_EQ(std::string(MAKER_NOTICE).size(), 29u);
}

}  // namespace
