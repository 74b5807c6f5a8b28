// The F5 and F6 menus and their Alt-letter prompts, driven from the editing
// loop as the user drives them: the commands they reach, the keys that only
// beep, and what the screen and the top line show.
#include <gtest/gtest.h>

#include "core/display.h"
#include "core/planes.h"
#include "design/boxes.h"
#include "design/draw.h"
#include "design_testkit.h"
#include "support/testscreen.h"

using namespace pano;
using namespace pano::test;

namespace {

const std::string DRAW_TAIL = "\x18 \x19 \x1A \x1B PgUp PgDn ^Home ^End to draw, ESC when done";

// One run of the menu or the letter prompt and the state it must leave. wantGuide is compared only
// as a prefix of the top line, so a case may give just the mode's title and leave DRAW_TAIL out.
struct DrawMenuCase {
  const char* name;
  std::vector<int> keys;
  int wantMode;
  int wantHoriz, wantVert;
  int wantBeeps;
  std::string wantGuide;
};

class DrawMenu : public ::testing::TestWithParam<DrawMenuCase> {};

// The set-up leaves mode 3 with 0xCD and 0xBA, so a cancelled or rejected choice must still show
// those values, while an accepted one replaces mode and characters together.
TEST_P(DrawMenu, SetsTheModeAndItsCharacters) {
  const DrawMenuCase& c = GetParam();
  auto& b = freshEditor();
  // Start from double lines so that a kept mode shows.
  b.push({KEY_ALT_D, 'd'});
  runKeys();
  b.clear();
  for (int k : c.keys) b.push(k);
  runKeys();
  EXPECT_EQ(drawMode, c.wantMode);
  EXPECT_EQ(lineChars.horiz, c.wantHoriz);
  EXPECT_EQ(lineChars.vert, c.wantVert);
  EXPECT_EQ(b.beeps, c.wantBeeps);
  EXPECT_EQ(rowText(1).substr(0, c.wantGuide.size()), c.wantGuide);
}

// Esc tells the two entry points apart: it beeps at the Alt-D prompt but closes the F6 menu
// silently. Esc in the editing loop sets the mode to 0 yet leaves the double characters in
// lineChars, so mode and characters have to be checked separately.
INSTANTIATE_TEST_SUITE_P(
    Table, DrawMenu,
    ::testing::Values(
        DrawMenuCase{"f6_single", {KEY_F6, 'S'}, 2, 0xC4, 0xB3, 0, "SINGLE LINES: " + DRAW_TAIL},
        DrawMenuCase{"f6_blanks_by_arrows", {KEY_F6, KEY_DOWN, KEY_DOWN, KEY_ENTER}, 1, ' ', ' ', 0,
                     "BLANKS: " + DRAW_TAIL},
        DrawMenuCase{"alt_d_lower_case_s", {KEY_ALT_D, 's'}, 2, 0xC4, 0xB3, 0, "SINGLE LINES: "},
        DrawMenuCase{"alt_d_other_key_beeps", {KEY_ALT_D, 'q'}, 3, 0xCD, 0xBA, 1,
                     "DOUBLE LINES: " + DRAW_TAIL},
        DrawMenuCase{"alt_d_esc_beeps", {KEY_ALT_D, KEY_ESC}, 3, 0xCD, 0xBA, 1, "DOUBLE LINES: "},
        DrawMenuCase{"f6_esc_is_silent", {KEY_F6, KEY_ESC}, 3, 0xCD, 0xBA, 0, "DOUBLE LINES: "},
        DrawMenuCase{"f6_f1_beeps", {KEY_F6, KEY_F1}, 3, 0xCD, 0xBA, 1, "DOUBLE LINES: "},
        DrawMenuCase{"x_then_esc_keeps_the_mode", {KEY_F6, 'X', KEY_ESC}, 3, 0xCD, 0xBA, 0,
                     "DOUBLE LINES: "},
        DrawMenuCase{"x_then_f1_keeps_the_mode", {KEY_F6, 'X', KEY_F1}, 3, 0xCD, 0xBA, 0,
                     "DOUBLE LINES: "},
        DrawMenuCase{"esc_in_the_loop_leaves_draw_mode", {KEY_ESC}, 0, 0xCD, 0xBA, 0,
                     " F1:Help "}),
    [](const auto& info) { return std::string(info.param.name); });

// The special-character list is a grid of 12 columns, entry 0 being 0x01;
// 0xB1 is entry 174: 14 rows down and 6 to the right.
std::vector<int> chooseB1() {
  // The path counts from entry 0 (14 * 12 + 6 = 174), so it reaches 0xB1 only while the list still
  // opens on its first entry. After another character has been chosen the same keys would land
  // elsewhere.
  std::vector<int> k = {KEY_F6, 'X'};
  for (int i = 0; i < 14; ++i) k.push_back(KEY_DOWN);
  for (int i = 0; i < 6; ++i) k.push_back(KEY_RIGHT);
  k.push_back(KEY_ENTER);
  return k;
}

TEST(DrawMenu, SpecialCharacterShowsInTheGuideAndDrawsBothWays) {
  auto& b = freshEditor();
  for (int k : chooseB1()) b.push(k);
  runKeys();
  EXPECT_EQ(drawMode, 4);
  // The title "SPECIAL CHAR(\xB1): " is 17 characters long, with the chosen character itself
  // counted as one.
  EXPECT_EQ(rowText(1).substr(0, 17 + DRAW_TAIL.size()), "SPECIAL CHAR(\xB1): " + DRAW_TAIL);
  SETPOS(5, 10);
  // Right draws at (5,10) and steps to column 11, then Down draws at (5,11) before leaving it, so
  // one cell comes from each direction.
  b.push({KEY_RIGHT, KEY_DOWN});
  runKeys();
  EXPECT_EQ(charAt(5, 10), 0xB1);
  EXPECT_EQ(charAt(5, 11), 0xB1);
  // The list opens on the character chosen last.
  b.push({KEY_F6, 'X', KEY_ENTER});
  runKeys();
  // Enter follows without any movement, so 0xB1 survives only if the list opened on it; opening at
  // entry 0 would have stored 0x01 here.
  EXPECT_EQ(static_cast<unsigned char>(topLineText[4][SPECIAL_CHAR_POS]), 0xB1);
}

TEST(DrawMenu, JoinReadsTheDesignNotTheMenu) {
  auto& b = freshEditor();
  // Under the menu's window (rows 1..17, columns 27..74).
  SETPOS(3, 39);
  for (int ch : {0xC4, 0x20, 0xC4}) PUTCELL(ch);  // 0xC4 typed would be F10
  // PUTCELL has moved the cursor on, so it is put back on the gap between the two line pieces. The
  // join looks at displayed neighbours, so the menu's window must be off the screen before it
  // runs, or it would read the window's cells instead.
  SETPOS(3, 40);
  b.push({KEY_F6, 'J'});
  runKeys();
  EXPECT_EQ(rowText(3).substr(38, 3), "\xC4\xC4\xC4");
  EXPECT_EQ(b.beeps, 0);
  EXPECT_EQ(curRow, 3);
  EXPECT_EQ(curCol, 40);
  SETPOS(10, 10);
  b.push({KEY_ALT_D, 'j'});
  runKeys();
  EXPECT_EQ(b.beeps, 1);  // nothing to join there
  EXPECT_EQ(charAt(10, 10), ' ');
}

TEST(DrawMenu, JoinAllFromTheMenu) {
  auto& b = freshEditor();
  SETPOS(5, 10);
  // The strokes cover (5,10), (5,11), (5,12) and (6,12). Only (5,12) has lines from two sides,
  // left and below, and becomes the corner 0xBF; the two ends have one neighbour each and stay as
  // drawn.
  b.push({KEY_F6, 'S', KEY_RIGHT, KEY_RIGHT, KEY_DOWN, KEY_DOWN, KEY_ESC, KEY_F6, 'A'});
  runKeys();
  EXPECT_EQ(diffRows(5, {"         \xC4\xC4\xBF", "           \xB3"}), "");
}

TEST(DrawMenu, DrawingAfterADoubleBoxStillDrawsSingleLines) {
  auto& b = freshEditor();
  SETPOS(5, 10);
  // The Esc ends the shaping of the box, not draw mode, which must still be on afterwards. Row 12
  // then proves that the box's double characters did not stay behind in lineChars.
  b.push({KEY_F6, 'S', KEY_F5, 'D', KEY_DOWN, KEY_RIGHT, KEY_RIGHT, KEY_ESC});
  runKeys();
  EXPECT_EQ(rowText(1).substr(0, 14), "SINGLE LINES: ");
  SETPOS(12, 10);
  b.push({KEY_RIGHT, KEY_DOWN});
  runKeys();
  EXPECT_EQ(rowText(12).substr(9, 2), "\xC4\xB3");
  EXPECT_EQ(diffRows(5, {"         \xC9\xCD\xBB", "         \xC8\xCD\xBC"}), "");
}

struct NoBoxCase {
  const char* name;
  int letter;
};

class NoBoxes : public ::testing::TestWithParam<NoBoxCase> {};

TEST_P(NoBoxes, EveryBoxCommandSaysSoAndChangesNothing) {
  auto& b = freshEditor();
  // Skips the top line, 80 columns and a line separator, because the message is expected to change
  // that row.
  std::string before = screenText().substr(81);
  // The top line is captured at key 2, counted from 0: the 'x' that answers the message. By the
  // end of the run the guide is back, so the message could not be checked then.
  std::string line = topLineAtKey(2, {KEY_ALT_B, GetParam().letter, 'x'}, [] { runKeys(); });
  EXPECT_EQ(line.substr(0, 41), "No boxes on screen (any key to continue) ");
  EXPECT_EQ(screenText().substr(81), before);
  EXPECT_EQ(COUNTPL(), 2);
  EXPECT_EQ(rowText(1).substr(0, 9), " F1:Help ");
  (void)b;
}

INSTANTIATE_TEST_SUITE_P(Table, NoBoxes,
                         ::testing::Values(NoBoxCase{"move", 'm'}, NoBoxCase{"change", 'C'},
                                           NoBoxCase{"pop", KEY_PGUP}, NoBoxCase{"push", KEY_PGDN},
                                           NoBoxCase{"erase", 'e'}, NoBoxCase{"unbox", 'U'},
                                           NoBoxCase{"fill", 'f'}, NoBoxCase{"outline", 'O'},
                                           NoBoxCase{"inside", 'i'}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BoxMenu, OtherKeysBeepAtTheLetterPromptOnly) {
  auto& b = freshEditor();
  // The two beeps come from 'z' and Esc at the Alt-B prompt; Esc in the F5 menu adds none.
  b.push({KEY_ALT_B, 'z', KEY_ALT_B, KEY_ESC, KEY_F5, KEY_ESC});
  runKeys();
  EXPECT_EQ(b.beeps, 2);
  b.push({KEY_F5, KEY_F1});
  runKeys();
  EXPECT_EQ(b.beeps, 3);
  EXPECT_EQ(COUNTPL(), 2);
}

TEST(BoxMenu, CreateMoveAndEraseThroughTheMenu) {
  auto& b = freshEditor();
  SETPOS(4, 6);
  b.push({KEY_F5, 'S', KEY_DOWN, KEY_DOWN, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_ESC});
  runKeys();
  EXPECT_EQ(diffRows(4, {"     \xDA\xC4\xC4\xBF", "     \xB3  \xB3", "     \xC0\xC4\xC4\xD9"}), "");
  // Enter lands one column inside the border.
  SETPOS(4, 7);
  b.push(KEY_ENTER);
  b.type("ab");
  runKeys();
  // The literal is split because a hex escape takes in every hex digit after it, and 'a' and 'b'
  // are hex digits.
  EXPECT_EQ(rowText(5).substr(5, 4), "\xB3" "ab\xB3");
  SETPOS(20, 60);  // far away: the only box is picked by distance
  b.push({KEY_ALT_B, 'M', KEY_DOWN, KEY_RIGHT, KEY_ESC});
  runKeys();
  // The typed text belongs to the box and travels with it, and row 4 is blank again where the
  // border stood.
  EXPECT_EQ(diffRows(4, {"", "      \xDA\xC4\xC4\xBF", "      \xB3" "ab\xB3", "      \xC0\xC4\xC4\xD9"}), "");
  // The cursor ends on the top left corner of the moved box, not at (20,60) where the command was
  // given.
  EXPECT_EQ(curRow, 5);
  EXPECT_EQ(curCol, 7);
  b.push({KEY_F5, 'E'});
  runKeys();
  EXPECT_EQ(diffRows(4, {"", "", "", ""}), "");
  EXPECT_EQ(boxes[0].inUse, 0);
}

TEST(BoxMenu, ColourBoxAsksTheColourFirstOnTheFarSide) {
  freshEditor();
  // Column 34: the dialog stands on the right (its frame starts at column 49).
  SETPOS(5, 34);
  std::string line = topLineAtKey(2, {KEY_F5, 'N', KEY_ENTER, KEY_RIGHT, KEY_ESC}, [] { runKeys(); });
  EXPECT_EQ(static_cast<unsigned char>(line[48]), 0xD5);
  EXPECT_NE(line.find(" BOX COLOR "), std::string::npos);
  EXPECT_EQ(boxes[0].inUse, 1);
  EXPECT_EQ(boxes[0].border, 0);
  // A new box starts one cell wide, so a single Right makes it 2.
  EXPECT_EQ(boxes[0].inside->width, 2);
  // Column 35: on the left.
  SETPOS(10, 35);
  line = topLineAtKey(2, {KEY_F5, 'N', KEY_ENTER, KEY_RIGHT, KEY_ESC}, [] { runKeys(); });
  EXPECT_EQ(static_cast<unsigned char>(line[0]), 0xD5);
  EXPECT_EQ(boxes[1].inUse, 1);
}

TEST(BoxMenu, OutlineAndInsideColours) {
  auto& b = freshEditor();
  SETPOS(5, 10);
  // The box covers rows 5 to 7 and columns 10 to 12, so (5,10) is a border cell and (6,11) the
  // only inside cell; the colour checks below rely on that.
  b.push({KEY_F5, 'D', KEY_DOWN, KEY_DOWN, KEY_RIGHT, KEY_RIGHT, KEY_ESC});
  runKeys();
  // Outline: one entry down the foreground list (white); Enter keeps it.
  std::string line = topLineAtKey(2, {KEY_F5, 'O', KEY_DOWN, KEY_ENTER}, [] { runKeys(); });
  EXPECT_NE(line.find(" BOX OUTLINE COLOR "), std::string::npos);
  // The Plane keeps its attribute in the high byte, so 0x0700 here shows as 0x07 on the display.
  EXPECT_EQ(boxes[0].outline->attr, 0x0700);
  EXPECT_EQ(attrAt(5, 10), 0x07);
  EXPECT_EQ(attrAt(6, 11), 0x0F);
  // Inside: the background column, one entry up from black (blue).
  line = topLineAtKey(2, {KEY_ALT_B, 'I', KEY_RIGHT, KEY_UP, KEY_ESC}, [] { runKeys(); });
  EXPECT_NE(line.find(" BOX COLOR "), std::string::npos);
  // Only the background half changes, from 0x0F to 0x1F. The dialog was left with Esc, so Esc
  // keeps the colour reached rather than restoring the old one.
  EXPECT_EQ(boxes[0].inside->attr, 0x1F00);
  EXPECT_EQ(attrAt(6, 11), 0x1F);
  EXPECT_EQ(attrAt(5, 10), 0x07);
  EXPECT_EQ(curRow, 5);
  EXPECT_EQ(curCol, 10);
}

TEST(BoxMenu, UnboxAndFillThroughTheMenu) {
  auto& b = freshEditor();
  SETPOS(6, 1);
  b.type("hello world");
  runKeys();
  SETPOS(5, 3);
  // The box covers rows 5 to 7 and columns 3 to 6, which on row 6 lie over "llo " of the typed
  // text.
  b.push({KEY_F5, 'N', KEY_ENTER, KEY_DOWN, KEY_DOWN, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_ESC});
  b.push({KEY_F5, 'F'});
  runKeys();
  EXPECT_EQ(rowText(6).substr(0, 11), "hello world");
  // Filling moves the covered text into the box: the display looks the same, but the screen text
  // now has four blanks there. ROWPTR counts rows from 0, so 5 is row 6.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(ROWPTR(&screenPlane, 5)), 11), "he    world");
  SETPOS(5, 3);
  b.push({KEY_ALT_B, 'M', KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_ESC, KEY_F5, 'U'});
  runKeys();
  EXPECT_EQ(boxes[0].inUse, 0);
  EXPECT_EQ(rowText(6).substr(0, 11), "he    world");
  // Unboxing frees the slot but leaves the box's text on the screen, three rows below where it was
  // typed.
  EXPECT_EQ(rowText(9).substr(0, 11), "  llo      ");
}

}  // namespace
