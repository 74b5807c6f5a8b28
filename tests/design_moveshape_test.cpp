// Moving and reshaping boxes over the headless backend: the border pictures
// byte by byte, the keys that only beep, the cells each step repaints, the
// absolute rows while shaping, and what travels with a moving box.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>

#include "core/display.h"
#include "core/planes.h"
#include "core/pool.h"
#include "design/boxes.h"
#include "design/draw.h"
#include "design/fields.h"
#include "design/moveshape.h"
#include "design_testkit.h"
#include "support/testscreen.h"

using namespace pano;
using namespace pano::test;

namespace {

// Runs an interactive operation over the scripted keys; true when it ended
// with Esc, false when the script ran out first.
std::string pad(int col, const std::string& s) { return std::string(col - 1, ' ') + s; }

struct PictureCase {
  const char* name;
  int style;
  std::vector<int> keys;  // from a new box at row 5, column 10, ending in Esc
  std::vector<std::string> picture;
};

class BorderPicture : public ::testing::TestWithParam<PictureCase> {};

TEST_P(BorderPicture, BytesOfTheBorder) {
  const PictureCase& c = GetParam();
  auto& b = freshEditor();
  newBoxKeys(b, c.style, 5, 10, c.keys);
  std::vector<std::string> want;
  for (const auto& line : c.picture) want.push_back(pad(10, line));
  want.push_back("");  // the row below the box is untouched
  EXPECT_EQ(diffRows(5, want), "");
  EXPECT_EQ(rowText(4), std::string(80, ' '));
}

const int U = KEY_UP, D = KEY_DOWN, L = KEY_LEFT, R = KEY_RIGHT, E = KEY_ESC;

INSTANTIATE_TEST_SUITE_P(
    Table, BorderPicture,
    ::testing::Values(
        PictureCase{"one_row_of_three", STYLE_SINGLE, {R, R, E}, {"\xC4\xC4\xC4"}},
        PictureCase{"one_by_three_grown_to_two_by_three", STYLE_SINGLE, {R, R, D, E},
                    {"\xDA\xC4\xBF", "\xC0\xC4\xD9"}},
        PictureCase{"column_of_two_grown_to_two_by_two", STYLE_SINGLE, {D, R, E},
                    {"\xDA\xBF", "\xC0\xD9"}},
        PictureCase{"column_of_three_grown_wide", STYLE_DOUBLE, {D, D, R, E},
                    {"\xC9\xBB", "\xBA\xBA", "\xC8\xBC"}},
        PictureCase{"three_by_four_frame", STYLE_DOUBLE, {D, D, R, R, R, E},
                    {"\xC9\xCD\xCD\xBB", "\xBA  \xBA", "\xC8\xCD\xCD\xBC"}},
        PictureCase{"three_by_three_shrunk_to_three_by_one", STYLE_DOUBLE, {D, D, R, R, L, L, E},
                    {"\xBA", "\xBA", "\xBA"}},
        PictureCase{"two_by_three_shrunk_to_one_by_three", STYLE_DOUBLE, {D, R, R, U, E},
                    {"\xCD\xCD\xCD"}},
        PictureCase{"frame_narrowed_keeps_corners", STYLE_SINGLE, {D, D, R, R, R, L, E},
                    {"\xDA\xC4\xBF", "\xB3 \xB3", "\xC0\xC4\xD9"}},
        PictureCase{"frame_lowered_keeps_sides", STYLE_SINGLE, {D, R, R, D, D, U, E},
                    {"\xDA\xC4\xBF", "\xB3 \xB3", "\xC0\xC4\xD9"}},
        PictureCase{"row_shrunk_to_one_cell_keeps_horiz", STYLE_SINGLE, {R, R, L, E}, {"\xC4\xC4"}},
        PictureCase{"column_shrunk_by_one_row", STYLE_SINGLE, {D, D, U, E}, {"\xB3", "\xB3"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BorderPicture, NewBoxShowsTheCrossingWhileOneCell) {
  auto& b = freshEditor();
  SETPOS(5, 10);
  EXPECT_FALSE(runOp([] { NEWBOX(STYLE_DOUBLE); }));  // still shaping
  EXPECT_EQ(charAt(5, 10), 0xCE);
  EXPECT_EQ(attrAt(5, 10), 0x0F);
  EXPECT_EQ(rowText(1).substr(0, 61),
            "Use arrow keys to change box dimensions...type ESC when done ");
  EXPECT_EQ(attrAt(1, 1), 0x09);
  (void)b;
}

TEST(BorderPicture, ShrunkToOneCellKeepsItsLine) {
  auto& b = freshEditor();
  newBoxKeys(b, STYLE_SINGLE, 5, 10, {R, L, E});
  // A box of one cell is removed again at the end of creation; shaping an
  // existing box down to one cell keeps it.
  EXPECT_EQ(boxes[0].inUse, 0);
  newBoxKeys(b, STYLE_SINGLE, 5, 10, {R, E});
  b.push({L, E});
  ASSERT_TRUE(runOp([] { SHAPEBOX(&boxes[0]); }));
  EXPECT_EQ(charAt(5, 10), 0xC4);
  EXPECT_EQ(boxes[0].inside->width, 1);
}

TEST(BorderPicture, KeptInTheBoxStyleWhateverLineCharsHolds) {
  auto& b = freshEditor();
  drawMode = 2;
  SETLINES(STYLE_SINGLE);
  newBox(b, STYLE_DOUBLE, 5, 10, 2, 3);
  EXPECT_EQ(diffRows(5, {pad(10, "\xC9\xCD\xBB"), pad(10, "\xC8\xCD\xBC")}), "");
  EXPECT_EQ(lineChars.horiz, 0xC4);
  EXPECT_EQ(lineChars.vert, 0xB3);
  // Drawing after the box still draws single lines.
  SETPOS(12, 10);
  b.push({R, D});
  runKeys();
  EXPECT_EQ(charAt(12, 10), 0xC4);
  EXPECT_EQ(charAt(12, 11), 0xB3);
}

struct RefusedCase {
  const char* name;
  int row, col, height, width;  // the box
  std::vector<int> keys;        // during one shaping, then Esc
  int wantHeight, wantWidth, wantBeeps;
};

class ShapeLimits : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(ShapeLimits, KeysPastTheLimitsOnlyBeep) {
  const RefusedCase& c = GetParam();
  auto& b = freshEditor();
  newBox(b, STYLE_SINGLE, c.row, c.col, c.height, c.width);
  b.clear();
  for (int k : c.keys) b.push(k);
  b.push(E);
  ASSERT_TRUE(runOp([] { SHAPEBOX(&boxes[0]); }));
  EXPECT_EQ(boxes[0].inside->height, c.wantHeight);
  EXPECT_EQ(boxes[0].inside->width, c.wantWidth);
  EXPECT_EQ(boxes[0].outline->height, c.wantHeight);
  EXPECT_EQ(boxes[0].outline->width, c.wantWidth);
  EXPECT_EQ(b.beeps, c.wantBeeps);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ShapeLimits,
    ::testing::Values(
        RefusedCase{"right_at_column_80", 5, 79, 1, 2, {R}, 1, 2, 1},
        RefusedCase{"down_to_row_25_then_once_more", 23, 10, 1, 2, {D, D, D}, 3, 2, 1},
        RefusedCase{"up_at_height_1", 5, 10, 1, 3, {U}, 1, 3, 1},
        RefusedCase{"left_at_width_1", 5, 10, 3, 1, {L}, 3, 1, 1},
        RefusedCase{"other_keys_are_ignored", 5, 10, 2, 2, {'x', KEY_HOME, KEY_PGUP}, 2, 2, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Shaping, RestoresRelativeStorageAndTheCursor) {
  auto& b = freshEditor();
  newBox(b, STYLE_SINGLE, 5, 10, 3, 4);
  const Box& box = boxes[0];
  EXPECT_EQ(box.inside->relative, 1);
  EXPECT_EQ(box.outline->relative, 1);
  EXPECT_EQ(curRow, 5);
  EXPECT_EQ(curCol, 10);
  EXPECT_EQ(rowText(1).substr(0, 9), " F1:Help ");
  // Rows allocated: the three border rows; the inside has none until typed in.
  for (int r = 0; r < SCREEN_ROWS; ++r) {
    EXPECT_EQ(box.outline->rows[r] != NULL_HANDLE, r < 3) << "outline row " << r;
    EXPECT_EQ(box.inside->rows[r], NULL_HANDLE) << "inside row " << r;
  }
  EXPECT_EQ(SPLEN(box.outline->rows[0]), 4u);
}

TEST(Shaping, CutOffTextReturnsWithinOneShapingOnly) {
  auto& b = freshEditor();
  newBox(b, STYLE_SINGLE, 5, 10, 4, 10);
  SETPOS(6, 11);
  b.type("ABCDEFGH");
  runKeys();
  EXPECT_EQ(rowText(6).substr(10, 8), "ABCDEFGH");
  b.push({L, L, L, L, L, R, R, R, R, R, E});
  ASSERT_TRUE(runOp([] { SHAPEBOX(&boxes[0]); }));
  EXPECT_EQ(rowText(6).substr(9, 10), "\xB3" "ABCDEFGH\xB3");
  b.push({L, L, L, L, L, E});
  ASSERT_TRUE(runOp([] { SHAPEBOX(&boxes[0]); }));
  EXPECT_EQ(rowText(6).substr(9, 6), "\xB3" "ABC\xB3 ");
  b.push({R, R, R, R, R, E});
  ASSERT_TRUE(runOp([] { SHAPEBOX(&boxes[0]); }));
  // The cell under the shrunk border was inside the box and is kept; what lay
  // right of it is gone.
  EXPECT_EQ(rowText(6).substr(9, 10), "\xB3" "ABCD    \xB3");
}

TEST(Shaping, RowsCutOffBelowAreDroppedAtEsc) {
  auto& b = freshEditor();
  newBox(b, STYLE_NONE, 5, 10, 3, 4);
  SETPOS(7, 10);
  b.type("xy");
  runKeys();
  b.push({U, D, E});
  ASSERT_TRUE(runOp([] { SHAPEBOX(&boxes[0]); }));
  EXPECT_EQ(rowText(7).substr(9, 4), "xy  ");
  b.push({U, E});
  ASSERT_TRUE(runOp([] { SHAPEBOX(&boxes[0]); }));
  EXPECT_EQ(boxes[0].inside->rows[2], NULL_HANDLE);
  b.push({D, E});
  ASSERT_TRUE(runOp([] { SHAPEBOX(&boxes[0]); }));
  EXPECT_EQ(rowText(7).substr(9, 4), "    ");
}

TEST(Shaping, FrameGrownOverAShortenedColumnKeepsNoStrayRow) {
  auto& b = freshEditor();
  auto liveBlocks = [] {
    int n = 0;
    for (uint32_t p : pool.pointers) n += p != 0;
    return n;
  };
  const int before = liveBlocks();
  // A column of three shortened to two leaves its third row allocated; the
  // frame made of it then grows down over that row.
  newBoxKeys(b, STYLE_SINGLE, 5, 10, {D, D, U, R, D, E});
  EXPECT_EQ(diffRows(5, {pad(10, "\xDA\xBF"), pad(10, "\xB3\xB3"), pad(10, "\xC0\xD9"), ""}), "");
  EXPECT_EQ(liveBlocks(), before + 3);  // the three border rows, nothing else
  DROPBOX(&boxes[0], 0);
  EXPECT_EQ(liveBlocks(), before);
}

// Every cell of the screen set to a value no repaint can produce, so that a
// step's repainted cells show.
constexpr uint16_t SENTINEL = 0x5A01;

void fillSentinel() {
  for (auto& c : videoMem) c = SENTINEL;
}

std::set<int> repaintedCells() {
  std::set<int> s;
  for (int i = 0; i < SCREEN_CELLS; ++i)
    if (videoMem[i] != SENTINEL) s.insert(i);
  return s;
}

void addRect(std::set<int>& s, int top, int left, int height, int width) {
  for (int r = top; r < top + height; ++r)
    for (int c = left; c < left + width; ++c) s.insert(r * SCREEN_COLS + c);
}

struct Rect {
  int row, col, height, width;
};

struct MoveCase {
  const char* name;
  int row, col;  // upper-left of a 4-by-6 box, 1-based
  int key;
  int wantRow, wantCol;  // upper-left after the key
  int wantBeeps;
};

class MoveStep : public ::testing::TestWithParam<MoveCase> {};

// One step repaints the old cells it uncovered and the new rectangle, and no
// other cell: the union of the old and the new place.
TEST_P(MoveStep, RepaintsOnlyTheUncoveredStripAndTheBox) {
  const MoveCase& c = GetParam();
  auto& b = freshEditor();
  newBox(b, STYLE_SINGLE, c.row, c.col, 4, 6);
  HookedBackend hooked;
  std::set<int> got;
  hooked.beforeKey = [&](int read) {
    if (read == 0) fillSentinel();
    if (read == 1) got = repaintedCells();
  };
  hooked.push({c.key, KEY_ESC});
  setBackend(&hooked);
  bool ended = runOp([] { MOVEBOX(&boxes[0]); });
  setBackend(nullptr);
  ASSERT_TRUE(ended);
  std::set<int> want;
  if (c.wantBeeps == 0 && c.key != 'x') {  // a refused or ignored key repaints nothing
    addRect(want, c.row - 1, c.col - 1, 4, 6);
    addRect(want, c.wantRow - 1, c.wantCol - 1, 4, 6);
  }
  EXPECT_EQ(got, want);
  EXPECT_EQ(hooked.beeps, c.wantBeeps);
  EXPECT_EQ(boxes[0].inside->top, c.wantRow - 1);
  EXPECT_EQ(boxes[0].inside->left, c.wantCol - 1);
  EXPECT_EQ(boxes[0].outline->top, c.wantRow - 1);
  EXPECT_EQ(boxes[0].outline->left, c.wantCol - 1);
  // The border shows at the new place.
  REPAINT(0, 0, SCREEN_ROWS, SCREEN_COLS, COUNTPL());
  EXPECT_EQ(charAt(c.wantRow, c.wantCol), 0xDA);
  EXPECT_EQ(charAt(c.wantRow + 3, c.wantCol + 5), 0xD9);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MoveStep,
    ::testing::Values(
        MoveCase{"up", 8, 20, KEY_UP, 7, 20, 0},
        MoveCase{"down", 8, 20, KEY_DOWN, 9, 20, 0},
        MoveCase{"left", 8, 20, KEY_LEFT, 8, 19, 0},
        MoveCase{"right", 8, 20, KEY_RIGHT, 8, 21, 0},
        MoveCase{"up_at_row_2_beeps", 2, 20, KEY_UP, 2, 20, 1},
        MoveCase{"down_at_row_25_beeps", 22, 20, KEY_DOWN, 22, 20, 1},
        MoveCase{"left_at_column_1_beeps", 8, 1, KEY_LEFT, 8, 1, 1},
        MoveCase{"right_at_column_80_beeps", 8, 75, KEY_RIGHT, 8, 75, 1},
        MoveCase{"pgup_far", 12, 20, KEY_PGUP, 2, 20, 0},
        MoveCase{"pgup_overlapping", 4, 20, KEY_PGUP, 2, 20, 0},
        MoveCase{"pgup_at_row_2_repaints_only_the_box", 2, 20, KEY_PGUP, 2, 20, 0},
        MoveCase{"pgdn_far", 8, 20, KEY_PGDN, 22, 20, 0},
        MoveCase{"pgdn_overlapping", 20, 20, KEY_PGDN, 22, 20, 0},
        MoveCase{"ctrl_home_far", 8, 40, KEY_CTRL_HOME, 8, 1, 0},
        MoveCase{"ctrl_home_overlapping", 8, 3, KEY_CTRL_HOME, 8, 1, 0},
        MoveCase{"ctrl_end_far", 8, 20, KEY_CTRL_END, 8, 75, 0},
        MoveCase{"ctrl_end_overlapping", 8, 72, KEY_CTRL_END, 8, 75, 0},
        MoveCase{"home", 8, 20, KEY_HOME, 2, 1, 0},
        MoveCase{"home_overlapping", 3, 3, KEY_HOME, 2, 1, 0},
        MoveCase{"end_to_row_25_column_80", 8, 20, KEY_END, 22, 75, 0},
        MoveCase{"other_keys_are_ignored", 8, 20, 'x', 8, 20, 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct ShapeStepCase {
  const char* name;
  int key;
  Rect want;  // 0-based rows and columns repainted, from a 4-by-6 box at (7, 19)
};

class ShapeStep : public ::testing::TestWithParam<ShapeStepCase> {};

TEST_P(ShapeStep, RepaintsOnlyTwoRowsOrColumns) {
  const ShapeStepCase& c = GetParam();
  auto& b = freshEditor();
  newBox(b, STYLE_SINGLE, 8, 20, 4, 6);
  HookedBackend hooked;
  std::set<int> got;
  hooked.beforeKey = [&](int read) {
    if (read == 0) fillSentinel();
    if (read == 1) got = repaintedCells();
  };
  hooked.push({c.key, KEY_ESC});
  setBackend(&hooked);
  bool ended = runOp([] { SHAPEBOX(&boxes[0]); });
  setBackend(nullptr);
  ASSERT_TRUE(ended);
  std::set<int> want;
  addRect(want, c.want.row, c.want.col, c.want.height, c.want.width);
  EXPECT_EQ(got, want);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ShapeStep,
    ::testing::Values(ShapeStepCase{"up", KEY_UP, {9, 19, 2, 6}},
                      ShapeStepCase{"down", KEY_DOWN, {10, 19, 2, 6}},
                      ShapeStepCase{"left", KEY_LEFT, {7, 19 + 4, 4, 2}},
                      ShapeStepCase{"right", KEY_RIGHT, {7, 19 + 5, 4, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Moving, GuideAndEndState) {
  auto& b = freshEditor();
  newBox(b, STYLE_SINGLE, 8, 20, 3, 3);
  b.push({KEY_DOWN});
  EXPECT_FALSE(runOp([] { MOVEBOX(&boxes[0]); }));
  EXPECT_EQ(rowText(1).substr(0, 80),
            std::string("MOVE KEYS: \x18 \x19 \x1A \x1B PgUp PgDn ^Home ^End Home End    Esc:quit") +
                std::string(20, ' '));
  EXPECT_EQ(attrAt(1, 1), 0x09);
  EXPECT_EQ(curRow, 9);  // the cursor waits on the upper-left cell
  EXPECT_EQ(curCol, 20);
  b.push(KEY_ESC);
  ASSERT_TRUE(runOp([] { MOVEBOX(&boxes[0]); }));
  EXPECT_EQ(rowText(1).substr(0, 9), " F1:Help ");
  EXPECT_EQ(curRow, 9);
  EXPECT_EQ(curCol, 20);
}

TEST(Moving, CarriesTextAndTheBoxesLyingWhollyOnItAboveIt) {
  auto& b = freshEditor();
  newBox(b, STYLE_SINGLE, 5, 10, 8, 20);  // big, slot 0
  newBox(b, STYLE_DOUBLE, 6, 12, 3, 4);   // on it and above it, slot 1
  newBox(b, STYLE_SINGLE, 9, 20, 3, 4);   // on it, then pushed below it, slot 2
  ASSERT_EQ(PUSHBOX(2), 1);
  ASSERT_GT(FINDPL(boxes[2].inside), FINDPL(boxes[0].inside));
  SETPOS(11, 12);
  b.type("hi");
  runKeys();
  b.push({KEY_DOWN, KEY_DOWN, KEY_RIGHT, KEY_ESC});
  ASSERT_TRUE(runOp([] { MOVEBOX(&boxes[0]); }));
  EXPECT_EQ(boxes[0].inside->top, 6);
  EXPECT_EQ(boxes[0].inside->left, 10);
  EXPECT_EQ(boxes[1].inside->top, 7);  // carried
  EXPECT_EQ(boxes[1].inside->left, 12);
  EXPECT_EQ(boxes[1].outline->top, 7);
  EXPECT_EQ(boxes[2].inside->top, 8);  // stays
  EXPECT_EQ(boxes[2].inside->left, 19);
  EXPECT_EQ(rowText(13).substr(12, 2), "hi");
  EXPECT_EQ(charAt(8, 13), 0xC9);
  // The lower box is hidden by the moved box; the screen shows the big box.
  EXPECT_EQ(charAt(9, 20), ' ');
}

TEST(Moving, CarriesTheFieldsShownByTheBoxOnly) {
  auto& b = freshEditor();
  newBox(b, STYLE_SINGLE, 5, 10, 6, 20);   // columns 10..29
  newBox(b, STYLE_NONE, 8, 25, 2, 11);     // above it, only partly on it
  Handle onBox = fields[placeField("NAME", 6, 6, 12)];   // screen row 7, columns 13..18
  Handle onOther = fields[placeField("AB", 3, 8, 25)];   // shown over the upper box
  HookedBackend hooked;
  std::string during;
  int attrDuring = 0;
  hooked.beforeKey = [&](int read) {
    if (read == 1) {
      during = rowText(8).substr(12, 6);
      attrDuring = attrAt(8, 13);
    }
  };
  hooked.push({KEY_DOWN, KEY_ESC});
  setBackend(&hooked);
  bool ended = runOp([] { MOVEBOX(&boxes[0]); });
  setBackend(nullptr);
  ASSERT_TRUE(ended);
  EXPECT_EQ(during, "NAME  ");
  EXPECT_EQ(attrDuring, 0xF0);  // the carrier blinks in the field colour
  EXPECT_EQ(int{GETFIELDDEF(onBox).row}, 7);  // copied: the record is packed
  EXPECT_EQ(int{GETFIELDDEF(onBox).col}, 12);
  EXPECT_EQ(int{GETFIELDDEF(onOther).row}, 8);
  EXPECT_EQ(rowText(8).substr(12, 6), "NAME  ");
  EXPECT_EQ(attrAt(8, 13), 0x70);
  EXPECT_EQ(rowText(9).substr(25, 3), "AB ");
  EXPECT_EQ(COUNTPL(), 5);  // the carrier is gone again
}

}  // namespace
