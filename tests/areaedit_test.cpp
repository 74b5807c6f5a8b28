// F3 area edit driven by keys: the tinted marking, move, copy and delete of
// the text under the area, boxes and fields lying wholly on it travelling
// with it, and the letter prompt.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>

#include "core/display.h"
#include "core/keys.h"
#include "core/planes.h"
#include "design/areaedit.h"
#include "design/boxes.h"
#include "design/fields.h"
#include "support/testscreen.h"

namespace pano {
namespace {

using test::attrAt;
using test::charAt;
using test::rowText;

std::string cells(int row, int col, int n) { return rowText(row).substr(col - 1, n); }

void typeAt(int row, int col, const std::string& text) {
  SETPOS(row, col);
  for (char ch : text) PUTCELL(ch);
}

void keys(std::initializer_list<int> ks) {
  headless().push(ks);
  ASSERT_TRUE(test::runKeys());
}

// Two rows of text at rows 5 and 6 from column 1.
void twoRows() {
  test::freshEditor();
  typeAt(5, 1, "ABCDEFGH");
  typeAt(6, 1, "abcdefgh");
}

// F3 with the given command letter on a 2 by 3 area at (5, 2), then the keys.
void areaCommand(int letter, std::initializer_list<int> then) {
  twoRows();
  SETPOS(5, 2);
  headless().push({KEY_F3, letter, KEY_RIGHT, KEY_RIGHT, KEY_DOWN, KEY_ESC});
  keys(then);
}

TEST(AreaEdit, MarkingTintsTheTextBlackOnWhite) {
  twoRows();
  SETPOS(5, 2);
  keys({KEY_F3, 'M', KEY_RIGHT, KEY_RIGHT, KEY_DOWN});
  EXPECT_EQ(cells(5, 1, 8), "ABCDEFGH");
  EXPECT_EQ(cells(6, 1, 8), "abcdefgh");
  EXPECT_EQ(attrAt(5, 1), 0x07);
  for (int c = 2; c <= 4; ++c) {
    EXPECT_EQ(attrAt(5, c), 0x70) << c;
    EXPECT_EQ(attrAt(6, c), 0x70) << c;
  }
  EXPECT_EQ(attrAt(5, 5), 0x07);
  EXPECT_EQ(areaActive, 1);
}

TEST(AreaEdit, MoveLeavesBlanksAndReplacesTextAtTheNewPlace) {
  areaCommand('M', {KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_RIGHT, KEY_ESC});
  EXPECT_EQ(cells(5, 1, 8), "A   EFGH");
  EXPECT_EQ(cells(6, 1, 8), "a   efgh");
  EXPECT_EQ(cells(8, 1, 8), "  BCD   ");
  EXPECT_EQ(cells(9, 1, 8), "  bcd   ");
  EXPECT_EQ(attrAt(8, 3), 0x07);
  EXPECT_EQ(areaActive, 0);
  EXPECT_EQ(COUNTPL(), 2);
  EXPECT_EQ(curRow, 8);
  EXPECT_EQ(curCol, 3);
}

TEST(AreaEdit, MoveOverTextWritesTheAreasBlanksToo) {
  twoRows();
  typeAt(10, 1, "0123456789");
  SETPOS(5, 6);  // "FGH" and the blank after it
  headless().push({KEY_F3, 'M', KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_ESC});
  keys({KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_ESC});
  EXPECT_EQ(cells(10, 1, 10), "01234FGH 9");
  EXPECT_EQ(cells(5, 1, 10), "ABCDE     ");
}

TEST(AreaEdit, CopyKeepsTheTextAtTheOldPlace) {
  areaCommand('C', {KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_ESC});
  EXPECT_EQ(cells(5, 1, 8), "ABCDEFGH");
  EXPECT_EQ(cells(6, 1, 8), "abcdefgh");
  EXPECT_EQ(cells(8, 1, 8), " BCD    ");
  EXPECT_EQ(cells(9, 1, 8), " bcd    ");
}

TEST(AreaEdit, DeleteBlanksTheArea) {
  areaCommand('D', {});
  EXPECT_EQ(cells(5, 1, 8), "A   EFGH");
  EXPECT_EQ(cells(6, 1, 8), "a   efgh");
  EXPECT_EQ(COUNTPL(), 2);
  EXPECT_EQ(areaActive, 0);
  EXPECT_EQ(curRow, 5);
  EXPECT_EQ(curCol, 2);
}

TEST(AreaEdit, EscAtOnceMovesOneCharacter) {
  twoRows();
  SETPOS(5, 3);
  keys({KEY_F3, 'M', KEY_ESC, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT,
        KEY_ESC});
  EXPECT_EQ(cells(5, 1, 10), "AB DEFGHC ");
  EXPECT_EQ(cells(6, 1, 8), "abcdefgh");
}

// A single-line box of the given size with its upper-left corner at (row, col).
void box(int row, int col, int height, int width) {
  SETPOS(row, col);
  headless().push({KEY_F5, 'S'});
  for (int i = 1; i < width; ++i) headless().push(KEY_RIGHT);
  for (int i = 1; i < height; ++i) headless().push(KEY_DOWN);
  keys({KEY_ESC});
}

TEST(AreaEdit, BoxWhollyOnTheAreaTravelsAndPartlyOnStaysWithItsBorder) {
  test::freshEditor();
  box(4, 20, 3, 6);   // cols 20..25: only partly on the area, lower in the stack
  typeAt(5, 21, "xy");
  box(4, 2, 3, 4);    // rows 4..6, cols 2..5: wholly on the area
  typeAt(5, 3, "in");
  typeAt(8, 2, "text");
  SETPOS(3, 1);
  // Area rows 3..8, columns 1..21.
  headless().push({KEY_F3, 'M'});
  for (int i = 0; i < 20; ++i) headless().push(KEY_RIGHT);
  for (int i = 0; i < 5; ++i) headless().push(KEY_DOWN);
  keys({KEY_ESC, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN,
        KEY_DOWN, KEY_DOWN, KEY_ESC});
  // The small box moved 10 rows down with its text.
  EXPECT_EQ(cells(14, 2, 4), "\xDA\xC4\xC4\xBF");
  EXPECT_EQ(cells(15, 2, 4), "\xB3in\xB3");
  EXPECT_EQ(boxInside[1].top, 13);
  EXPECT_EQ(cells(18, 2, 4), "text");
  EXPECT_EQ(cells(8, 2, 4), "    ");
  // The wide box stayed; its left border was not lifted, its inside text under
  // the area was (column 21), the rest of it stayed.
  EXPECT_EQ(boxInside[0].top, 3);
  EXPECT_EQ(charAt(4, 20), 0xDA);
  EXPECT_EQ(charAt(5, 20), 0xB3);
  EXPECT_EQ(cells(5, 21, 2), " y");
  EXPECT_EQ(cells(15, 20, 3), " x ");
}

TEST(AreaEdit, MovedBlanksLeaveABoxBorderLettersReplaceIt) {
  test::freshEditor();
  box(10, 5, 3, 6);
  typeAt(5, 5, "A B");
  SETPOS(5, 5);
  headless().push({KEY_F3, 'M', KEY_RIGHT, KEY_RIGHT, KEY_ESC});
  for (int i = 0; i < 5; ++i) headless().push(KEY_DOWN);
  keys({KEY_ESC});
  EXPECT_EQ(cells(10, 5, 6), "A\xC4" "B\xC4\xC4\xBF");
  EXPECT_EQ(cells(5, 5, 3), "   ");
}

TEST(AreaEdit, CopyMovesBoxesOnTheAreaRatherThanCopyingThem) {
  test::freshEditor();
  box(5, 3, 3, 4);
  typeAt(6, 4, "in");
  typeAt(9, 3, "text");
  SETPOS(4, 2);
  headless().push({KEY_F3, 'C'});
  for (int i = 0; i < 6; ++i) headless().push(KEY_RIGHT);
  for (int i = 0; i < 5; ++i) headless().push(KEY_DOWN);
  headless().push(KEY_ESC);
  for (int i = 0; i < 10; ++i) headless().push(KEY_DOWN);
  keys({KEY_ESC});
  EXPECT_EQ(boxInside[0].top, 14);
  EXPECT_EQ(cells(16, 3, 4), "\xB3in\xB3");
  EXPECT_EQ(cells(6, 3, 4), "    ") << "the box is not left behind";
  EXPECT_EQ(cells(9, 3, 4), "text");
  EXPECT_EQ(cells(19, 3, 4), "text");
}

TEST(AreaEdit, DeleteLeavesBoxesLyingOnTheArea) {
  test::freshEditor();
  box(5, 3, 3, 4);
  typeAt(6, 4, "in");
  typeAt(9, 3, "gone");
  SETPOS(4, 2);
  headless().push({KEY_F3, 'D'});
  for (int i = 0; i < 8; ++i) headless().push(KEY_RIGHT);
  for (int i = 0; i < 6; ++i) headless().push(KEY_DOWN);
  keys({KEY_ESC});
  EXPECT_EQ(cells(6, 3, 4), "\xB3in\xB3");
  EXPECT_EQ(cells(9, 3, 4), "    ");
  EXPECT_EQ(boxes[0].inUse, 1);
}

// A label and a field after it; F3 M over both, two rows down, then the keys.
void labelAndField(std::initializer_list<int> then) {
  test::freshEditor();
  typeAt(5, 1, "label:");
  FieldDef f{};
  std::strcpy(f.name, "AMOUNT");
  f.length = 6;
  f.row = 4;
  f.col = 7;
  fields[fieldCount++] = NEWFIELDDEF(f);
  DRAWFIELD(fields[0]);
  SETPOS(5, 1);
  headless().push({KEY_F3, 'M'});
  for (int i = 0; i < 13; ++i) headless().push(KEY_RIGHT);
  headless().push({KEY_ESC, KEY_DOWN, KEY_DOWN});
  keys(then);
}

TEST(AreaEdit, FieldsOnTheAreaTravelAndKeepTheirColour) {
  labelAndField({});
  EXPECT_EQ(cells(7, 1, 14), "label: AMOUNT ");
  EXPECT_EQ(attrAt(7, 8), 0x8F);  // bright white, blinking, while the area moves
  labelAndField({KEY_ESC});
  EXPECT_EQ(+GETFIELDDEF(fields[0]).row, 6);
  EXPECT_EQ(cells(7, 1, 14), "label: AMOUNT ");
  EXPECT_EQ(attrAt(7, 8), 0x70);
  EXPECT_EQ(fieldPlane.attr, 0x7000);
  EXPECT_EQ(cells(5, 1, 14), std::string(14, ' '));
}

TEST(AreaEdit, FieldsOutsideTheAreaShowTheirColourAfterwards) {
  test::freshEditor();
  FieldDef f{};
  std::strcpy(f.name, "NEAR");
  f.length = 4;
  f.row = 4;
  f.col = 2;  // partly under the area: not carried
  fields[fieldCount++] = NEWFIELDDEF(f);
  DRAWFIELD(fields[0]);
  SETPOS(5, 1);
  keys({KEY_F3, 'D', KEY_RIGHT, KEY_RIGHT, KEY_ESC});
  for (int c = 3; c <= 6; ++c) EXPECT_EQ(attrAt(5, c), 0x70) << c;
  EXPECT_EQ(cells(5, 3, 4), "NEAR");
}

// Marking over a field and shrinking back off it repaints the field's cells
// while the marking colour is in force.
TEST(AreaEdit, FieldsLeftByAShrunkenMarkingShowTheirColourAfterwards) {
  for (int command : {'D', 'M', 'C'}) {
    test::freshEditor();
    FieldDef f{};
    std::strcpy(f.name, "NEAR");
    f.length = 4;
    f.row = 4;
    f.col = 2;
    fields[fieldCount++] = NEWFIELDDEF(f);
    DRAWFIELD(fields[0]);
    SETPOS(5, 1);
    headless().push({KEY_F3, command});
    for (int i = 0; i < 6; ++i) headless().push(KEY_RIGHT);
    for (int i = 0; i < 6; ++i) headless().push(KEY_LEFT);
    keys({KEY_ESC, KEY_ESC});
    for (int c = 3; c <= 6; ++c) EXPECT_EQ(attrAt(5, c), 0x70) << char(command) << c;
    EXPECT_EQ(cells(5, 3, 4), "NEAR") << char(command);
  }
}

TEST(AreaMenu, HelpKeyDoesNothingOtherLetterBeeps) {
  HeadlessBackend& b = test::freshEditor();
  typeAt(5, 1, "keep");
  SHOWPOS();
  std::string before = test::screenText();
  keys({KEY_F3, KEY_F1});
  EXPECT_EQ(b.beeps, 0);
  EXPECT_EQ(test::screenText(), before);
  keys({KEY_ALT_E, 'x'});
  EXPECT_EQ(b.beeps, 1);
  EXPECT_EQ(test::screenText(), before);
  keys({KEY_ALT_E});
  EXPECT_EQ(cells(1, 1, 42), "   Edit commands: M(ove), C(opy), D(elete)");
}

TEST(AreaMenu, LetterPromptRunsTheCommand) {
  twoRows();
  SETPOS(5, 1);
  keys({KEY_ALT_E, 'd', KEY_RIGHT, KEY_ESC});
  EXPECT_EQ(cells(5, 1, 8), "  CDEFGH");
}

}  // namespace
}  // namespace pano
