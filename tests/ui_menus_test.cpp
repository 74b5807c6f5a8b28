// Pull-down menus and windows over the headless backend: every menu drawn and
// compared whole, chosen by hot key and by arrows, and the engine's edge
// cases (footers by width, " more.. ", wrap-around, run-time slot texts).
#include <gtest/gtest.h>

#include <cstring>

#include "core/display.h"
#include "core/screensave.h"
#include "support/testscreen.h"
#include "ui/menus.h"
#include "ui/settings.h"

using namespace pano;
using namespace pano::test;

namespace {

// The window interior of the main menu, one string per display line from the top. Headings and
// blank separators count as lines, so there are 18 strings here for 12 selectable items.
const std::vector<std::string> MAINMENU_LINES = {
    " LOAD SCREEN",
    "   L:Load from PANO screen file (.PN)",
    "   O:Overlay .PN file on current screen",
    "   A:import from ASCII file",
    "   D:import from dBASE program file",
    "   G:import whole program (GETs, boxes)",
    "",
    " SAVE SCREEN",
    "   S:Save to PANO screen file (.PN)",
    "   X:export to ASCII file",
    "",
    " GENERATE",
    "   P:.PRG code",
    "   F:.FMT file",
    "   M:.MRD (memory resident display) code",
    "",
    " C:set screen background Color",
    " Z:Zap entire screen",
};
const std::vector<std::string> GENMENU_LINES = {
    " GENERATE...",
    "  S:display code for full Screen",
    "  M:Menu code for boxes on screen",
    "  P:Pull-down menu code for boxes on screen",
    "  H:pop-up Help code for boxes on screen",
    "",
    "  G:Generic code for Edit/Update/Browse",
    "  F:Filecard display code for Edit/Update/Browse",
    "  C:Edit/Update/Browse using Customized code",
};
const std::vector<std::string> EDITMENU_LINES = {
    "AREA EDITING",
    " M:Move area",
    " C:Copy area",
    " D:Delete area",
    "",
    "(Insert, Delete & Backspace",
    " are always available)",
};
// The two lines in parentheses are headings whose text changes at run time. They stand here as a
// fresh session shows them, so the comparison holds only right after freshEditor().
const std::vector<std::string> FIELDMENU_LINES = {
    "ADD FIELD",
    " S:Select working .DBF",
    "   (no .DBF currently in use)",
    " E:Existing field (from working .DBF)",
    " N:New field",
    "",
    "EDIT FIELD",
    " M:Move field",
    " D:Delete field",
    " R:Revise field definition",
    " F:show Formats/show Field names",
    "   (currently showing Field names)",
    " C:change field display Color",
};
const std::vector<std::string> BOXMENU_LINES = {
    " CREATE BOX",
    "  S:Single line border",
    "  D:Double line border",
    "  N:No border (color box)",
    "",
    " EDIT BOX",
    "  M:Move box",
    "  C:Change box shape",
    "  PgUp:Pop box to top of screen",
    "  PgDn:Push box to bottom of screen",
    "  E:Erase box",
    "  U:Unbox (leave contents)",
    "  F:Fill box with text from below",
    "",
    " SET BOX COLORS",
    "  O:Outline color",
    "  I:Inside color",
};
// The line characters are single bytes of the PC character set, not UTF-8, so one byte is one
// screen cell and string lengths can be used as column counts.
const std::vector<std::string> DRAWMENU_LINES = {
    " CONVERT DRAW KEYS TO",
    "  S:Single lines: \xB3 \xC4",
    "  D:Double lines: \xBA \xCD",
    "  B:Blanks",
    "  X:Any character you want",
    "   (Draw keys are:",
    "   Up/Down/Left/Right: one character",
    "   ^Home/^End: to left/right of screen or box",
    "   PgUp/PgDn: to top/bottom of screen or box)",
    "",
    " JOIN",
    "  J:Join line junction at cursor",
    "  A:Join all line junctions on screen",
};
// The four lines of 39 blanks are where status texts go; the first is movieStatus[0], blank at the
// start of a session. sideRow pads to the 40 interior columns, so the comparison cannot tell 39
// blanks from an empty string.
const std::vector<std::string> MOVIEMENU_LINES = {
    "  RECORD",
    "    begin recording to file",
    "    pause recording",
    "    resume recording",
    "    end recording",
    "                                       ",
    "  PLAY",
    "    begin playing from a file",
    "    pause playing",
    "    resume playing",
    "    end playing",
    "                                       ",
    "                                       ",
    "                                       ",
    "  (up to 3 files can be in PLAY at one",
    "  (time -- i.e. 1 playing and 2 paused)",
    "",
    "  toggle single-step playback(now OFF)",
};

// Rows and columns count from 1 as on the screen, hence col - 1. A range running past the end of
// the row comes back shorter instead of failing.
std::string cells(int row, int col, int n) { return rowText(row).substr(col - 1, n); }

// resize also cuts: a text longer than n loses its tail, so an expected line too wide for its
// window is compared only as far as it fits.
std::string padded(const std::string& s, int n) {
  std::string r = s;
  r.resize(n, ' ');
  return r;
}

// The 4 stands for two corners and the blank on either side of the title. An odd remainder goes to
// the right: "F2:MAIN MENU" (12) in width 43 leaves 27, so 13 bars on the left and 14 on the
// right. The title may have at most width - 4 characters, or the counts turn negative.
std::string topBorder(const std::string& title, int width) {
  int pad = width - static_cast<int>(title.size()) - 4;
  int left = pad / 2, right = pad - left;
  return "\xD5" + std::string(left, '\xCD') + " " + title + " " + std::string(right, '\xCD') +
         "\xB8";
}

std::string sideRow(const std::string& text, int width) {
  return "\xB3" + padded(text, width - 2) + "\xB3";
}

// What a menu must look like, written down apart from its MenuDef so that a change to the
// definition shows up as a failure. The name serves only the failure messages.
struct MenuCase {
  const char* name;
  MenuDef* menu;
  const char* title;
  int row, col, height, width;
  const std::vector<std::string>* lines;
  int itemCount;
};

// With a two-row footer the height is the number of lines plus 4: top border, separator, footer
// and bottom border. The edit menu has 7 lines and so height 11. A line added to a menu changes
// its list, its height and, if selectable, its item count.
const MenuCase MENUS[] = {
    {"main", &mainMenu, "F2:MAIN MENU", 1, 1, 22, 43, &MAINMENU_LINES, 12},
    {"generate", &genMenu, ".PRG CODE", 11, 12, 13, 51, &GENMENU_LINES, 7},
    {"edit", &editMenu, "F3:EDIT", 1, 10, 11, 30, &EDITMENU_LINES, 3},
    {"field", &fieldMenu, "F4:FIELD", 1, 13, 17, 40, &FIELDMENU_LINES, 8},
    {"box", &boxMenu, "F5:BOX", 1, 23, 21, 38, &BOXMENU_LINES, 12},
    {"draw", &drawMenu, "F6:DRAW", 1, 27, 17, 48, &DRAWMENU_LINES, 6},
    {"movies", &movieMenu, "MOVIES", 3, 32, 22, 42, &MOVIEMENU_LINES, 9},
};

// The whole window of a menu with a two-row footer, as it must be drawn.
std::vector<std::string> menuWindow(const MenuCase& m) {
  std::vector<std::string> rows{topBorder(m.title, m.width)};
  for (const auto& l : *m.lines) rows.push_back(sideRow(l, m.width));
  rows.push_back("\xC3" + std::string(m.width - 2, '\xC4') + "\xB4");
  rows.push_back(sideRow(" Esc:Exit F1:Help", m.width));
  rows.push_back("\xC0" + std::string(m.width - 2, '\xC4') + "\xD9");
  return rows;
}

// Gives an empty string when the rows match, so comparing with "" makes a failure print all the
// differing rows at once, wanted above found. The width compared comes from each wanted string.
std::string windowDiff(int row, int col, const std::vector<std::string>& want) {
  std::string out;
  for (size_t i = 0; i < want.size(); ++i) {
    std::string got = cells(row + static_cast<int>(i), col, static_cast<int>(want[i].size()));
    if (got != want[i]) out += "row " + std::to_string(row + i) + "\n want|" + want[i] + "|\n got |" + got + "|\n";
  }
  return out;
}

// The keys go behind those already pushed, so a test can queue arrows first and let this add the
// final Enter. The result is the item index from 0, -1 for Esc, or KEY_F1 itself.
int run(MenuDef& m, std::initializer_list<int> keys) {
  headless().push(keys);
  return PULLDOWN(m);
}

// Row on which the display line of an item is drawn.
int rowOfItem(const MenuDef& m, int item) {
  for (int i = 0; i < m.lineCount; ++i)
    if (m.lines[i].kind == LINE_ITEM && m.lines[i].slot == item) return m.row + 1 + i;
  return -1;
}

// attr is the plain attribute byte. The colour variables keep it in their high byte, which is why
// callers pass them shifted right by 8.
bool rowInAttr(int row, int col, int n, int attr) {
  for (int c = col; c < col + n; ++c)
    if (attrAt(row, c) != attr) return false;
  return true;
}

// Esc leaves the window on the screen, so it can be read after PULLDOWN has returned. The fresh
// editor for each menu keeps the previous window out of the comparison.
TEST(Menus, EveryMenuDrawsAsDefined) {
  for (const MenuCase& m : MENUS) {
    freshEditor();
    EXPECT_EQ(m.menu->lineCount, static_cast<int>(m.lines->size())) << m.name;
    EXPECT_EQ(static_cast<int>(std::strlen(m.menu->hotKeys)), m.itemCount) << m.name;
    EXPECT_EQ(run(*m.menu, {KEY_ESC}), -1) << m.name;
    EXPECT_EQ(windowDiff(m.row, m.col, menuWindow(m)), "") << m.name;
    // Item 0 is highlighted over the whole interior; the frame stays in frameAttr.
    int r0 = rowOfItem(*m.menu, 0);
    EXPECT_TRUE(rowInAttr(r0, m.col + 1, m.width - 2, hiliteAttr >> 8)) << m.name;
    EXPECT_TRUE(rowInAttr(m.row, m.col, m.width, frameAttr >> 8)) << m.name;
    // The footer is the row above the bottom border: for the main menu 1 + 22 - 2 = 21, with the
    // border on row 22.
    EXPECT_TRUE(rowInAttr(m.row + m.height - 2, m.col + 1, m.width - 2, textAttr >> 8)) << m.name;
  }
}

TEST(Menus, EveryItemByArrowsAndByHotKey) {
  for (const MenuCase& m : MENUS) {
    for (int item = 0; item < m.itemCount; ++item) {
      freshEditor();
      // One press per item is enough because the highlight skips headings and blank lines; the
      // number of presses equals the item index.
      for (int i = 0; i < item; ++i) headless().push(KEY_DOWN);
      EXPECT_EQ(run(*m.menu, {KEY_ENTER}), item) << m.name << " item " << item;
      EXPECT_TRUE(rowInAttr(rowOfItem(*m.menu, item), m.col + 1, m.width - 2, hiliteAttr >> 8));
      freshEditor();
      // Hot keys need not be ASCII letters. Without the cast, a byte above 127 would become a
      // negative key code where char is signed.
      const int key = static_cast<unsigned char>(m.menu->hotKeys[item]);
      // LASTPOS counts from 1, hence the - 1. When a key stands more than once in the string the
      // last place wins, so the wanted item can differ from the one the key was read from.
      const int want = LASTPOS(m.menu->hotKeys, key) - 1;
      EXPECT_EQ(run(*m.menu, {key}), want) << m.name << " key " << key;
      // The highlight moves to the chosen item before the menu returns.
      EXPECT_TRUE(rowInAttr(rowOfItem(*m.menu, want), m.col + 1, m.width - 2, hiliteAttr >> 8));
      EXPECT_EQ(headless().beeps, 0);
    }
  }
}

struct KeyCase {
  const char* name;
  MenuDef* menu;
  std::vector<int> keys;
  int result;
  int beeps;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of KeyCase.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class MenuKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(MenuKeys, Result) {
  const KeyCase& c = GetParam();
  auto& b = freshEditor();
  for (int k : c.keys) b.push(k);
  // Called directly because run() takes an initializer list and the keys of a case are in a
  // vector.
  EXPECT_EQ(PULLDOWN(*c.menu), c.result);
  EXPECT_EQ(b.beeps, c.beeps);
  EXPECT_EQ(saveDepth, 0);  // the engine never saves the screen
}

// The case names become test names, so they must be unique and use only letters, digits and
// underscores. Results are item indexes from 0: three rights and a left go 0, 1, 2, 3, 2. In the
// three-item edit menu, left from item 0 wraps to 2 and right wraps back to 0.
INSTANTIATE_TEST_SUITE_P(
    Table, MenuKeys,
    ::testing::Values(
        KeyCase{"main_m_is_mrd", &mainMenu, {'m'}, 9, 0},
        KeyCase{"main_g_is_the_full_import", &mainMenu, {'g'}, 4, 0},
        KeyCase{"main_I_beeps_and_stays", &mainMenu, {'I', KEY_ESC}, -1, 1},
        KeyCase{"main_F1", &mainMenu, {KEY_F1}, KEY_F1, 0},
        KeyCase{"main_other_function_key_beeps", &mainMenu, {KEY_F2, KEY_ENTER}, 0, 1},
        KeyCase{"movies_B_is_begin_playing", &movieMenu, {'B'}, 4, 0},
        KeyCase{"movies_S_is_single_step", &movieMenu, {'s'}, 8, 0},
        KeyCase{"movies_down_wraps_from_last", &movieMenu,
                {KEY_UP, KEY_DOWN, KEY_ENTER}, 0, 0},
        KeyCase{"movies_up_wraps_from_first", &movieMenu, {KEY_UP, KEY_ENTER}, 8, 0},
        KeyCase{"right_and_left_move_like_down_and_up", &mainMenu,
                {KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_LEFT, KEY_ENTER}, 2, 0},
        KeyCase{"blank_and_backspace_move", &editMenu, {' ', ' ', KEY_BS, KEY_ENTER}, 1, 0},
        KeyCase{"right_on_last_wraps", &editMenu, {KEY_LEFT, KEY_RIGHT, KEY_ENTER}, 0, 0},
        KeyCase{"box_pgup", &boxMenu, {KEY_PGUP}, 5, 0},
        KeyCase{"box_pgdn", &boxMenu, {KEY_PGDN}, 6, 0},
        KeyCase{"box_lower_case_letter", &boxMenu, {'i'}, 11, 0},
        KeyCase{"draw_J", &drawMenu, {'j'}, 4, 0},
        KeyCase{"generate_esc", &genMenu, {KEY_ESC}, -1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Menus, HeadingsAreNeverHighlighted) {
  freshEditor();
  EXPECT_EQ(run(fieldMenu, {KEY_DOWN, KEY_ENTER}), 1);
  // Item 1 is on line 3; the remark heading on line 2 (row 3) stays in textAttr.
  EXPECT_TRUE(rowInAttr(5, 14, 38, hiliteAttr >> 8));
  EXPECT_TRUE(rowInAttr(3, 14, 38, textAttr >> 8));
  EXPECT_TRUE(rowInAttr(2, 14, 38, textAttr >> 8));  // item 0 drawn back plain
}

TEST(Menus, RewrittenSlotsShowAtTheNextDrawing) {
  freshEditor();
  // The heading and item slots hold pointers, so string literals can be assigned to them. The
  // movie status and the generate title are character buffers, so those texts are copied in and
  // must fit.
  fieldMenu.headings[FIELD_DBF_REMARK] = "   (working .DBF: SALES.DBF)";
  fieldMenu.headings[FIELD_SHOW_REMARK] = "   (currently showing Formats)";
  std::strcpy(movieStatus[0], "  (currently recording to A.MOV)");
  movieMenu.items[MOVIE_STEP_ITEM] = MOVIE_STEP_ON;
  std::strcpy(genMenuTitle, ".MRD CODE");
  EXPECT_EQ(run(fieldMenu, {KEY_ESC}), -1);
  EXPECT_EQ(cells(4, 14, 38), padded("   (working .DBF: SALES.DBF)", 38));
  EXPECT_EQ(cells(13, 14, 38), padded("   (currently showing Formats)", 38));
  EXPECT_EQ(run(movieMenu, {KEY_ESC}), -1);
  EXPECT_EQ(cells(9, 33, 40), padded("  (currently recording to A.MOV)", 40));
  EXPECT_EQ(cells(21, 33, 40), padded("  toggle single-step playback(now ON) ", 40));
  EXPECT_EQ(run(genMenu, {KEY_ESC}), -1);
  EXPECT_EQ(cells(11, 12, 51), topBorder(".MRD CODE", 51));
  // A new session puts the initial texts back.
  freshEditor();
  EXPECT_STREQ(fieldMenu.headings[FIELD_DBF_REMARK], "   (no .DBF currently in use)");
  EXPECT_EQ(std::string(movieStatus[0]), std::string(39, ' '));
  EXPECT_STREQ(genMenuTitle, ".PRG CODE");
}

// A small menu of its own, for the footer and scrolling rules.
MenuDef smallMenu(int height, int width, int lines) {
  // Only six texts exist, so lines must not exceed 6. The MenuDef is returned by value but its
  // item pointers stay good, as they refer to string literals.
  static const char* const TEXTS[] = {"one", "two", "three", "four", "five", "six"};
  // The zeroed structure also ends the hot key string, since the loop below writes only the
  // characters themselves.
  MenuDef m{};
  m.title = "T";
  m.row = 3;
  m.col = 5;
  m.height = static_cast<int16_t>(height);
  m.width = static_cast<int16_t>(width);
  m.lineCount = static_cast<int16_t>(lines);
  for (int i = 0; i < lines; ++i) {
    m.items[i] = TEXTS[i];
    m.hotKeys[i] = static_cast<char>('1' + i);
    m.lines[i] = {LINE_ITEM, static_cast<uint8_t>(i)};
  }
  return m;
}

// The one-line footer " Esc:Exit F1:Help" needs 17 columns and the interior has 13, so it is split
// in two. Height 7 is then the top border, two items, the separator, two footer lines and the
// bottom border.
TEST(Menus, FooterOfAFifteenColumnMenuHasThreeRows) {
  freshEditor();
  MenuDef m = smallMenu(7, 15, 2);
  EXPECT_EQ(run(m, {KEY_ESC}), -1);
  EXPECT_EQ(windowDiff(3, 5, {topBorder("T", 15), sideRow("one", 15), sideRow("two", 15),
                              "\xC3" + std::string(13, '\xC4') + "\xB4", sideRow("Esc:Exit", 15),
                              sideRow("F1:Help", 15), "\xC0" + std::string(13, '\xC4') + "\xD9"}),
            "");
}

// The interior is 7 columns, too narrow even for "Esc:Exit". Separator and footer both go, so two
// items need a height of only 4, and choosing still works.
TEST(Menus, NineColumnMenuHasNoFooter) {
  freshEditor();
  MenuDef m = smallMenu(4, 9, 2);
  EXPECT_EQ(run(m, {KEY_DOWN, KEY_ENTER}), 1);
  EXPECT_EQ(windowDiff(3, 5, {topBorder("T", 9), sideRow("one", 9), sideRow("two", 9),
                              "\xC0" + std::string(7, '\xC4') + "\xD9"}),
            "");
}

TEST(Menus, MoreMarkAndNoWrapWhenLinesAreHidden) {
  freshEditor();
  // Height 6 with a two-row footer shows 2 of the 6 lines.
  MenuDef m = smallMenu(6, 30, 6);
  headless().push({KEY_UP});  // stays on item 0: no wrap-around
  // No key ends the menu here: running out of script throws ScriptEnd, which leaves the screen as
  // it is while the menu waits.
  EXPECT_THROW(PULLDOWN(m), ScriptEnd);
  EXPECT_EQ(cells(4, 6, 28), padded("one", 28));
  EXPECT_TRUE(rowInAttr(4, 6, 28, hiliteAttr >> 8));
  // The mark sits on the separator row, column col+1+width/2-5.
  EXPECT_EQ(cells(6, 16, 8), " more.. ");
  EXPECT_TRUE(rowInAttr(6, 16, 8, hiliteAttr >> 8));

  freshEditor();
  m = smallMenu(6, 30, 6);
  for (int i = 0; i < 7; ++i) headless().push(KEY_DOWN);  // the last press stays on item 5
  EXPECT_EQ(run(m, {KEY_ENTER}), 5);
  EXPECT_EQ(cells(4, 6, 28), padded("five", 28));
  EXPECT_EQ(cells(5, 6, 28), padded("six", 28));
  // With the last line in view nothing is hidden below, so the mark has to be replaced by the
  // plain separator, in frameAttr again.
  EXPECT_EQ(cells(6, 5, 30), "\xC3" + std::string(28, '\xC4') + "\xB4");
  EXPECT_TRUE(rowInAttr(6, 16, 8, frameAttr >> 8));

  // Up to item 0 from the bottom brings the view back to line 0.
  freshEditor();
  m = smallMenu(6, 30, 6);
  for (int i = 0; i < 5; ++i) headless().push(KEY_DOWN);
  for (int i = 0; i < 5; ++i) headless().push(KEY_UP);
  EXPECT_EQ(run(m, {KEY_ENTER}), 0);
  EXPECT_EQ(cells(4, 6, 28), padded("one", 28));
  EXPECT_EQ(cells(6, 16, 8), " more.. ");
}

// A title needs its own length plus 4 columns. In width 10, six characters just fit and seven do
// not, and then even the frame is left out.
TEST(Windows, TitleTooLongDrawsNothing) {
  freshEditor();
  std::string before = screenText();
  OPENWIN(WindowDef{"SEVENSS", 5, 5, 4, 10}, frameAttr);
  EXPECT_EQ(screenText(), before);
  OPENWIN(WindowDef{"SIXSIX", 5, 5, 4, 10}, frameAttr);
  EXPECT_EQ(cells(5, 5, 10), topBorder("SIXSIX", 10));
}

TEST(Windows, FrameBeyondTheEdgeIsDropped) {
  freshEditor();
  // Columns 75 to 84 are asked for and the screen ends at 80. Without clipping, the last four
  // cells of row 6 would land at the start of row 7, so that row is kept for comparison up to
  // column 74, just before the frame.
  std::string row7 = rowText(7);
  OPENWIN(WindowDef{"W", 4, 75, 5, 10}, frameAttr);
  EXPECT_EQ(cells(4, 75, 6), "\xD5\xCD\xCD W ");
  EXPECT_EQ(cells(5, 75, 6), "\xB3     ");
  EXPECT_EQ(cells(8, 75, 6), "\xC0\xC4\xC4\xC4\xC4\xC4");
  // Nothing wrapped onto the start of the following rows.
  EXPECT_EQ(rowText(7).substr(0, 74), row7.substr(0, 74));
  EXPECT_EQ(charAt(5, 1), ' ');
}

TEST(Windows, MonochromeTitleInReverseVideo) {
  freshSession();
  // The length 2 takes in the terminating zero. SETCOLORS must come after this, as it works out
  // the attributes from the mode.
  std::memcpy(settings.colorMode, "M", 2);
  SETCOLORS();
  OPENWIN(WindowDef{"AB", 2, 1, 3, 10}, frameAttr);
  EXPECT_EQ(attrAt(2, 3), 0x07);
  EXPECT_EQ(attrAt(2, 4), 0x70);  // the blank before the title
  EXPECT_EQ(attrAt(2, 6), 0x70);
  EXPECT_EQ(attrAt(2, 7), 0x70);  // the blank after it
  EXPECT_EQ(attrAt(2, 8), 0x07);
  // The reverse video of the title must not leak into what is written next: the current attribute
  // is back to normal.
  EXPECT_EQ(curAttr, 0x0700);
}

TEST(Windows, ClearWinBlanksTheInteriorInTheCurrentAttribute) {
  freshEditor();
  WindowDef w{"W", 3, 3, 5, 12};
  OPENWIN(w, frameAttr);
  // The ten characters fill row 4 of the interior exactly, columns 4 to 13, so leftovers or a
  // damaged border would both show below.
  SETPOS(4, 4);
  PUTSTR("XXXXXXXXXX");
  // A position outside the window, so the last two checks prove that CLEARWIN puts the cursor
  // back.
  SETPOS(10, 10);
  curAttr = 0x4E00;
  CLEARWIN(w);
  EXPECT_EQ(cells(4, 3, 12), sideRow("", 12));
  EXPECT_EQ(attrAt(4, 4), 0x4E);
  EXPECT_EQ(attrAt(4, 3), frameAttr >> 8);
  EXPECT_EQ(curRow, 10);
  EXPECT_EQ(curCol, 10);
}

TEST(QuickCommands, LettersMapToTheMenuItems) {
  auto& b = freshEditor();
  b.push('i');
  EXPECT_EQ(QUICKMENU(mainQuick), 9);
  EXPECT_EQ(rowText(1).substr(0, 57), "   Main menu commands: L, O, A, D, G, S, X, P, F, I, C, Z");
  b.push('g');
  EXPECT_EQ(QUICKMENU(mainQuick), 4);
  b.push('M');
  // Unlike PULLDOWN, which beeps and keeps waiting, a wrong letter here beeps and ends the call
  // with -1.
  EXPECT_EQ(QUICKMENU(mainQuick), -1);
  EXPECT_EQ(b.beeps, 1);
  b.push(KEY_PGDN);
  EXPECT_EQ(QUICKMENU(boxQuick), 6);
  b.push('a');
  EXPECT_EQ(QUICKMENU(drawQuick), 5);
  b.push('c');
  EXPECT_EQ(QUICKMENU(editQuick), 1);
  b.push('r');
  EXPECT_EQ(QUICKMENU(fieldQuick), 5);
}

TEST(GenerateMenu, UnderConstructionNoticeThenTheMenuAgain) {
  auto& b = freshEditor();
  b.push({'m', 'x'});  // notice, any key
  b.push(KEY_ESC);
  EXPECT_EQ(GENERATEMENU(), -1);
  EXPECT_EQ(b.bells, 1);
  EXPECT_EQ(saveDepth, 0);
  // After the notice the screen came back and the submenu was drawn again.
  EXPECT_EQ(cells(11, 12, 51), topBorder(".PRG CODE", 51));
  // Row 10 lies just above the submenu, so redrawing the submenu would not clear it. Blanks here
  // show that the notice's text was really taken off the screen.
  EXPECT_EQ(cells(10, 34, 31), std::string(31, ' '));
}

TEST(GenerateMenu, NoticeDrawing) {
  auto& b = freshEditor();
  b.push('h');
  // The script ends while the notice waits for its key.
  EXPECT_THROW(GENERATEMENU(), ScriptEnd);
  // The title carries its own blanks in addition to the two that topBorder adds: 13 characters in
  // width 39 leave 22, 11 bars on each side.
  EXPECT_EQ(cells(8, 30, 39), topBorder(" PRE-RELEASE ", 39));
  EXPECT_EQ(cells(10, 34, 31), "THIS FEATURE UNDER CONSTRUCTION");
  EXPECT_EQ(cells(11, 34, 31), "  (any key to return to menu)  ");
  EXPECT_EQ(attrAt(10, 34), hiliteAttr >> 8);
  EXPECT_EQ(attrAt(8, 30), hiliteAttr >> 8);
  EXPECT_EQ(b.bells, 1);
}

TEST(GenerateMenu, ItemZeroAndF1) {
  auto& b = freshEditor();
  b.push('S');
  EXPECT_EQ(GENERATEMENU(), 0);
  b.push(KEY_F1);
  // PULLDOWN hands F1 back as a key code, but GENERATEMENU turns it into -1 with a beep. No bell
  // rings, as neither call shows the notice.
  EXPECT_EQ(GENERATEMENU(), -1);
  EXPECT_EQ(b.beeps, 1);
  EXPECT_EQ(b.bells, 0);
}

}  // namespace
