// Line drawing and junction joining over the headless backend: the junction
// tables against the code page 437 box glyphs, the draw-mode keys, the edge
// keys against the Plane under the cursor, and J and A on the display.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "core/display.h"
#include "core/editloop.h"
#include "core/planes.h"
#include "design/boxes.h"
#include "design/draw.h"
#include "design_testkit.h"
#include "support/testscreen.h"

using namespace pano;
using namespace pano::test;

namespace {

// The lines of every code page 437 box-drawing glyph: weights up, down,
// left, right (0 none, 1 single, 2 double), as the glyphs are drawn.
struct Lines {
  int up, down, left, right;
};
const std::map<int, Lines> GLYPHS = {
    {0xB3, {1, 1, 0, 0}}, {0xB4, {1, 1, 1, 0}}, {0xB5, {1, 1, 2, 0}}, {0xB6, {2, 2, 1, 0}},
    {0xB7, {0, 2, 1, 0}}, {0xB8, {0, 1, 2, 0}}, {0xB9, {2, 2, 2, 0}}, {0xBA, {2, 2, 0, 0}},
    {0xBB, {0, 2, 2, 0}}, {0xBC, {2, 0, 2, 0}}, {0xBD, {2, 0, 1, 0}}, {0xBE, {1, 0, 2, 0}},
    {0xBF, {0, 1, 1, 0}}, {0xC0, {1, 0, 0, 1}}, {0xC1, {1, 0, 1, 1}}, {0xC2, {0, 1, 1, 1}},
    {0xC3, {1, 1, 0, 1}}, {0xC4, {0, 0, 1, 1}}, {0xC5, {1, 1, 1, 1}}, {0xC6, {1, 1, 0, 2}},
    {0xC7, {2, 2, 0, 1}}, {0xC8, {2, 0, 0, 2}}, {0xC9, {0, 2, 0, 2}}, {0xCA, {2, 0, 2, 2}},
    {0xCB, {0, 2, 2, 2}}, {0xCC, {2, 2, 0, 2}}, {0xCD, {0, 0, 2, 2}}, {0xCE, {2, 2, 2, 2}},
    {0xCF, {1, 0, 2, 2}}, {0xD0, {2, 0, 1, 1}}, {0xD1, {0, 1, 2, 2}}, {0xD2, {0, 2, 1, 1}},
    {0xD3, {2, 0, 0, 1}}, {0xD4, {1, 0, 0, 2}}, {0xD5, {0, 1, 0, 2}}, {0xD6, {0, 2, 0, 1}},
    {0xD7, {2, 2, 1, 1}}, {0xD8, {1, 1, 2, 2}}, {0xD9, {1, 0, 1, 0}}, {0xDA, {0, 1, 0, 1}},
};

std::set<int> stubSet(int set) { return {stubSets[set], stubSets[set] + STUB_SET_SIZE}; }

// The glyphs with a line of weight w on one side, chosen by side().
template <typename Side>
std::set<int> glyphsWith(int w, Side side) {
  std::set<int> s;
  for (auto& [ch, lines] : GLYPHS)
    if (side(lines) == w) s.insert(ch);
  return s;
}

TEST(Junctions, StubSetsAreTheGlyphsWithThatLine) {
  // The neighbour above must reach down to the cell, the one below up, and so on.
  auto down = [](const Lines& l) { return l.down; };
  auto up = [](const Lines& l) { return l.up; };
  auto right = [](const Lines& l) { return l.right; };
  auto left = [](const Lines& l) { return l.left; };
  EXPECT_EQ(stubSet(UP_SINGLE), glyphsWith(1, down));
  EXPECT_EQ(stubSet(UP_DOUBLE), glyphsWith(2, down));
  EXPECT_EQ(stubSet(DOWN_SINGLE), glyphsWith(1, up));
  EXPECT_EQ(stubSet(DOWN_DOUBLE), glyphsWith(2, up));
  EXPECT_EQ(stubSet(LEFT_SINGLE), glyphsWith(1, right));
  EXPECT_EQ(stubSet(LEFT_DOUBLE), glyphsWith(2, right));
  EXPECT_EQ(stubSet(RIGHT_SINGLE), glyphsWith(1, left));
  EXPECT_EQ(stubSet(RIGHT_DOUBLE), glyphsWith(2, left));
}

TEST(Junctions, TableFollowsItsRule) {
  int nonZero = 0;
  for (int r = 0; r < 3; ++r)
    for (int l = 0; l < 3; ++l)
      for (int d = 0; d < 3; ++d)
        for (int u = 0; u < 3; ++u) {
          int ch = junctionTable[27 * r + 9 * l + 3 * d + u];
          int sides = (u > 0) + (d > 0) + (l > 0) + (r > 0);
          bool mixed = (u && d && u != d) || (l && r && l != r);
          bool wanted = sides >= 2 && !mixed;
          SCOPED_TRACE(testing::Message() << "R" << r << " L" << l << " D" << d << " U" << u);
          if (!wanted) {
            EXPECT_EQ(ch, 0);
            continue;
          }
          ++nonZero;
          ASSERT_TRUE(GLYPHS.count(ch)) << std::hex << ch;
          const Lines& g = GLYPHS.at(ch);
          EXPECT_EQ(g.up, u);
          EXPECT_EQ(g.down, d);
          EXPECT_EQ(g.left, l);
          EXPECT_EQ(g.right, r);
        }
  EXPECT_EQ(nonZero, 40);
}

TEST(LineStyles, SetLinesFillsTheSevenCharacters) {
  freshSession();
  struct Case {
    int style;
    LineChars want;
  } cases[] = {
      {STYLE_NONE, {0, 0, 0, 0, 0, 0, 0}},
      {STYLE_BLANKS, {0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20}},
      {STYLE_SINGLE, {0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3, 0xC5}},
      {STYLE_DOUBLE, {0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA, 0xCE}},
  };
  for (const Case& c : cases) {
    SETLINES(c.style);
    const unsigned char* got = &lineChars.tl;
    const unsigned char* want = &c.want.tl;
    for (int i = 0; i < 7; ++i) EXPECT_EQ(got[i], want[i]) << "style " << c.style << " byte " << i;
  }
}

// Puts text on the painted screen through the plane stack.
void typeAt(int row, int col, const std::string& text) {
  SETPOS(row, col);
  for (unsigned char ch : text) PUTCELL(ch);
}

void drawIn(int mode, int style) {
  drawMode = static_cast<uint16_t>(mode);
  SETLINES(style);
}

TEST(DrawKeys, RightFiveTimesLeavesTheArrivalCellAlone) {
  auto& b = freshEditor();
  typeAt(5, 15, "Q");
  drawIn(2, STYLE_SINGLE);
  SETPOS(5, 10);
  for (int i = 0; i < 5; ++i) b.push(KEY_RIGHT);
  runKeys();
  EXPECT_EQ(rowText(5).substr(9, 6), "\xC4\xC4\xC4\xC4\xC4Q");
  EXPECT_EQ(curCol, 15);
}

TEST(DrawKeys, TurnHoldsTheLaterStrokeUntilJoined) {
  auto& b = freshEditor();
  drawIn(2, STYLE_SINGLE);
  SETPOS(5, 10);
  b.push({KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_DOWN, KEY_DOWN});
  runKeys();
  EXPECT_EQ(charAt(5, 13), 0xB3);
  EXPECT_EQ(JOINCELL(5, 13), 1);
  EXPECT_EQ(charAt(5, 13), 0xBF);
  EXPECT_EQ(*GETCELL(4, 12, 0), 0xBF);  // into the screen text, not only the display
}

struct JoinCase {
  const char* name;
  std::vector<std::pair<int, std::string>> rows;  // text at column 10 of each row
  int row, col;       // the cell joined
  int wantResult, wantChar;
};

class JoinCell : public ::testing::TestWithParam<JoinCase> {};

TEST_P(JoinCell, ReadsTheDisplayedNeighbours) {
  const JoinCase& c = GetParam();
  freshEditor();
  for (auto& [row, text] : c.rows) typeAt(row, 10, text);
  int before = charAt(c.row, c.col);
  EXPECT_EQ(JOINCELL(c.row, c.col), c.wantResult);
  EXPECT_EQ(charAt(c.row, c.col), c.wantResult ? c.wantChar : before);
}

INSTANTIATE_TEST_SUITE_P(
    Table, JoinCell,
    ::testing::Values(
        JoinCase{"single_above_double_below", {{4, "\xB3"}, {5, "+"}, {6, "\xBA"}}, 5, 10, 0, 0},
        JoinCase{"line_end_with_one_neighbour", {{5, "\xC4\xC4"}}, 5, 11, 0, 0},
        JoinCase{"letter_between_verticals", {{4, "\xB3"}, {5, "x"}, {6, "\xB3"}}, 5, 10, 1, 0xB3},
        JoinCase{"blank_between_horizontals", {{5, "\xC4 \xC4"}}, 5, 11, 1, 0xC4},
        JoinCase{"horizontal_mixes_single_and_double", {{5, "\xC4x\xCD"}}, 5, 11, 0, 0},
        JoinCase{"double_tee", {{4, " \xBA"}, {5, "\xCD\xCD\xCD"}}, 5, 11, 1, 0xCA}));

TEST(JoinCell, NeverReadsTheTopLine) {
  freshEditor();
  // Row 1 shows the key guide; put a vertical line character there.
  videoMem[9] = 0x07B3;
  typeAt(2, 10, "\xB3");
  typeAt(3, 10, "\xB3");
  typeAt(2, 9, "\xC4");
  // With row 1 read as a blank: left single, down single gives a corner.
  EXPECT_EQ(JOINCELL(2, 10), 1);
  EXPECT_EQ(charAt(2, 10), 0xBF);
}

TEST(JoinAll, CrossingOfSingleHorizontalAndDoubleVertical) {
  freshEditor();
  typeAt(4, 12, "\xBA");
  typeAt(5, 10, "\xC4\xC4\xC4\xC4\xC4");
  typeAt(6, 12, "\xBA");
  JOINALL();
  EXPECT_EQ(charAt(5, 12), 0xD7);
  EXPECT_EQ(rowText(5).substr(9, 5), "\xC4\xC4\xD7\xC4\xC4");
}

TEST(JoinAll, EachJunctionIsSeenByTheCellsAfterIt) {
  freshEditor();
  // (5,10) turns from a horizontal into a vertical line; the cell right of
  // it then no longer has a line coming from the left and keeps its letter.
  typeAt(4, 10, "\xB3");
  typeAt(5, 10, "\xC4y\xC4");
  typeAt(6, 10, "\xB3");
  JOINALL();
  EXPECT_EQ(charAt(5, 10), 0xB3);
  EXPECT_EQ(charAt(5, 11), 'y');
}

TEST(JoinAll, DrawnRectangleGetsItsCorners) {
  auto& b = freshEditor();
  drawIn(2, STYLE_SINGLE);
  SETPOS(5, 10);
  b.push({KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_DOWN, KEY_DOWN, KEY_LEFT, KEY_LEFT,
          KEY_LEFT, KEY_LEFT, KEY_UP, KEY_UP});
  runKeys();
  JOINALL();
  EXPECT_EQ(diffRows(5, {"         \xDA\xC4\xC4\xC4\xBF", "         \xB3   \xB3",
                         "         \xC0\xC4\xC4\xC4\xD9"}),
            "");
}

struct EdgeCase {
  const char* name;
  int key, row, col;
  int wantRow, wantCol;
  int firstDrawn, lastDrawn;  // along the line's axis
};

class DrawToEdge : public ::testing::TestWithParam<EdgeCase> {};

// A single-line box on rows 2..10, columns 5..30; a field on row 12,
// columns 75..79; a colour box on rows 15..18, columns 40..50.
void edgeFixture(HeadlessBackend& b) {
  newBox(b, STYLE_SINGLE, 2, 5, 9, 26);
  Handle row = NEWROW(SCREEN_COLS, CELL_TRANSPARENT);
  for (int c = 74; c <= 78; ++c) SPADDR(row)[c] = 'F';
  fieldPlane.rows[11] = row;
  newBox(b, STYLE_NONE, 15, 40, 4, 11);
  REPAINT(0, 0, SCREEN_ROWS, SCREEN_COLS, COUNTPL());
}

TEST_P(DrawToEdge, StopsAtTheEdgeOfThePlaneUnderTheCursor) {
  const EdgeCase& c = GetParam();
  auto& b = freshEditor();
  edgeFixture(b);
  drawIn(2, STYLE_SINGLE);
  SETPOS(c.row, c.col);
  b.push(c.key);
  runKeys();
  EXPECT_EQ(curRow, c.wantRow);
  EXPECT_EQ(curCol, c.wantCol);
  bool vertical = c.key == KEY_PGUP || c.key == KEY_PGDN;
  int line = vertical ? 0xB3 : 0xC4;
  for (int i = 1; i <= (vertical ? 25 : 80); ++i) {
    int r = vertical ? i : c.row, col = vertical ? c.col : i;
    if (i >= c.firstDrawn && i <= c.lastDrawn)
      EXPECT_EQ(charAt(r, col), line) << "cell " << r << "," << col;
    else
      EXPECT_NE(charAt(r, col), line) << "cell " << r << "," << col;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, DrawToEdge,
    ::testing::Values(
        EdgeCase{"pgdn_inside_box_stops_above_border", KEY_PGDN, 3, 8, 9, 8, 3, 9},
        EdgeCase{"pgup_inside_box_stops_below_border", KEY_PGUP, 9, 8, 3, 8, 3, 9},
        EdgeCase{"ctrl_end_stops_before_field", KEY_CTRL_END, 12, 70, 12, 74, 70, 74},
        EdgeCase{"ctrl_home_from_column_1", KEY_CTRL_HOME, 12, 1, 12, 1, 1, 1},
        EdgeCase{"pgup_open_screen_to_row_2", KEY_PGUP, 24, 60, 2, 60, 2, 24},
        EdgeCase{"pgdn_open_screen_stops_at_colour_box", KEY_PGDN, 11, 45, 14, 45, 11, 14},
        EdgeCase{"pgdn_in_colour_box_reaches_its_edge", KEY_PGDN, 15, 45, 18, 45, 15, 18},
        EdgeCase{"ctrl_end_along_a_border", KEY_CTRL_END, 10, 5, 10, 30, 5, 30},
        EdgeCase{"ctrl_end_open_screen_to_column_80", KEY_CTRL_END, 20, 60, 20, 80, 60, 80}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DrawToEdge, WritesIntoTheOwningPlane) {
  auto& b = freshEditor();
  newBox(b, STYLE_SINGLE, 2, 5, 9, 26);
  drawIn(2, STYLE_SINGLE);
  SETPOS(3, 8);
  b.push(KEY_PGDN);
  runKeys();
  const Plane* inside = boxes[0].inside;
  EXPECT_EQ(*GETCELL(2, 7, 0), 0xB3);
  EXPECT_EQ(OWNERPL(2, 7), inside);
  EXPECT_EQ(ROWPTR(&screenPlane, 2), nullptr);  // nothing reached the screen text
}

}  // namespace
