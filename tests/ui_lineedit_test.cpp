// The line editor, the line prompt and the screen save stack over the
// headless backend: tables of key sequences with the key returned, the value
// stored and the field's cells left on the display.
#include <gtest/gtest.h>

#include <cstring>

#include "core/display.h"
#include "core/screensave.h"
#include "platform/backend.h"
#include "support/testscreen.h"
#include "ui/lineedit.h"

using namespace pano;
using namespace pano::test;

namespace {

// Runs the line editor on one field at a fixed place and checks the key it returns, the value it
// stores and the cells it leaves. Most of this is a table: each EditCase goes through the same
// steps in KeysValueAndDisplay. The separate tests cover what a row cannot express, such as the
// cursor while a key is awaited, the insert mode shared between edits, raw input, plain display,
// the prompt and nested screen saves. A script that runs out of keys throws ScriptEnd, which
// leaves an unfinished edit on the display to be inspected.
constexpr int ROW = 5, COL = 10;

// Columns count from 1 as on the display, while substr counts from 0.
std::string cells(int row, int col, int n) { return rowText(row).substr(col - 1, n); }

// The type letter decides which members count: 'C' uses text and wantText, the others number and
// wantNumber. A null picture leaves the choice of template to GETFIELD. wantKey is the key that
// ended the edit, which may be the last character typed.
struct EditCase {
  const char* name;
  char type;
  int width;
  const char* picture;
  const char* text;  // start value of a 'C' field
  unsigned number;   // start value of the other types
  bool insert;
  std::vector<int> keys;
  int wantKey;
  const char* wantText;  // stored 'C' value
  unsigned wantNumber;
  const char* wantCells;  // the field on the display afterwards
  int beeps;
};

// Without this overload googletest would print a failing parameter as raw bytes.
void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

class LineEdit : public ::testing::TestWithParam<EditCase> {};

TEST_P(LineEdit, KeysValueAndDisplay) {
  const EditCase& c = GetParam();
  auto& b = freshEditor();
  // The mode is a global that outlasts an edit, so each case sets it explicitly.
  insertMode = c.insert;
  for (int k : c.keys) b.push(k);
  char text[FIELD_MAX + 1] = {};
  uint16_t word = static_cast<uint16_t>(c.number);
  uint8_t byte = static_cast<uint8_t>(c.number);
  // GETFIELD gets an untyped pointer, so the storage has to suit the type letter: a character
  // buffer for 'C', one byte for 'B', 16 bits for 'N' and 'L'. A mismatch would read or write
  // beyond the variable.
  void* value = c.type == 'C' ? static_cast<void*>(text)
                : c.type == 'B' ? static_cast<void*>(&byte)
                                : static_cast<void*>(&word);
  if (c.text) std::strcpy(text, c.text);
  EXPECT_EQ(GETFIELD(value, c.width, c.type, ROW, COL, c.picture), c.wantKey);
  if (c.type == 'C') EXPECT_STREQ(text, c.wantText);
  else EXPECT_EQ(c.type == 'B' ? byte : word, c.wantNumber);
  const int shown = c.type == 'L' ? 1 : c.width;
  EXPECT_EQ(cells(ROW, COL, shown), c.wantCells);
  // The finished field stays highlighted, but the current attribute must be back to the text
  // colour for whatever is written next.
  EXPECT_EQ(attrAt(ROW, COL), hiliteAttr >> 8);
  EXPECT_EQ(curAttr, textAttr);
  EXPECT_EQ(b.beeps, c.beeps);
}

// Fills the number columns of 'C' cases, where they are not compared.
constexpr unsigned NA = 0;

// Numbers are edited right-aligned: 10 in width 3 is " 10", so Right then '5' overwrites the 1 and
// gives 50, while a digit typed first blanks the field and gives 7 for '7'. A byte keeps 300 - 256
// = 44. With the picture "99-99" the typed text does not parse and 0x8000 is stored; that is
// 32768, whose middle digit the literal covers, hence "32-68". Shifts stop at a literal: inserting
// '9' into "12/34" drops the 2 and leaves "/34" alone. Filling the last position ends the edit
// without Enter.
INSTANTIATE_TEST_SUITE_P(
    Table, LineEdit,
    ::testing::Values(
        EditCase{"bang_picture_upcases_before_any_key", 'C', 10, "!!!!!!!!!!", "ab", NA, false,
                 {KEY_ENTER}, KEY_ENTER, "AB        ", NA, "AB        ", 0},
        EditCase{"typing_into_the_blank_area", 'C', 5, nullptr, "AB", NA, false,
                 {KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, 'X', KEY_ENTER}, KEY_ENTER, "AB X ", NA,
                 "AB X ", 0},
        EditCase{"insert_drops_the_last_character", 'C', 5, nullptr, "ABCDE", NA, true,
                 {'Z', KEY_ENTER}, KEY_ENTER, "ZABCD", NA, "ZABCD", 0},
        EditCase{"number_digit_replaces_old_value", 'N', 3, nullptr, nullptr, 10, false,
                 {'7', KEY_ENTER}, KEY_ENTER, nullptr, 7, "  7", 0},
        EditCase{"number_del_first_edits_old_text", 'N', 3, nullptr, nullptr, 10, false,
                 {KEY_DEL, KEY_ENTER}, KEY_ENTER, nullptr, 10, " 10", 0},
        EditCase{"number_right_first_edits_old_text", 'N', 3, nullptr, nullptr, 10, false,
                 {KEY_RIGHT, '5', KEY_ENTER}, KEY_ENTER, nullptr, 50, " 50", 0},
        EditCase{"number_esc_first_keeps_value", 'N', 3, nullptr, nullptr, 123, false,
                 {KEY_ESC}, KEY_ESC, nullptr, 123, "123", 0},
        EditCase{"number_backspace_first_ends", 'N', 5, nullptr, nullptr, 65535, false,
                 {KEY_BS}, KEY_BS, nullptr, 65535, "65535", 0},
        EditCase{"number_letter_first_blanks_then_beeps", 'N', 3, nullptr, nullptr, 42, false,
                 {'a', KEY_ENTER}, KEY_ENTER, nullptr, 0, "  0", 1},
        EditCase{"byte_keeps_low_eight_bits", 'B', 3, nullptr, nullptr, 5, false,
                 {'3', '0', '0'}, '0', nullptr, 44, " 44", 0},
        EditCase{"number_with_a_literal_is_unparsable", 'N', 5, "99-99", nullptr, 0, false,
                 {'1', '2', '3', '4'}, '4', nullptr, 0x8000, "32-68", 0},
        EditCase{"cursor_jumps_over_a_literal", 'C', 5, "99/99", "", NA, false,
                 {'1', '2', '3', '4'}, '4', "12/34", NA, "12/34", 0},
        EditCase{"start_on_a_literal_enters_nothing", 'C', 4, "(999", "", NA, false,
                 {'5', '1', '2', '3'}, '3', "(123", NA, "(123", 0},
        EditCase{"left_on_first_position_ends", 'C', 3, nullptr, "ABC", NA, false, {KEY_LEFT},
                 KEY_LEFT, "ABC", NA, "ABC", 0},
        EditCase{"backspace_on_first_position_deletes_nothing", 'C', 3, nullptr, "ABC", NA,
                 false, {KEY_BS}, KEY_BS, "ABC", NA, "ABC", 0},
        // A literal position never takes part in a shift: deleting or
        // inserting on it would push the literal out of its place.
        EditCase{"del_on_a_leading_literal_keeps_it", 'C', 4, "(999", "(12", NA, false,
                 {KEY_DEL, KEY_ENTER}, KEY_ENTER, "(12 ", NA, "(12 ", 0},
        EditCase{"insert_on_a_leading_literal_keeps_it", 'C', 4, "(999", "(12", NA, true,
                 {'5', '7', KEY_ENTER}, KEY_ENTER, "(712", NA, "(712", 0},
        EditCase{"left_back_to_a_leading_literal_ends", 'C', 4, "(999", "(12", NA, false,
                 {KEY_RIGHT, KEY_LEFT}, KEY_LEFT, "(12 ", NA, "(12 ", 0},
        EditCase{"backspace_deletes_to_the_left", 'C', 5, nullptr, "ABC", NA, false,
                 {KEY_RIGHT, KEY_RIGHT, KEY_BS, KEY_ENTER}, KEY_ENTER, "AC   ", NA, "AC   ", 0},
        EditCase{"delete_stays_within_its_run", 'C', 5, "99/99", "12/34", NA, false,
                 {KEY_DEL, KEY_ENTER}, KEY_ENTER, "2 /34", NA, "2 /34", 0},
        EditCase{"insert_stays_within_its_run", 'C', 5, "99/99", "12/34", NA, true,
                 {'9', KEY_UP}, KEY_UP, "91/34", NA, "91/34", 0},
        EditCase{"typing_the_last_position_ends", 'C', 2, nullptr, "", NA, false, {'a', 'b'},
                 'b', "ab", NA, "ab", 0},
        EditCase{"right_past_the_end_ends", 'C', 2, nullptr, "xy", NA, false,
                 {KEY_RIGHT, KEY_RIGHT}, KEY_RIGHT, "xy", NA, "xy", 0},
        EditCase{"nine_refuses_a_letter", 'C', 3, "999", "", NA, false, {'a', '1', KEY_DOWN},
                 KEY_DOWN, "1  ", NA, "1  ", 1},
        EditCase{"f1_enters_its_code_in_x", 'C', 2, nullptr, "", NA, false,
                 {KEY_F1, KEY_CTRL_W}, KEY_CTRL_W, "\xBB ", NA, "\xBB ", 0},
        EditCase{"f1_refused_by_nine", 'C', 2, "99", "", NA, false, {KEY_F1, KEY_CTRL_J},
                 KEY_CTRL_J, "  ", NA, "  ", 1},
        EditCase{"alpha_refuses_a_digit", 'C', 2, "AA", "", NA, false, {'1', 'b', ' '}, ' ',
                 "b ", NA, "b ", 1},
        EditCase{"n_template_takes_letters_digits_blank", 'C', 3, "NNN", "", NA, false,
                 {'-', 'a', '1', ' '}, ' ', "a1 ", NA, "a1 ", 1},
        EditCase{"hash_takes_a_tab", 'C', 2, "##", "", NA, false, {KEY_TAB, 'x', '3'}, '3',
                 "\t3", NA, "\t3", 1},
        EditCase{"logical_y_is_yes", 'L', 1, "!", nullptr, 0, false, {'y'}, 'y', nullptr, 1,
                 "Y", 0},
        EditCase{"logical_x_beeps_then_t_is_yes", 'L', 1, "!", nullptr, 0, false, {'x', 't'},
                 't', nullptr, 1, "Y", 1},
        EditCase{"logical_f_is_no", 'L', 1, "!", nullptr, 1, false, {'f'}, 'f', nullptr, 0,
                 "N", 0},
        EditCase{"logical_del_blank_is_no", 'L', 1, nullptr, nullptr, 1, false,
                 {KEY_DEL, KEY_ENTER}, KEY_ENTER, nullptr, 0, "N", 0},
        EditCase{"logical_default_template_keeps_case", 'L', 1, nullptr, nullptr, 0, false,
                 {'y'}, 'y', nullptr, 1, "Y", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The picture is applied to the old value before a key is read, so "ab" already shows as "AB". The
// backend counts the cursor from 0, hence the - 1.
TEST(LineEditor, FieldShowsBeforeTheFirstKeyWithCursorOnPositionZero) {
  auto& b = freshEditor();
  char text[11] = "ab";
  EXPECT_THROW(GETFIELD(text, 10, 'C', ROW, COL, "!!!!!!!!!!"), ScriptEnd);
  EXPECT_EQ(cells(ROW, COL, 10), "AB        ");
  EXPECT_EQ(b.cursorRow, ROW - 1);
  EXPECT_EQ(b.cursorCol, COL - 1);
}

// After two digits the cursor stands on position 3, past the slash at position 2, and the slash is
// on the display although it was not typed.
TEST(LineEditor, SlashShowsAtOnceAndCursorStepsOverIt) {
  auto& b = freshEditor();
  char text[6] = "";
  b.push({'1', '2'});
  EXPECT_THROW(GETFIELD(text, 5, 'C', ROW, COL, "99/99"), ScriptEnd);
  EXPECT_EQ(cells(ROW, COL, 5), "12/  ");
  EXPECT_EQ(b.cursorCol, COL - 1 + 3);
}

// The second edit presses no Ins: '1' still pushes "xyz" to the right and the z falls off the end.
TEST(LineEditor, InsertModeOutlivesTheEdit) {
  auto& b = freshEditor();
  char a[4] = "abc", c[4] = "xyz";
  b.push({KEY_INS, KEY_ENTER});
  GETFIELD(a, 3, 'C', ROW, COL, nullptr);
  EXPECT_TRUE(insertMode);
  b.push({'1', KEY_ENTER});
  GETFIELD(c, 3, 'C', ROW + 1, COL, nullptr);
  EXPECT_STREQ(c, "1xy");
}

// With the raw flag, keys that would otherwise edit or end the field are stored as their codes,
// Del as 0xD3. Enter still ends it. Five codes in a width of six leave the last position free, so
// the edit does not end before Enter is read.
TEST(LineEditor, RawCharactersTypeTheEditingKeys) {
  auto& b = freshEditor();
  char text[7] = "";
  b.push({KEY_CTRL_W, KEY_ESC, KEY_CTRL_J, KEY_BS, KEY_DEL, KEY_ENTER});
  EXPECT_EQ(GETFIELD(text, 6, 'C', ROW, COL, nullptr, true), KEY_ENTER);
  EXPECT_STREQ(text, "\x17\x1B\x0A\x08\xD3 ");
  // The line feed shows as its glyph on the field's own row.
  EXPECT_EQ(cells(ROW, COL, 6), std::string("\x17\x1B\x0A\x08\xD3 "));
  EXPECT_FALSE(insertMode);
}

// SHOWFIELD draws in the current attribute, 0x4E here, where GETFIELD highlights. Numbers are
// right-aligned and text is padded with blanks, also past the end of a picture shorter than the
// field: "!X!" turns "abc" in width 5 into "AbC  ".
TEST(LineEditor, ShowFieldFormats) {
  freshEditor();
  uint16_t n = 65535, yes = 1;
  uint8_t small = 7;
  curAttr = 0x4E00;
  SHOWFIELD(&n, 6, 'N', 3, 1, nullptr);
  SHOWFIELD(&small, 3, 'B', 4, 1, nullptr);
  SHOWFIELD(&yes, 1, 'L', 5, 1, nullptr);
  SHOWFIELD("abc", 5, 'C', 6, 1, "!X!");
  EXPECT_EQ(cells(3, 1, 6), " 65535");
  EXPECT_EQ(cells(4, 1, 3), "  7");
  EXPECT_EQ(cells(5, 1, 2), "Y ");
  EXPECT_EQ(cells(6, 1, 5), "AbC  ");
  EXPECT_EQ(attrAt(6, 1), 0x4E);
  // A line feed (typed as text, as its glyph) shows as its glyph, with the
  // raw flag or without: the value stays in its place on its row.
  SHOWFIELD("a\nb", 3, 'C', 8, 10, nullptr);
  // Had the line feed moved the cursor, the b would have landed on row 9.
  EXPECT_EQ(cells(8, 10, 3), "a\nb");
  EXPECT_EQ(charAt(9, 1), ' ');
  SHOWFIELD("a\nb", 3, 'C', 10, 10, nullptr, true);
  EXPECT_EQ(cells(10, 10, 3), "a\nb");
}

// The prompt is 29 characters long, so column 30 stays blank and the answer stands in column 31. A
// field of width 1 is full after one character, which is why no Enter is queued. The cursor
// returns to where it was before the question.
TEST(LinePrompt, ValueStartsOneColumnAfterThePrompt) {
  auto& b = freshEditor();
  SETPOS(7, 7);
  char answer[2] = "";
  b.push('2');
  EXPECT_EQ(ASKLINE("Which file to resume? (1,2,3)", answer, 1, 'C', 1, 1, nullptr), '2');
  EXPECT_STREQ(answer, "2");
  std::string want = "Which file to resume? (1,2,3) 2";
  want.resize(80, ' ');
  EXPECT_EQ(rowText(1), want);
  EXPECT_EQ(curRow, 7);
  EXPECT_EQ(curCol, 7);
}

TEST(ScreenSave, PairLeavesTheScreenBitForBit) {
  freshEditor();
  // The multiplier is odd, so the low 16 bits differ for the first 65536 indexes: cell 1 holds
  // 0x79B1, cell 2 0xF362. A cell restored to the wrong place would therefore show.
  for (int i = 0; i < SCREEN_CELLS; ++i) videoMem[i] = static_cast<uint16_t>(i * 2654435761u);
  std::vector<uint16_t> before(videoMem, videoMem + SCREEN_CELLS);
  // Only the first save holds the pattern; the later ones hold the scribbled screen. The pattern
  // comes back only if the saves are undone last in, first out.
  for (int d = 0; d < SAVE_DEPTH; ++d) {
    SAVSCREEN();
    CLRSCR();
    PUTSTR("scribble");
  }
  for (int d = 0; d < SAVE_DEPTH; ++d) RESTSCREEN();
  EXPECT_EQ(std::vector<uint16_t>(videoMem, videoMem + SCREEN_CELLS), before);
  EXPECT_EQ(saveDepth, 0);
}

// The stack takes SAVE_DEPTH screens. The save beyond that throws and is not counted, so the depth
// stays at its limit.
TEST(ScreenSave, NinthNestedSaveIsFatal) {
  freshEditor();
  for (int d = 0; d < SAVE_DEPTH; ++d) SAVSCREEN();
  EXPECT_THROW(SAVSCREEN(), FatalError);
  EXPECT_EQ(saveDepth, SAVE_DEPTH);
}

// A directory position upper-cases a DOS directory and keeps a host one as
// typed; a "D" of a PICTURE stays a literal.
TEST(LineEdit, DirectoryPositionsKeepAHostDirectoryAsTyped) {
  freshSession();
  const std::string picture(20, DIRECTORY_POSITION);
  const struct {
    const char* typed;
    const char* shown;
  } cases[] = {{"\\work\\a", "\\WORK\\A"}, {"/tmp/Forms", "/tmp/Forms"}, {"~/Forms", "~/Forms"}, {"c:x", "C:X"}};
  for (const auto& c : cases) {
    freshSession();
    char value[21];
    // The field starts as 20 blanks with its terminator behind them, one blank for each position
    // of the picture.
    std::memset(value, ' ', 20);
    value[20] = 0;
    headless().type(c.typed);
    headless().push(KEY_ENTER);
    GETFIELD(value, 20, 'C', 3, 1, picture.c_str());
    // The rest of the value is blank padding, so only the length of the expected text is compared.
    EXPECT_EQ(std::string(value).substr(0, std::strlen(c.shown)), c.shown) << c.typed;
  }
  EXPECT_EQ(TEMPLATETEST('x', 'D'), 'D');
}

}  // namespace
