// The list chooser over the headless backend: window geometry, grid moves,
// type-ahead search with the console bell, view scrolling, and the
// special-character list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/display.h"
#include "support/testscreen.h"
#include "ui/listchooser.h"

using namespace pano;
using namespace pano::test;

namespace {

std::string cells(int row, int col, int n) { return rowText(row).substr(col - 1, n); }

// Entry texts kept alive for the list's lifetime.
struct Entries {
  std::vector<std::string> texts;
  std::vector<const char*> ptrs;
  explicit Entries(std::vector<std::string> t) : texts(std::move(t)) {
    for (auto& s : texts) ptrs.push_back(s.c_str());
  }
};

Entries numbered(int n) {
  std::vector<std::string> t;
  for (int i = 0; i < n; ++i) t.push_back("E" + std::to_string(i));
  return Entries(t);
}

TEST(ListChooser, SmallListGeometryAndDownMoves) {
  freshEditor();
  Entries e = numbered(7);
  ListDef l;
  INITLIST(l, "FILES", e.ptrs.data(), 7, 15, 80, 0, 0);
  EXPECT_EQ(l.height, 4);
  EXPECT_EQ(l.row, 22);
  EXPECT_EQ(l.col, 1);
  EXPECT_EQ(l.start, 0);
  struct { int start; std::vector<int> keys; int want; } cases[] = {
      {1, {KEY_DOWN}, 6},           // below it
      {3, {KEY_DOWN}, 4},           // nothing below: one to the right
      {6, {KEY_DOWN, KEY_RIGHT}, 6},  // the last entry stays
      {6, {KEY_UP}, 1},
      {2, {KEY_UP}, 1},             // first row: one to the left
      {0, {KEY_UP, KEY_LEFT}, 0},
      {0, {KEY_END}, 6},
      {5, {KEY_HOME}, 0},
  };
  for (auto& c : cases) {
    auto& b = freshEditor();
    l.start = static_cast<int16_t>(c.start);
    for (int k : c.keys) b.push(k);
    b.push(KEY_ENTER);
    EXPECT_EQ(PICKLIST(l), c.want) << "from " << c.start;
    EXPECT_EQ(b.bells + b.beeps, 0);
  }
}

TEST(ListChooser, GridDrawing) {
  freshEditor();
  Entries e = numbered(7);
  ListDef l;
  INITLIST(l, "FILES", e.ptrs.data(), 7, 15, 80, 0, 0);
  headless().push(KEY_RIGHT);
  EXPECT_THROW(PICKLIST(l), ScriptEnd);
  const std::string side(1, '\xB3');
  EXPECT_EQ(rowText(23), side + "E0             E1             E2             E3             E4             " + "   " + side);
  EXPECT_EQ(rowText(24).substr(0, 31), side + "E5             E6             ");
  EXPECT_EQ(rowText(25).substr(0, 1), "\xC0");
  // The selection is highlighted over cellWidth - 1 cells; the cell's last column is not.
  for (int c = 17; c <= 30; ++c) EXPECT_EQ(attrAt(23, c), hiliteAttr >> 8) << c;
  EXPECT_EQ(attrAt(23, 31), textAttr >> 8);
  EXPECT_EQ(attrAt(23, 2), textAttr >> 8);
}

TEST(ListChooser, LongListScrollsByGridRows) {
  freshEditor();
  Entries e = numbered(120);
  ListDef l;
  INITLIST(l, "FILES", e.ptrs.data(), 120, 15, 80, 0, 0);
  EXPECT_EQ(l.height, 25);
  EXPECT_EQ(l.row, 1);
  headless().push(KEY_END);
  EXPECT_THROW(PICKLIST(l), ScriptEnd);
  // The last grid row is at the bottom: the view starts at entry 5.
  EXPECT_EQ(cells(2, 2, 15), "E5             ");
  EXPECT_EQ(cells(24, 62, 14), "E119          ");
  EXPECT_EQ(attrAt(24, 62), hiliteAttr >> 8);
  // Home brings the first row back; nothing of the old view is left behind.
  headless().push({KEY_HOME, KEY_UP, KEY_ENTER});
  EXPECT_EQ(PICKLIST(l), 0);
  EXPECT_EQ(cells(2, 2, 15), "E0             ");
  EXPECT_EQ(cells(24, 2, 15), "E110           ");
}

TEST(ListChooser, ScrollsWhenMovingPastTheView) {
  freshEditor();
  Entries e = numbered(120);
  ListDef l;
  INITLIST(l, "FILES", e.ptrs.data(), 120, 15, 80, 0, 0);
  for (int i = 0; i < 23; ++i) headless().push(KEY_DOWN);
  headless().push(KEY_ENTER);
  EXPECT_EQ(PICKLIST(l), 115);
  EXPECT_EQ(cells(2, 2, 2), "E5");
  EXPECT_EQ(cells(24, 2, 4), "E115");
}

TEST(ListChooser, TypeAheadSearch) {
  Entries e({"ORDERS.DBF", "SALES.DBF", "STOCK.DBF", "sx.dbf"});
  ListDef l;
  INITLIST(l, "DBF", e.ptrs.data(), 4, 13, 80, 0, 0);
  struct { const char* name; std::vector<int> keys; int want; int bells; } cases[] = {
      {"S then A", {'s', 'a'}, 1, 0},
      {"X fails and SA stays", {'S', 'A', 'X', KEY_BS, 'T'}, 2, 1},
      {"blank finds the next", {'S', ' '}, 2, 0},
      {"another blank rings", {'S', ' ', ' '}, 2, 1},
      {"lower-case entries never match", {'S', 'X'}, 1, 1},
      {"moves empty the typed text", {'S', 'T', KEY_LEFT, 'O'}, 0, 0},
      {"backspace searches again from the start", {'S', 'T', KEY_BS}, 1, 0},
  };
  for (auto& c : cases) {
    auto& b = freshEditor();
    for (int k : c.keys) b.push(k);
    b.push(KEY_ENTER);
    EXPECT_EQ(PICKLIST(l), c.want) << c.name;
    EXPECT_EQ(b.bells, c.bells) << c.name;
    EXPECT_EQ(b.beeps, 0) << c.name;
  }
}

TEST(ListChooser, EscAndF1) {
  Entries e = numbered(3);
  ListDef l;
  INITLIST(l, "L", e.ptrs.data(), 3, 5, 20, 5, 5);
  EXPECT_EQ(l.row, 5);
  EXPECT_EQ(l.col, 5);
  freshEditor();
  headless().push({KEY_RIGHT, KEY_ESC});
  EXPECT_EQ(PICKLIST(l), -1);
  headless().push(KEY_F1);
  EXPECT_EQ(PICKLIST(l), KEY_F1);
}

TEST(SpecialList, BuiltAtStart) {
  freshEditor();
  EXPECT_EQ(specialList.count, SPECIAL_COUNT);
  EXPECT_EQ(specialList.row, 1);
  EXPECT_EQ(specialList.col, 30);
  EXPECT_EQ(specialList.width, 50);
  EXPECT_EQ(specialList.height, 23);
  EXPECT_EQ(specialList.cellWidth, 4);
  EXPECT_STREQ(specialList.title, "SPECIAL CHARACTER");
  EXPECT_STREQ(specialList.items[0], " \x01");
  EXPECT_STREQ(specialList.items[9], " \x0B");   // after 0x09 comes 0x0B
  EXPECT_STREQ(specialList.items[30], " \x21");  // after 0x1F comes 0x21
  EXPECT_STREQ(specialList.items[251], " \xFE");
}

TEST(SpecialList, OpensOnTheLastChoice) {
  auto& b = freshEditor();
  b.push(KEY_ENTER);
  EXPECT_EQ(PICKSPECIAL(), 0x01);
  b.push({KEY_DOWN, KEY_RIGHT, KEY_ENTER});
  EXPECT_EQ(PICKSPECIAL(), 15);  // entry 13: codes 1..9, then 0x0B..
  b.push(KEY_ENTER);
  EXPECT_EQ(PICKSPECIAL(), 15);
  b.push(KEY_ESC);
  EXPECT_EQ(PICKSPECIAL(), 0);
  b.push(KEY_F1);
  EXPECT_EQ(PICKSPECIAL(), 0);
  EXPECT_EQ(specialList.start, 13);
}

TEST(SpecialList, EntryWithTheF1IndexCanBeChosen) {
  auto& b = freshEditor();
  // Entry 187 holds 0xBE; its index equals the F1 result value.
  specialList.start = 187;
  b.push(KEY_ENTER);
  EXPECT_EQ(PICKSPECIAL(), 0xBE);
}

}  // namespace
