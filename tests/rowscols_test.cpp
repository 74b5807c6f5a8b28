// Whole rows and columns on the plane stack: screen text, a box and a field
// moved together by one, every refusal leaving the design byte for byte as
// it was, the keys of the editing loop as one undo step each, and the
// fullest design refused without a change.
#include <gtest/gtest.h>

#include <string>

#include "../bench/fullest_design.h"
#include "core/display.h"
#include "core/editloop.h"
#include "core/keys.h"
#include "core/planes.h"
#include "core/undo.h"
#include "design/boxes.h"
#include "design/fields.h"
#include "design/rowscols.h"
#include "files/screenfile.h"
#include "support/testscreen.h"
#include "design_testkit.h"

namespace pano {
namespace {

using test::rowText;

// Takes a snapshot of the whole design and encodes it as screen file bytes, so one comparison
// covers text, boxes and fields. A failed snapshot is reported, but the test goes on.
Bytes designBytes() {
  PanelImage image;
  EXPECT_TRUE(SNAPSHOTDESIGN(image));
  return ENCODEPANEL(image);
}

// Row and column go to SETPOS unchanged and count from 1, unlike the commands and the field
// record, which count from 0: typeAt(5, 1) writes at 0-based (4, 0).
void typeAt(int row, int col, const std::string& text) {
  SETPOS(row, col);
  for (char ch : text) PUTCELL(ch);
}

// Screen text "ABC" at 0-based (4, 0), a single-line box over rows 11..13
// and columns 20..29 with "in" inside, a field of 5 cells at (7, 50).
void fixture() {
  // Starting afresh makes the box and the field the first of their tables, which where() relies on
  // when it reads boxes[0] and fields[0].
  auto& b = test::freshEditor();
  typeAt(5, 1, "ABC");
  test::newBox(b, STYLE_SINGLE, 12, 21, 3, 10);
  typeAt(13, 22, "in");
  test::placeField("F", 5, 7, 50);
  SETPOS(2, 1);
}

// Where the three things stand (0-based), read back from the stack and the
// field record.
struct Where {
  int textRow, textCol, boxTop, boxLeft, fieldRow, fieldCol;
  bool operator==(const Where&) const = default;
};

Where where() {
  // The text keeps -1, -1 when "ABC" is not found whole, so a deleted row and a row that now reads
  // "AC" look the same here.
  Where w{-1, -1, -1, -1, -1, -1};
  // Row 1 is skipped because the refusal messages appear there. r counts from 1 and is reduced by
  // one, while find already gives a 0-based column.
  for (int r = 2; r <= SCREEN_ROWS; ++r) {
    size_t at = rowText(r).find("ABC");
    if (at != std::string::npos) w.textRow = r - 1, w.textCol = static_cast<int>(at);
  }
  w.boxTop = boxes[0].inside->top;
  w.boxLeft = boxes[0].inside->left;
  FieldDef f = GETFIELDDEF(fields[0]);
  w.fieldRow = f.row;
  w.fieldCol = f.col;
  return w;
}

struct Case {
  const char* what;
  int op, row, col;
  Where after;  // ignored when refused
  const char* refusal;
};

const Where START{4, 0, 11, 20, 7, 50};

TEST(RowsCols, TextBoxesAndFieldsMoveTogetherOrNothingMoves) {
  // Positions are 0-based. An insert at a thing's first row or column moves it, one further in
  // would cut it: with the box on rows 11..13, row 11 gives top 12 but row 12 is refused. Likewise
  // the field on columns 50..54 moves at 50 and refuses 52.
  const Case cases[] = {
      {"row above everything", ROW_INSERT, 2, 0, {5, 0, 12, 20, 8, 50}, nullptr},
      {"row at the box's top moves it", ROW_INSERT, 11, 0, {4, 0, 12, 20, 7, 50}, nullptr},
      {"row inside the box", ROW_INSERT, 12, 0, {}, "Row not inserted: it would cut a box"},
      {"row below everything", ROW_INSERT, 20, 0, START, nullptr},
      {"the text's row deleted", ROW_DELETE, 4, 0, {-1, -1, 10, 20, 6, 50}, nullptr},
      {"the field's row", ROW_DELETE, 7, 0, {}, "Row not deleted: a field is on it"},
      {"the box's bottom row", ROW_DELETE, 13, 0, {}, "Row not deleted: it would cut a box"},
      {"column left of everything", COLUMN_INSERT, 1, 0, {4, 1, 11, 21, 7, 51}, nullptr},
      {"column inside the field", COLUMN_INSERT, 1, 52, {}, "Column not inserted: it would cut a field"},
      {"column at the field's first cell", COLUMN_INSERT, 1, 50, {4, 0, 11, 20, 7, 51}, nullptr},
      {"column inside the box", COLUMN_INSERT, 1, 29, {}, "Column not inserted: it would cut a box"},
      {"column of B deleted", COLUMN_DELETE, 1, 1, {-1, -1, 11, 19, 7, 49}, nullptr},
      {"the box's left column", COLUMN_DELETE, 1, 20, {}, "Column not deleted: it would cut a box"},
      {"the field's last column", COLUMN_DELETE, 1, 54, {}, "Column not deleted: a field is on it"},
  };
  for (const Case& c : cases) {
    fixture();
    const Bytes before = designBytes();
    auto& b = headless();
    // Cleared after the fixture, so the count belongs to the command alone: one beep for a
    // refusal, none for success.
    b.beeps = 0;
    int done = ROWCOLCMD(c.op, c.row, c.col);
    if (c.refusal) {
      EXPECT_EQ(done, 0) << c.what;
      EXPECT_EQ(designBytes(), before) << c.what;
      EXPECT_EQ(rowText(1).substr(0, std::string(c.refusal).size()), c.refusal) << c.what;
      EXPECT_EQ(b.beeps, 1) << c.what;
      // A refused case has an empty "after", which must not reach the comparison below.
      continue;
    }
    EXPECT_EQ(done, 1) << c.what;
    EXPECT_EQ(where(), c.after) << c.what;
    EXPECT_EQ(b.beeps, 0) << c.what;
  }
}

// Deleting column 1 takes out the B and moves the box from column 20 to 19, hence substr(19, 10)
// for its full width. The insert at column 0 then brings it back to 20 and puts a blank before
// "AC".
TEST(RowsCols, DeletedColumnClosesTheGapAndTheBoxKeepsItsText) {
  fixture();
  ASSERT_EQ(ROWCOLCMD(COLUMN_DELETE, 4, 1), 1);
  EXPECT_EQ(rowText(5).substr(0, 3), "AC ");
  EXPECT_EQ(rowText(12).substr(19, 10), "\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF");
  EXPECT_EQ(rowText(13).substr(19, 10), "\xB3in      \xB3");
  ASSERT_EQ(ROWCOLCMD(COLUMN_INSERT, 4, 0), 1);
  EXPECT_EQ(rowText(5).substr(0, 4), " AC ");
  EXPECT_EQ(rowText(13).substr(20, 10), "\xB3in      \xB3");
}

// Each setup puts a single thing against the edge, such as a field at column 70 with 10 cells,
// ending in column 79. The insert at row 1, column 0 comes before it, so it would have to move
// out.
TEST(RowsCols, NothingIsPushedOffTheEdges) {
  const struct {
    const char* what;
    int op;
    void (*setUp)();
    const char* refusal;
  } cases[] = {
      {"text on the last row", ROW_INSERT, [] { typeAt(25, 80, "z"); }, "Row not inserted: text on the last row would be lost"},
      {"text in the last column", COLUMN_INSERT, [] { typeAt(9, 80, "z"); }, "Column not inserted: text in the last column would be lost"},
      {"a box on the last row", ROW_INSERT, [] { test::newBox(headless(), STYLE_DOUBLE, 24, 5, 2, 3); },
       "Row not inserted: a box would leave the screen"},
      {"a box in the last column", COLUMN_INSERT, [] { test::newBox(headless(), STYLE_NONE, 5, 78, 2, 3); },
       "Column not inserted: a box would leave the screen"},
      {"a field on the last row", ROW_INSERT, [] { test::placeField("G", 3, 24, 0); },
       "Row not inserted: a field would leave the screen"},
      {"a field reaching the last column", COLUMN_INSERT, [] { test::placeField("G", 10, 3, 70); },
       "Column not inserted: a field would leave the screen"},
  };
  for (const auto& c : cases) {
    test::freshEditor();
    c.setUp();
    const Bytes before = designBytes();
    EXPECT_EQ(ROWCOLCMD(c.op, 1, 0), 0) << c.what;
    EXPECT_EQ(designBytes(), before) << c.what;
    EXPECT_EQ(rowText(1).substr(0, std::string(c.refusal).size()), c.refusal) << c.what;
  }
}

TEST(RowsCols, EachKeyIsOneUndoStep) {
  const std::pair<int, const char*> keys[] = {
      {KEY_ALT_I, "row insert"}, {KEY_ALT_O, "row delete"}, {KEY_ALT_K, "column insert"}, {KEY_ALT_L, "column delete"}};
  for (auto [key, name] : keys) {
    fixture();
    // The cursor chooses the row and column for the keys. This is 0-based (3, 0), above the text
    // and in the column of its A, so each of the four commands alters the design.
    SETPOS(4, 1);
    const Bytes before = designBytes();
    headless().push({key});
    ASSERT_TRUE(test::runKeys());
    // Without this check, a key that did nothing would also pass the undo comparison at the end.
    EXPECT_NE(designBytes(), before) << name;
    EXPECT_EQ(UNDONAME(), name);
    EXPECT_EQ(UNDOCOUNT(), 1) << name;
    headless().push({KEY_ALT_U});
    ASSERT_TRUE(test::runKeys());
    EXPECT_EQ(designBytes(), before) << name;
  }
}

TEST(RowsCols, TheFullestDesignRefusesEveryEdgeWithoutAChange) {
  test::freshEditor();
  // Must succeed before the loop, or the refusals would be tried on some other design. One
  // "before" serves all four commands, as each has to leave the bytes unchanged.
  ASSERT_EQ(INSTALLPANEL(bench::fullestDesign(), 1), 0);
  const Bytes before = designBytes();
  for (int op : {ROW_INSERT, ROW_DELETE, COLUMN_INSERT, COLUMN_DELETE}) {
    EXPECT_EQ(ROWCOLCMD(op, 1, 0), 0) << op;
    EXPECT_EQ(designBytes(), before) << op;
  }
}

}  // namespace
}  // namespace pano
