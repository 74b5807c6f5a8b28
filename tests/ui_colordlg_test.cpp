// The colour dialog over the headless backend: start markers, keys and the
// returned attribute, the preview callback, placement and the hidden mode.
#include <gtest/gtest.h>

#include "core/display.h"
#include "core/screensave.h"
#include "support/testscreen.h"
#include "ui/colordlg.h"

using namespace pano;
using namespace pano::test;

namespace {

// Takes n cells of a row from a 1-based column.
std::string cells(int row, int col, int n) { return rowText(row).substr(col - 1, n); }

// One run of the dialog. Both attribute words carry the colour in the high byte: 0x1F00 is
// background 1 (blue) with foreground F (bright white), and 0x8000 is the blink bit.
struct ColorCase {
  const char* name;
  AttrWord start;
  std::vector<int> keys;
  AttrWord result;
};

// GoogleTest finds this overload by argument type and prints the case name in place of the raw
// bytes of the struct.
void PrintTo(const ColorCase& c, std::ostream* os) { *os << c.name; }

class ColorKeys : public ::testing::TestWithParam<ColorCase> {};

// Runs each case with the dialog drawn and with it hidden, from a fresh editor each time. No tone
// may sound, even for keys the dialog ignores, and no saved screen may stay on the stack.
TEST_P(ColorKeys, ShownAndHiddenGiveTheSameResult) {
  const ColorCase& c = GetParam();
  for (bool hidden : {false, true}) {
    auto& b = freshEditor();
    colorDialogHidden = hidden;
    for (int k : c.keys) b.push(k);
    EXPECT_EQ(PICKCOLOR("BOX COLOR", c.start, nullptr, 1), c.result) << hidden;
    EXPECT_EQ(b.beeps, 0);
    EXPECT_EQ(saveDepth, 0);
  }
}

// The cursor starts in the foreground column, and both lists wrap around. In the case from 0x4700,
// Left goes to the background and Up turns 4 into 5; Left comes back to the foreground and Down
// turns 7 into E, giving 0x5E00. Foreground neighbours are therefore not consecutive numbers: a
// bright colour stands just above its normal one.
INSTANTIATE_TEST_SUITE_P(
    Table, ColorKeys,
    ::testing::Values(
        ColorCase{"enter_at_once", 0x1F00, {KEY_ENTER}, 0x1F00},
        ColorCase{"blink_off", 0x8F00, {'b', KEY_ENTER}, 0x0F00},
        ColorCase{"up_from_hi_white_to_black", 0x0F00, {KEY_UP, 'Q'}, 0x0000},
        ColorCase{"down_from_background_black_to_white", 0x0F00, {KEY_RIGHT, KEY_DOWN, 'q'},
                  0x7F00},
        ColorCase{"esc_keeps_the_changes", 0x1F00, {KEY_RIGHT, KEY_DOWN, KEY_ESC}, 0x0F00},
        ColorCase{"left_also_switches_columns", 0x4700,
                  {KEY_LEFT, KEY_UP, KEY_LEFT, KEY_DOWN, KEY_ENTER}, 0x5E00},
        ColorCase{"other_keys_do_nothing", 0x2A00, {'x', KEY_F2, KEY_HOME, KEY_ENTER}, 0x2A00},
        ColorCase{"blink_on", 0x0100, {'B', KEY_ENTER}, 0x8100}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ColorDialog, StartMarkersAndWindowOnTheRight) {
  freshEditor();
  headless().push(KEY_ENTER);
  std::vector<std::string> shown;
  // The preview runs with the dialog on screen: take the screen there.
  PICKCOLOR("SCREEN COLOR", 0x1F00, [&](AttrWord) { shown.push_back(screenText()); }, 1);
  // Enter changes nothing, so the single call is the one made on opening.
  ASSERT_EQ(shown.size(), 1u);
  // Each line of the screen text takes 81 characters with its newline; offset 48 is column 49,
  // where the 32-column window begins.
  auto row = [&](int r) { return shown[0].substr((r - 1) * 81 + 48, 32); };
  EXPECT_EQ(row(1).substr(0, 1), "\xD5");
  EXPECT_NE(row(1).find(" SCREEN COLOR "), std::string::npos);
  EXPECT_EQ(row(3), "\xB3  " + std::string(" COLOR SELECTION EXAMPLE  ") + "  \xB3");
  EXPECT_EQ(row(5).substr(4, 10), "Foreground");
  EXPECT_EQ(row(5).substr(19, 10), "Background");
  EXPECT_EQ(row(7), "\xB3 \x10 HI WHITE       WHITE       \xB3");
  EXPECT_EQ(row(13), "\xB3   HI RED       \x10 BLUE        \xB3");
  EXPECT_EQ(row(14).substr(18, 12), " BLACK      ");
  EXPECT_EQ(row(21).substr(20, 9), "BLINK OFF");
  EXPECT_EQ(row(24).substr(2, 24), "(B toggles BLINK on/off)");
  EXPECT_EQ(row(22).substr(3, 12), " BLACK      ");
}

TEST(ColorDialog, AttributesOfNamesMarkersAndSample) {
  freshEditor();
  headless().push({KEY_DOWN});
  // The script holds one key, so the next read throws out of PICKCOLOR and leaves the dialog on
  // the screen for the checks below.
  EXPECT_THROW(PICKCOLOR("FIELD COLOR", 0x8F00, nullptr, 0), ScriptEnd);
  // Left side: columns 1..32.
  EXPECT_EQ(charAt(1, 1), 0xD5);
  EXPECT_EQ(charAt(1, 32), 0xB8);
  EXPECT_EQ(attrAt(9, 4), 0x0E);  // " HI YELLOW  " in its own colour
  EXPECT_EQ(attrAt(11, 19), 0x30);  // " CYAN       " black on cyan
  EXPECT_EQ(cells(21, 21, 9), "BLINK ON ");
  // The foreground marker moved to WHITE (row 8) and blinks: it is the active one.
  EXPECT_EQ(charAt(7, 3), ' ');
  EXPECT_EQ(charAt(8, 3), 0x10);
  EXPECT_EQ(attrAt(8, 3), (textAttr | 0x8000) >> 8);
  EXPECT_EQ(charAt(14, 18), 0x10);
  EXPECT_EQ(attrAt(14, 18), textAttr >> 8);
  // The heading of the active column is highlighted, the other one is in the normal text colour.
  EXPECT_EQ(attrAt(5, 5), hiliteAttr >> 8);
  EXPECT_EQ(attrAt(5, 20), textAttr >> 8);
  // The sample shows the current choice: blinking white on black.
  EXPECT_EQ(attrAt(3, 4), 0x87);
}

TEST(ColorDialog, PreviewAfterEveryChangeAndScreenRestored) {
  freshEditor();
  SETPOS(10, 40);
  PUTSTR("design");
  const std::string before = screenText();
  std::vector<AttrWord> seen;
  headless().push({KEY_DOWN, 'b', KEY_RIGHT, KEY_UP, KEY_ENTER});
  EXPECT_EQ(PICKCOLOR("BOX COLOR", 0x0F00, [&](AttrWord a) { seen.push_back(a); }, 0), 0x9700);
  // The first call shows the starting colour. Right only changes columns, yet it calls the preview
  // again, which is why 0x8700 comes twice; Up then turns background 0 into 1.
  EXPECT_EQ(seen, (std::vector<AttrWord>{0x0F00, 0x0700, 0x8700, 0x8700, 0x9700}));
  // Compares characters only, as screenText carries no attributes.
  EXPECT_EQ(screenText(), before);
}

TEST(ColorDialog, HiddenTouchesNothingAndCallsNoPreview) {
  freshEditor();
  colorDialogHidden = true;
  const std::string before = screenText();
  int calls = 0;
  headless().push({KEY_UP, KEY_RIGHT, KEY_UP, KEY_ENTER});
  // Up wraps the foreground from F to 0, Right changes columns, and Up takes the background from 1
  // to 2.
  EXPECT_EQ(PICKCOLOR("BOX COLOR", 0x1F00, [&](AttrWord) { ++calls; }, 1), 0x2000);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(screenText(), before);
  EXPECT_TRUE(colorDialogHidden);
}

}  // namespace
