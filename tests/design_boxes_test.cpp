// Boxes over the headless backend: the choice of the box a command applies
// to, the smx order after restacking, the slots, and what erase, unbox and
// fill leave on the screen and in the Planes.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "core/display.h"
#include "core/planes.h"
#include "core/pool.h"
#include "design/boxes.h"
#include "design/draw.h"
#include "design/moveshape.h"
#include "design_testkit.h"
#include "support/testscreen.h"

using namespace pano;
using namespace pano::test;

namespace {

void typeAt(HeadlessBackend& b, int row, int col, const std::string& text) {
  SETPOS(row, col);
  b.type(text);
  runKeys();
}

// The Planes of smx from the top, named: F fieldPlane, S screenPlane, iN
// and oN the inside and outline of slot N.
std::string stackOrder() {
  std::string s;
  for (int i = 0; i < COUNTPL(); ++i) {
    if (!s.empty()) s += ' ';
    if (smx[i] == &fieldPlane) s += 'F';
    else if (smx[i] == &screenPlane) s += 'S';
    for (int k = 0; k < MAX_BOXES; ++k) {
      if (smx[i] == &boxInside[k]) s += "i" + std::to_string(k);
      if (smx[i] == &boxOutline[k]) s += "o" + std::to_string(k);
    }
  }
  return s;
}

struct Rect {
  int top, left, height, width;  // 0-based
};

struct PickCase {
  const char* name;
  std::vector<Rect> boxes;  // slot order; each new one on top
  int row, col;             // cursor, 1-based
  int want;
  bool newBelow = false;    // each new one below the others instead
};

class PickBox : public ::testing::TestWithParam<PickCase> {};

TEST_P(PickBox, ChoosesTheBoxACommandAppliesTo) {
  const PickCase& c = GetParam();
  freshEditor();
  for (const Rect& r : c.boxes) {
    int slot = ALLOCBOX();
    Plane* p = boxes[slot].inside;
    *p = Plane();
    p->top = static_cast<int16_t>(r.top);
    p->left = static_cast<int16_t>(r.left);
    p->height = static_cast<uint16_t>(r.height);
    p->width = static_cast<uint16_t>(r.width);
    p->fill = ' ';
    p->relative = 1;
    ADDPL(p, c.newBelow ? COUNTPL() - 1 : 1);
  }
  SETPOS(c.row, c.col);
  EXPECT_EQ(PICKBOX(), c.want);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PickBox,
    ::testing::Values(
        PickCase{"no_boxes", {}, 5, 5, -1},
        PickCase{"inside_two_picks_the_upper", {{2, 2, 10, 10}, {4, 4, 10, 10}}, 7, 7, 1},
        PickCase{"inside_two_picks_the_upper_lower_slot", {{2, 2, 10, 10}, {4, 4, 10, 10}}, 7, 7, 0,
                 true},
        PickCase{"inside_one_only", {{2, 2, 10, 10}, {4, 4, 10, 10}}, 3, 3, 0},
        // 5*0 + 2*12 = 24 against 5*5 + 2*0 = 25, though 12 columns are more than 5 rows
        PickCase{"nearest_corner_rows_weigh_5_columns_2", {{5, 27, 2, 2}, {10, 15, 2, 2}}, 6, 16, 0},
        PickCase{"tie_goes_to_the_lower_slot", {{2, 10, 2, 2}, {8, 10, 2, 2}}, 6, 11, 0},
        PickCase{"containing_box_later_in_slot_order_wins", {{5, 5, 2, 2}, {3, 30, 10, 10}}, 6,
                 35, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Slots, FifteenBoxesThenTheSixteenthIsRefused) {
  auto& b = freshEditor();
  for (int i = 0; i < MAX_BOXES; ++i) newBox(b, STYLE_SINGLE, 2 + i, 1, 1, 2);
  EXPECT_EQ(COUNTPL(), 32);
  b.clear();
  SETPOS(20, 40);
  EXPECT_EQ(topLineAtKey(0, {'x'}, [] { NEWBOX(STYLE_DOUBLE); }).substr(0, 51),
            "Max number of boxes on screen(any key to continue) ");
  EXPECT_EQ(b.beeps, 1);
  EXPECT_EQ(COUNTPL(), 32);
  DROPBOX(&boxes[6], 0);
  newBox(b, STYLE_DOUBLE, 20, 40, 2, 2);
  EXPECT_EQ(boxes[6].inUse, 1);
  EXPECT_EQ(boxes[6].border, STYLE_DOUBLE);
  EXPECT_EQ(boxes[6].inside->top, 19);
}

TEST(Slots, OneCellBoxIsRemovedAgain) {
  auto& b = freshEditor();
  typeAt(b, 5, 8, "abcdef");
  std::string before = screenText();
  SETPOS(5, 10);
  b.push(KEY_ESC);
  ASSERT_TRUE(runOp([] { NEWBOX(STYLE_SINGLE); }));
  EXPECT_EQ(boxes[0].inUse, 0);
  EXPECT_EQ(COUNTPL(), 2);
  for (Handle h : boxOutline[0].rows) EXPECT_EQ(h, NULL_HANDLE);
  EXPECT_EQ(screenText().substr(81), before.substr(81));  // rows 2..25
  EXPECT_EQ(curRow, 5);
  EXPECT_EQ(curCol, 10);
}

TEST(Slots, NewBoxGoesDirectlyBelowTheFields) {
  auto& b = freshEditor();
  newBox(b, STYLE_SINGLE, 5, 5, 3, 3);
  newBox(b, STYLE_NONE, 15, 5, 3, 3);
  EXPECT_EQ(stackOrder(), "F i1 o0 i0 S");
  EXPECT_EQ(boxes[0].inside->fill, ' ');
  EXPECT_EQ(boxes[0].outline->fill, 0);
  EXPECT_EQ(boxes[0].inside->attr, NEW_BOX_ATTR);
  EXPECT_EQ(boxes[0].outline->attr, NEW_BOX_ATTR);
}

// Three bordered boxes overlapping in a staircase, slot 0 lowest.
void staircase(HeadlessBackend& b) {
  newBox(b, STYLE_SINGLE, 3, 3, 6, 10);
  newBox(b, STYLE_SINGLE, 5, 6, 6, 10);
  newBox(b, STYLE_DOUBLE, 7, 9, 6, 10);
}

TEST(Restack, PopLiftsAboveTheNextOverlappingBoxOnly) {
  auto& b = freshEditor();
  staircase(b);
  EXPECT_EQ(stackOrder(), "F o2 i2 o1 i1 o0 i0 S");
  EXPECT_EQ(POPBOX(0), 1);
  EXPECT_EQ(stackOrder(), "F o2 i2 o0 i0 o1 i1 S");
  EXPECT_EQ(POPBOX(0), 1);
  EXPECT_EQ(stackOrder(), "F o0 i0 o2 i2 o1 i1 S");
  EXPECT_EQ(POPBOX(0), 0);
  EXPECT_EQ(stackOrder(), "F o0 i0 o2 i2 o1 i1 S");
  // The lifted box shows over the others where they overlap.
  EXPECT_EQ(charAt(7, 12), 0xB3);  // its right border, over box 2's top border
}

TEST(Restack, PushLowersBelowTheNextOverlappingBoxOnly) {
  auto& b = freshEditor();
  staircase(b);
  EXPECT_EQ(PUSHBOX(2), 1);
  EXPECT_EQ(stackOrder(), "F o1 i1 o2 i2 o0 i0 S");
  EXPECT_EQ(PUSHBOX(2), 1);
  EXPECT_EQ(stackOrder(), "F o1 i1 o0 i0 o2 i2 S");
  EXPECT_EQ(PUSHBOX(2), 0);
  EXPECT_EQ(stackOrder(), "F o1 i1 o0 i0 o2 i2 S");
}

TEST(Restack, BoxesThatDoNotOverlapAreNotPassed) {
  auto& b = freshEditor();
  newBox(b, STYLE_NONE, 3, 3, 4, 4);     // slot 0
  newBox(b, STYLE_NONE, 3, 50, 4, 4);    // slot 1, apart
  newBox(b, STYLE_SINGLE, 4, 4, 4, 4);   // slot 2, over slot 0
  EXPECT_EQ(stackOrder(), "F o2 i2 i1 i0 S");
  EXPECT_EQ(POPBOX(0), 1);
  EXPECT_EQ(stackOrder(), "F i0 o2 i2 i1 S");
  // Slot 1 overlaps nothing: PgUp and PgDn change nothing and repaint nothing.
  for (auto& c : videoMem) c = 0x5A01;
  EXPECT_EQ(PUSHBOX(1), 0);
  EXPECT_EQ(POPBOX(1), 0);
  EXPECT_EQ(stackOrder(), "F i0 o2 i2 i1 S");
  for (uint16_t c : videoMem) ASSERT_EQ(c, 0x5A01);
}

TEST(Remove, EraseLeavesTheScreenAsItWasBelow) {
  auto& b = freshEditor();
  typeAt(b, 6, 4, "under the box");
  std::string before = screenText().substr(81);
  newBox(b, STYLE_DOUBLE, 5, 3, 4, 20);
  typeAt(b, 6, 5, "inside");
  EXPECT_NE(screenText().substr(81), before);
  DROPBOX(&boxes[0], 0);
  EXPECT_EQ(screenText().substr(81), before);
  EXPECT_EQ(boxes[0].inUse, 0);
  EXPECT_EQ(COUNTPL(), 2);
  for (int r = 0; r < SCREEN_ROWS; ++r) {
    EXPECT_EQ(boxInside[0].rows[r], NULL_HANDLE);
    EXPECT_EQ(boxOutline[0].rows[r], NULL_HANDLE);
  }
  EXPECT_EQ(curRow, 5);
  EXPECT_EQ(curCol, 3);
}

TEST(Remove, EraseKeepsABoxLyingInsideAndAbove) {
  auto& b = freshEditor();
  newBox(b, STYLE_SINGLE, 3, 3, 10, 30);
  newBox(b, STYLE_DOUBLE, 5, 5, 3, 5);
  typeAt(b, 6, 6, "abc");
  DROPBOX(&boxes[0], 0);
  EXPECT_EQ(stackOrder(), "F o1 i1 S");
  EXPECT_EQ(diffRows(5, {"    \xC9\xCD\xCD\xCD\xBB", "    \xBA" "abc\xBA",
                         "    \xC8\xCD\xCD\xCD\xBC"}),
            "");
  EXPECT_EQ(rowText(3), std::string(80, ' '));
}

TEST(Remove, UnboxWritesOnlyTheRowsThatHeldText) {
  auto& b = freshEditor();
  typeAt(b, 5, 1, "0123456789");
  typeAt(b, 6, 1, "abcdefghij");
  newBox(b, STYLE_NONE, 5, 3, 2, 6);
  typeAt(b, 6, 4, "XY");
  DROPBOX(&boxes[0], 1);
  EXPECT_EQ(rowText(5).substr(0, 10), "0123456789");
  EXPECT_EQ(rowText(6).substr(0, 10), "ab XY   ij");  // blanks of the row included
  EXPECT_EQ(std::string(reinterpret_cast<char*>(ROWPTR(&screenPlane, 5)), 10), "ab XY   ij");
  EXPECT_EQ(COUNTPL(), 2);
}

TEST(Remove, UnboxOverABorderKeepsItUnderBlanks) {
  auto& b = freshEditor();
  newBox(b, STYLE_SINGLE, 5, 3, 5, 12);  // border row 5, columns 3..14
  newBox(b, STYLE_NONE, 4, 5, 2, 6);     // its second row lies on that border
  typeAt(b, 5, 5, "a b c");
  DROPBOX(&boxes[1], 1);
  EXPECT_EQ(rowText(5).substr(2, 12), "\xDA\xC4" "a\xC4" "b\xC4" "c\xC4\xC4\xC4\xC4\xBF");
  EXPECT_EQ(stackOrder(), "F o0 i0 S");
}

TEST(Fill, TakesTheTextBelowAndBlanksItsSource) {
  auto& b = freshEditor();
  typeAt(b, 6, 1, "abcdefghij");
  newBox(b, STYLE_SINGLE, 5, 3, 3, 6);
  LIFTBOX(&boxes[0], 0);
  EXPECT_EQ(rowText(6).substr(0, 10), "ab\xB3" "defg\xB3" "ij");
  EXPECT_EQ(attrAt(6, 4), 0x0F);  // shown in the box's colour
  // The inside holds the text, border cells included; the screen text is blank.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(ROWPTR(boxes[0].inside, 1)), 6), "cdefgh");
  EXPECT_EQ(std::string(reinterpret_cast<char*>(ROWPTR(&screenPlane, 5)), 10), "ab      ij");
  // A move afterwards carries the text.
  b.push({KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_ESC});
  ASSERT_TRUE(runOp([] { MOVEBOX(&boxes[0]); }));
  EXPECT_EQ(rowText(6).substr(0, 10), "ab      ij");
  EXPECT_EQ(rowText(9).substr(2, 6), "\xB3" "defg\xB3");
}

TEST(Fill, LowerBordersAreNotTaken) {
  auto& b = freshEditor();
  newBox(b, STYLE_SINGLE, 5, 3, 4, 10);
  typeAt(b, 6, 4, "xyz");
  newBox(b, STYLE_NONE, 5, 1, 3, 6);  // over box 0's left border
  LIFTBOX(&boxes[1], 1);
  const uint8_t* r0 = ROWPTR(boxes[1].inside, 0);
  const uint8_t* r1 = ROWPTR(boxes[1].inside, 1);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(r0), 6), "      ");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(r1), 6), "   xyz");
  // keep 1 copies: box 0 still holds its text.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(ROWPTR(boxes[0].inside, 1)), 4), " xyz");
}

