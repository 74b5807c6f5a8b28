// The F4 commands driven by keys through the editing loop: the NEW FIELD
// form, revise, delete, move, the formats toggle, the colour dialog, the
// no-fields message and the limit of 128 fields.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/display.h"
#include "core/keys.h"
#include "core/planes.h"
#include "design/fields.h"
#include "support/testscreen.h"
#include "ui/menus.h"

namespace pano {
namespace {

using test::attrAt;
using test::charAt;
using test::rowText;

// Columns are 1-based as on the screen while substr counts from 0, so cells(5, 10, 8) reads string
// positions 9 to 16.
std::string cells(int row, int col, int n) { return rowText(row).substr(col - 1, n); }

// F4 N, then the form: name, type, length, F/M and display-only kept, picture.
void newField(HeadlessBackend& b, int row, int col, const std::string& name, const std::string& type,
              const std::string& length, const std::string& picture = "") {
  // The field's upper-left cell is taken from the cursor, so the position must be set before F4
  // opens the menu.
  SETPOS(row, col);
  b.push({KEY_F4, 'N'});
  b.type(name);
  b.push(KEY_ENTER);
  // The type input holds one letter and moves on by itself, so no Enter follows it. The three
  // Enters below end the length, then keep the F/M and display-only answers.
  b.type(type);
  b.type(length);
  b.push({KEY_ENTER, KEY_ENTER, KEY_ENTER});
  b.type(picture);
  b.push(KEY_CTRL_W);
  ASSERT_TRUE(test::runKeys());
}

// Returns a copy of the pool record. A test that changes a member must write it back with
// PUTFIELDDEF, or the table keeps the old value.
FieldDef field(int i) { return GETFIELDDEF(fields[i]); }

TEST(FieldNew, LowerCaseNameAndTypeBecomeAnUpperCaseGetField) {
  HeadlessBackend& b = test::freshEditor();
  newField(b, 5, 10, "cust", "c", "8");
  ASSERT_EQ(fieldCount, 1);
  FieldDef f = field(0);
  EXPECT_STREQ(f.name, "CUST");
  EXPECT_EQ(f.type, 'C');
  // The unary plus passes a plain int to the macro, which takes its arguments by reference and
  // cannot bind to a member of a packed record.
  EXPECT_EQ(+f.length, 8);
  EXPECT_EQ(+f.isField, 1);
  EXPECT_EQ(+f.isGet, 1);
  // Records hold 0-based positions, the cursor 1-based ones: cursor (5, 10) is stored as (4, 9).
  EXPECT_EQ(+f.row, 4);
  EXPECT_EQ(+f.col, 9);
  EXPECT_EQ(+f.picture, NULL_HANDLE);
  EXPECT_EQ(cells(5, 10, 8), "CUST    ");
  for (int c = 10; c < 18; ++c) EXPECT_EQ(attrAt(5, c), 0x70) << c;
  EXPECT_EQ(curRow, 5);
  EXPECT_EQ(curCol, 10);
  // Switching to formats leaves a blank bar here, since the field has no picture to show. Its
  // colour stays, so the field can still be seen.
  b.push({KEY_F4, 'F'});
  ASSERT_TRUE(test::runKeys());
  EXPECT_EQ(cells(5, 10, 8), "        ");
  EXPECT_EQ(attrAt(5, 10), 0x70);
}

TEST(FieldNew, PictureIsTrimmedAndKeptAsText) {
  HeadlessBackend& b = test::freshEditor();
  newField(b, 3, 1, "  code", "c", "5", "  @! xxxxx");
  ASSERT_EQ(fieldCount, 1);
  FieldDef f = field(0);
  EXPECT_STREQ(f.name, "CODE");
  EXPECT_STREQ(FIELDPICTURE(f), "@! XXXXX");
  // Six cells are read for a field of five, so the last one proves that nothing is drawn past its
  // end.
  EXPECT_EQ(cells(3, 1, 6), "CODE  ");
  b.push({KEY_ALT_F, 'f'});
  ASSERT_TRUE(test::runKeys());
  EXPECT_EQ(cells(3, 1, 6), "XXXXX ");
}

TEST(FieldNew, EscChangesNothingAndReturnsTheRecord) {
  HeadlessBackend& b = test::freshEditor();
  SETPOS(5, 10);
  // Called before the snapshot so that whatever it draws is already part of the text compared at
  // the end.
  SHOWPOS();
  std::string before = test::screenText();
  // The form works on a record in the pool. An equal count of free bytes after Esc shows that it
  // was given back.
  uint32_t freeBefore = pool.freeBytes;
  b.push({KEY_F4, 'N'});
  b.type("abc");
  b.push(KEY_ESC);
  ASSERT_TRUE(test::runKeys());
  EXPECT_EQ(fieldCount, 0);
  EXPECT_EQ(pool.freeBytes, freeBefore);
  EXPECT_EQ(test::screenText(), before);
}

TEST(FieldNew, FormRefusesBadTypeFieldOrMemoryAndLength) {
  HeadlessBackend& b = test::freshEditor();
  SETPOS(5, 10);
  b.push({KEY_F4, 'N'});
  b.type("x");
  b.push(KEY_ENTER);
  b.type("q");      // refused: the type input is edited again
  b.push(KEY_ESC);  // refused as well while the value is bad
  b.type("n");
  b.type("300");    // refused
  b.type("12");
  b.push(KEY_ENTER);
  b.type("x");      // refused F/M answer
  b.type("m");
  b.type("y");
  b.push(KEY_CTRL_W);
  ASSERT_TRUE(test::runKeys());
  // One beep for each refusal: the type q, Esc on the bad type, the length 300 and the F/M answer
  // x.
  EXPECT_EQ(b.beeps, 4);
  ASSERT_EQ(fieldCount, 1);
  FieldDef f = field(0);
  EXPECT_EQ(f.type, 'N');
  EXPECT_EQ(+f.length, 12);
  // The answer m clears isField, and y to display-only clears isGet, so that flag is the reverse
  // of the question.
  EXPECT_EQ(+f.isField, 0);
  EXPECT_EQ(+f.isGet, 0);
}

// A date is always 8 wide and a logical value 1, whatever the length input
// held; a character or numeric field of length 0 is refused by the length
// input (and by ^W from another input, which runs the form again).
TEST(FieldNew, DatesAndLogicalsTakeTheirWidthsAndCOrNNeedALength) {
  struct Case {
    const char* type;
    const char* length;
    int width;
  } cases[] = {{"d", "0", 8}, {"d", "20", 8}, {"l", "0", 1}, {"l", "5", 1}, {"c", "1", 1}};
  for (const auto& c : cases) {
    HeadlessBackend& b = test::freshEditor();
    newField(b, 5, 10, "f", c.type, c.length);
    ASSERT_EQ(fieldCount, 1) << c.type << c.length;
    EXPECT_EQ(+field(0).length, c.width) << c.type << c.length;
    // The type sets the width of a date or logical field, so even a length of 0 passes without a
    // refusal.
    EXPECT_EQ(b.beeps, 0);
  }
  for (const char* type : {"c", "n"}) {
    HeadlessBackend& b = test::freshEditor();
    SETPOS(5, 10);
    b.push({KEY_F4, 'N'});
    b.type("f");
    b.push(KEY_ENTER);
    b.type(type);
    b.type("0");
    b.push(KEY_ENTER);  // refused: the cursor stays in the length input
    b.push(KEY_ESC);    // refused as well
    b.type("7");
    b.push(KEY_CTRL_W);
    ASSERT_TRUE(test::runKeys());
    EXPECT_EQ(b.beeps, 2) << type;
    ASSERT_EQ(fieldCount, 1) << type;
    EXPECT_EQ(+field(0).length, 7) << type;
  }
  // A C field of length 0 (as a .DBF or an old screen file can hold) revised
  // with ^W on the first input: refused, and the form runs again.
  HeadlessBackend& b = test::freshEditor();
  newField(b, 5, 10, "f", "c", "3");
  FieldDef f = field(0);
  f.length = 0;
  // The form refuses a length of 0, so the bad record has to be planted directly in the pool.
  PUTFIELDDEF(fields[0], f);
  SETPOS(5, 10);
  b.push({KEY_F4, 'R', KEY_CTRL_W});
  // The second run starts at the first input again: two Enters keep the name and type, then 4
  // replaces the length.
  b.push({KEY_ENTER, KEY_ENTER});
  b.type("4");
  b.push(KEY_CTRL_W);
  ASSERT_TRUE(test::runKeys());
  EXPECT_EQ(b.beeps, 1);
  ASSERT_EQ(fieldCount, 1);
  EXPECT_EQ(+field(0).length, 4);
  EXPECT_EQ(field(0).type, 'C');
}

TEST(FieldMenu, MoveDeleteReviseWithoutFieldsShowTheMessage) {
  for (int key : {'M', 'D', 'R'}) {
    HeadlessBackend& b = test::freshEditor();
    SETPOS(10, 20);
    // No key follows the command letter, so the script runs out while the message waits and the
    // message can still be read from the screen.
    b.push({KEY_F4, key});
    ASSERT_TRUE(test::runKeys());
    EXPECT_EQ(cells(1, 1, 39), "No fields on screen (any key to return)") << char(key);
    EXPECT_EQ(attrAt(1, 1), 0x70);
    EXPECT_EQ(b.beeps, 1);
    EXPECT_EQ(cells(3, 14, 10), std::string(10, ' ')) << "menu restored first";
    test::freshEditor();
    SETPOS(10, 20);
    // The added x only dismisses the message: the top line and the cursor must come back and no
    // field may appear.
    b.push({KEY_F4, key, 'x'});
    ASSERT_TRUE(test::runKeys());
    EXPECT_EQ(fieldCount, 0);
    EXPECT_EQ(cells(1, 1, 19), std::string(topLineText[0]).substr(0, 19));
    EXPECT_EQ(curRow, 10);
    EXPECT_EQ(curCol, 20);
  }
}

TEST(FieldMenu, HelpKeyBeepsAndOtherLetterBeepsAtThePrompt) {
  HeadlessBackend& b = test::freshEditor();
  std::string before = test::screenText();
  b.push({KEY_F4, KEY_F1});
  ASSERT_TRUE(test::runKeys());
  EXPECT_EQ(b.beeps, 1);
  b.push({KEY_ALT_F, 'z'});
  ASSERT_TRUE(test::runKeys());
  // The editor is not reset between the two scripts, so this counts the F1 beep and the one for z
  // together.
  EXPECT_EQ(b.beeps, 2);
  EXPECT_EQ(test::screenText(), before);
}

TEST(FieldMenu, MenuShowsBothRemarkLines) {
  HeadlessBackend& b = test::freshEditor();
  b.push(KEY_F4);
  ASSERT_TRUE(test::runKeys());
  EXPECT_EQ(cells(4, 14, 29), "   (no .DBF currently in use)");
  EXPECT_EQ(cells(13, 14, 34), "   (currently showing Field names)");
  test::freshEditor();
  // The toggle closes the menu, so F4 is pressed again to bring the changed remark line into view.
  b.push({KEY_F4, 'F', KEY_F4});
  ASSERT_TRUE(test::runKeys());
  EXPECT_EQ(cells(13, 14, 24), "  (now showing formats) ");
  test::freshEditor();
  b.push({KEY_F4, 'F', KEY_F4, 'F', KEY_F4});
  ASSERT_TRUE(test::runKeys());
  EXPECT_EQ(cells(13, 14, 28), "  (now showing field names) ");
}

TEST(FieldRevise, ShorterLengthLeavesNoTraceAndPictureGrows) {
  HeadlessBackend& b = test::freshEditor();
  newField(b, 6, 5, "longname", "c", "10", "xx");
  // The two-character picture cuts the name to LO, while the bar keeps its full length of ten.
  ASSERT_EQ(cells(6, 5, 10), "LO        ");
  // R on it: name kept, length 4, a longer picture.
  SETPOS(6, 7);
  b.push({KEY_F4, 'R', KEY_ENTER, KEY_ENTER});
  b.type("4");
  b.push({KEY_ENTER, KEY_ENTER, KEY_ENTER});
  b.type("@! XXXXXXXX");
  b.push(KEY_CTRL_W);
  ASSERT_TRUE(test::runKeys());
  FieldDef f = field(0);
  EXPECT_EQ(+f.length, 4);
  EXPECT_STREQ(FIELDPICTURE(f), "@! XXXXXXXX");
  EXPECT_STREQ(f.name, "LONGNAME");
  EXPECT_EQ(cells(6, 5, 10), "LONG      ");
  // The field covered columns 5 to 14 and now ends at 8. The cells it gave up must return to the
  // screen's own colour, not only go blank.
  for (int c = 9; c <= 14; ++c) EXPECT_EQ(attrAt(6, c), 0x07) << c;
  EXPECT_EQ(curRow, 6);
  EXPECT_EQ(curCol, 7);
}

TEST(FieldRevise, EmptyPictureReleasesTheText) {
  HeadlessBackend& b = test::freshEditor();
  newField(b, 6, 5, "a", "c", "3", "999");
  SETPOS(6, 5);
  // Up from the first input wraps to the last, the picture. Three deletes then empty the text 999,
  // one for each character.
  b.push({KEY_F4, 'R', KEY_UP, KEY_DEL, KEY_DEL, KEY_DEL, KEY_CTRL_W});
  ASSERT_TRUE(test::runKeys());
  EXPECT_EQ(+field(0).picture, NULL_HANDLE);
}

TEST(FieldDelete, RemovesTheNearestFieldAtOnce) {
  HeadlessBackend& b = test::freshEditor();
  newField(b, 4, 1, "a", "c", "3");
  newField(b, 8, 1, "b", "c", "3");
  // The cursor is on neither field. Both begin in column 1 and are equally wide, so the row
  // decides: b is one row away, a three.
  SETPOS(7, 30);
  b.push({KEY_F4, 'D'});
  ASSERT_TRUE(test::runKeys());
  ASSERT_EQ(fieldCount, 1);
  EXPECT_STREQ(field(0).name, "A");
  EXPECT_EQ(cells(8, 1, 3), "   ");
}

// A field on a line of text, and the keys of F4 M after it.
void fieldOnText(HeadlessBackend& b, std::initializer_list<int> keys) {
  test::freshEditor();
  SETPOS(10, 1);
  // This text lies on the screen plane below the field, so it can show whether lifting the field
  // uncovers it intact.
  for (char ch : std::string("under")) PUTCELL(ch);
  newField(b, 10, 1, "name", "c", "6");
  // Column 3 is inside the field but not its first cell, so the pick works from any part of the
  // bar.
  SETPOS(10, 3);
  b.push({KEY_F4, 'M'});
  b.push(keys);
  ASSERT_TRUE(test::runKeys());
}

TEST(FieldMove, MoveKeysCarryTheFieldAndDropItAtEsc) {
  HeadlessBackend& b = headless();
  // Without Esc the script ends in the middle of the move, which leaves the carrier on the screen
  // to be checked.
  fieldOnText(b, {KEY_DOWN, KEY_DOWN, KEY_RIGHT});
  EXPECT_EQ(cells(12, 2, 6), "NAME  ");
  EXPECT_EQ(attrAt(12, 2), 0xF0);  // blinking on the carrier
  EXPECT_EQ(cells(10, 1, 6), "under ");
  fieldOnText(b, {KEY_DOWN, KEY_DOWN, KEY_RIGHT, KEY_ESC});
  FieldDef f = field(0);
  // Two steps down and one right take the field from screen cell (10, 1) to (12, 2), stored
  // 0-based as (11, 1).
  EXPECT_EQ(+f.row, 11);
  EXPECT_EQ(+f.col, 1);
  EXPECT_EQ(cells(12, 2, 6), "NAME  ");
  EXPECT_EQ(attrAt(12, 2), 0x70);
  EXPECT_EQ(cells(10, 1, 6), "under ");
  EXPECT_EQ(attrAt(10, 1), 0x07);
  // Two planes are the count with no box and no carrier, so a third would mean that the carrier
  // was left behind.
  EXPECT_EQ(COUNTPL(), 2);
  EXPECT_EQ(curRow, 12);
  EXPECT_EQ(curCol, 2);
}

// Two fields, then F4 C and the keys given.
void colourSession(HeadlessBackend& b, std::initializer_list<int> keys) {
  test::freshEditor();
  // This field spans columns 40 to 54 and so crosses column 48, where the preview ends. The second
  // one lies wholly to the right of it.
  newField(b, 4, 40, "wide", "c", "15");
  newField(b, 6, 60, "right", "c", "5");
  b.push({KEY_F4, 'C'});
  b.push(keys);
  ASSERT_TRUE(test::runKeys());
}

TEST(FieldColour, DialogPreviewsLeftPartAndAllTakeTheColour) {
  HeadlessBackend& b = headless();
  colourSession(b, {KEY_DOWN});
  int previewed = attrAt(4, 40);
  EXPECT_NE(previewed, 0x70);
  EXPECT_EQ(attrAt(4, 48), previewed);
  EXPECT_EQ(attrAt(6, 60) == previewed, false) << "right of column 48 waits for the end";
  colourSession(b, {KEY_DOWN, KEY_ENTER});
  // The plane keeps its colour in the high byte of attr, so it is shifted down to compare with a
  // screen attribute.
  EXPECT_EQ(fieldPlane.attr >> 8, previewed);
  EXPECT_EQ(attrAt(4, 54), previewed);
  EXPECT_EQ(attrAt(6, 60), previewed);
}

TEST(FieldLimit, NewAndExistingWith128FieldsShowTheMessageAndChangeNothing) {
  HeadlessBackend& b = test::freshEditor();
  for (int i = 0; i < MAX_FIELDS; ++i) {
    FieldDef f{};
    std::strcpy(f.name, "F");
    f.length = 1;
    // Fields fill rows 1 to 24 (0-based), leaving the top line free, then start again three
    // columns to the right. The last one, i = 127, lands at row 8, column 15.
    f.row = static_cast<uint16_t>(1 + i % 24);
    f.col = static_cast<uint16_t>(i / 24 * 3);
    // The table is filled directly, as going through the form 128 times would only repeat what
    // other tests cover.
    fields[fieldCount++] = NEWFIELDDEF(f);
  }
  for (int key : {'N', 'E'}) {
    uint32_t freeBefore = pool.freeBytes;
    b.push({KEY_F4, key});
    ASSERT_TRUE(test::runKeys());
    EXPECT_EQ(cells(1, 1, 30), MAX_FIELDS_TEXT) << char(key);
    EXPECT_EQ(fieldCount, MAX_FIELDS);
    // An unchanged count shows that the limit is checked before a record is kept, so a refused
    // command leaks nothing.
    EXPECT_EQ(pool.freeBytes, freeBefore);
  }
}

}  // namespace
}  // namespace pano