TEST(Colour, OutlineOfAColourBoxOnlyShowsTheMessage) {
  auto& b = freshEditor();
  newBox(b, STYLE_NONE, 5, 3, 3, 6);
  uint16_t attr = boxes[0].inside->attr;
  b.clear();
  EXPECT_EQ(topLineAtKey(0, {'x'}, [] { BOXCOLOR(1); }).substr(0, 72),
            "Closest box has no outline...is this the right box?(any key to continue)");
  EXPECT_EQ(b.beeps, 1);
  EXPECT_EQ(boxes[0].inside->attr, attr);
}

TEST(Colour, PreviewStopsLeftOfADialogOnTheRight) {
  freshEditor();
  auto& b = headless();
  newBox(b, STYLE_NONE, 5, 31, 2, 40);  // left 30: the dialog stands on the right
  previewPlane = boxes[0].inside;
  previewFrom = FINDPL(boxes[0].inside);
  BOXPREVIEW(0x1E00);
  EXPECT_EQ(boxes[0].inside->attr, 0x1E00);
  EXPECT_EQ(attrAt(5, 48), 0x1E);
  EXPECT_EQ(attrAt(5, 49), 0x0F);
  EXPECT_EQ(attrAt(6, 48), 0x1E);
  newBox(b, STYLE_NONE, 10, 35, 2, 40);  // left 34: the dialog stands on the left
  previewPlane = boxes[1].inside;
  previewFrom = FINDPL(boxes[1].inside);
  BOXPREVIEW(0x2E00);
  EXPECT_EQ(attrAt(10, 74), 0x2E);
}

}  // namespace
