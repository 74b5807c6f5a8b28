// Mouse gestures as keys on the headless backend: what each gesture of the
// editing loop and of a menu stands for, and that the keys, not the mouse,
// reach the program (and so a recording).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/display.h"
#include "core/editloop.h"
#include "core/keys.h"
#include "core/mouse.h"
#include "design/boxes.h"
#include "design/draw.h"
#include "design_testkit.h"
#include "support/testscreen.h"
#include "ui/colordlg.h"
#include "ui/forms.h"
#include "ui/lineedit.h"
#include "ui/listchooser.h"
#include "ui/menus.h"

namespace pano {
namespace {

// Feeds mouse reports to the input code and checks what reaches the program, either as bare key
// codes or as the effect on the screen, a menu choice or a field value. Reports go in by two
// routes: keysFor hands them to MOUSEINPUT and drains the resulting keys, while the other tests
// queue them on the backend with pushMouse, in order with ordinary keys. Rows and columns count
// from 1, as in SETPOS. Pressed-button state outlives a single keysFor call, so some tests send a
// closing release.
MouseReport at(MouseReport::Kind kind, int row, int col, int button = 0) {
  MouseReport m;
  m.kind = kind;
  m.button = button;
  m.row = row;
  m.col = col;
  return m;
}

// The keys are drained inside the same MouseScope that took the reports, and returned without
// being dispatched. The cursor therefore stays where the test put it, whatever moves the keys
// stand for.
std::vector<KeyCode> keysFor(const std::vector<MouseReport>& reports) {
  MouseScope scope(EDITLOOPMOUSE);
  for (const MouseReport& m : reports) MOUSEINPUT(m);
  std::vector<KeyCode> k;
  while (MOUSEKEYWAITING()) k.push_back(MOUSENEXTKEY());
  return k;
}

using K = MouseReport::Kind;

TEST(Mouse, EditingLoopGesturesAreKeys) {
  auto& b = test::freshEditor();
  test::newBox(b, STYLE_SINGLE, 5, 5, 4, 10);  // rows 5..8, columns 5..14
  // All the expected moves below are counted from here, since no case dispatches its keys. A click
  // at row 4, column 5 is one Down and two Rights; the box corner at row 8, column 14 is five
  // Downs and eleven Rights.
  SETPOS(3, 3);
  const struct {
    const char* what;
    std::vector<MouseReport> reports;
    std::vector<KeyCode> keys;
  } cases[] = {
      {"a click", {at(K::PRESS, 4, 5), at(K::RELEASE, 4, 5)}, {KEY_DOWN, KEY_RIGHT, KEY_RIGHT}},
      {"a click on the top line", {at(K::PRESS, 1, 5)}, {}},
      {"the right button", {at(K::PRESS, 4, 5, 2)}, {}},
      {"a drag on plain text moves only the cursor", {at(K::PRESS, 3, 4), at(K::DRAG, 3, 6)}, {KEY_RIGHT}},
      {"a drag on the border moves the box",
       {at(K::PRESS, 5, 3 + 5), at(K::DRAG, 6, 9), at(K::DRAG, 6, 7), at(K::RELEASE, 6, 7)},
       {KEY_DOWN, KEY_DOWN, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_F5, 'M', KEY_DOWN,
        KEY_RIGHT, KEY_LEFT, KEY_LEFT, KEY_ESC}},
      {"a click on the border only places the cursor", {at(K::PRESS, 5, 3 + 5), at(K::RELEASE, 5, 8)},
       {KEY_DOWN, KEY_DOWN, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT}},
      {"a drag on the lower right corner reshapes it",
       {at(K::PRESS, 8, 14), at(K::DRAG, 9, 14), at(K::RELEASE, 9, 14)},
       {KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT,
        KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_F5, 'C', KEY_DOWN, KEY_ESC}},
  };
  for (const auto& c : cases) EXPECT_EQ(keysFor(c.reports), c.keys) << c.what;
  keysFor({at(K::RELEASE, 9, 14)});
}

// The press at 3,2 first yields Esc to leave draw mode, then the plain moves from 2,1, then F6 D
// to draw again in the double style. Only the drag cells after that, two Rights and a Down, draw.
TEST(Mouse, DrawModeLeavesItToMoveThenDrawsAlongTheDrag) {
  test::freshEditor();
  SETPOS(2, 1);
  drawMode = STYLE_DOUBLE;
  EXPECT_EQ(keysFor({at(K::PRESS, 3, 2), at(K::DRAG, 3, 4), at(K::DRAG, 4, 4)}),
            (std::vector<KeyCode>{KEY_ESC, KEY_DOWN, KEY_RIGHT, KEY_F6, 'D', KEY_RIGHT, KEY_RIGHT, KEY_DOWN}));
  // Ends the first drag so that the next press starts a gesture of its own; its keys are of no
  // interest.
  keysFor({at(K::RELEASE, 4, 4)});
  // The cursor is still at 2,1 because the earlier keys were never dispatched. With no distance to
  // cover, there is no need to leave draw mode, and the drag gives its one Right alone.
  EXPECT_EQ(keysFor({at(K::PRESS, 2, 1), at(K::DRAG, 2, 2)}), std::vector<KeyCode>{KEY_RIGHT})
      << "a press on the cursor draws from there";
}

TEST(Mouse, AClickThroughTheLoopTypesWhereItLands) {
  auto& b = test::freshEditor();
  b.pushMouse(at(K::PRESS, 10, 20));
  b.pushMouse(at(K::RELEASE, 10, 20));
  b.push('x');
  // The loop has no exit of its own: ScriptEnd, thrown once the queued input is used up, is the
  // expected way out.
  EXPECT_THROW(
      {
        for (;;) {
          MouseScope scope(EDITLOOPMOUSE);
          int key = GETKEY();
          DISPATCHKEY(key);
        }
      },
      ScriptEnd);
  EXPECT_EQ(test::charAt(10, 20), 'x');
}

// Unlike the loop in the test above, this one shows each key to MOUSELOOPKEY before dispatching
// it. It too runs until the queued input ends.
void runLoop() {
  EXPECT_THROW(
      {
        for (;;) {
          MouseScope scope(EDITLOOPMOUSE);
          int key = GETKEY();
          MOUSELOOPKEY(key);
          DISPATCHKEY(key);
        }
      },
      ScriptEnd);
}

// Takes the report by value, so the caller's copy keeps its own modifiers.
MouseReport withMods(MouseReport m, bool shift, bool ctrl) {
  m.shift = shift;
  m.ctrl = ctrl;
  return m;
}

// The press at column 4 and the drag back to column 3 mark two cells, so deleting them blanks C
// and D. In the last case Left and Right cancel out, leaving the cursor on column 3, and only C is
// blanked.
TEST(Mouse, AMarkedAreaIsWhatTheNextAreaEditTakes) {
  const struct {
    const char* what;
    MouseReport press;
    std::vector<int> between;  // keys after the marking, before F3 D
    const char* row5;
  } cases[] = {
      {"right button", at(K::PRESS, 5, 4, 2), {}, "AB  EFGH"},
      {"Shift and the left button", withMods(at(K::PRESS, 5, 4), true, false), {}, "AB  EFGH"},
      {"Ctrl and the left button", withMods(at(K::PRESS, 5, 4), false, true), {}, "AB  EFGH"},
      // A key between drops the mark: F3 D then marks one cell at the cursor.
      {"a key in between", at(K::PRESS, 5, 4, 2), {KEY_LEFT, KEY_RIGHT}, "AB DEFGH"},
  };
  for (const auto& c : cases) {
    auto& b = test::freshEditor();
    SETPOS(5, 1);
    for (char ch : std::string("ABCDEFGH")) PUTCELL(ch);
    // Moves the cursor off the text, so that only the mouse can bring it to the area.
    SETPOS(2, 1);
    // Both start as copies of the press, which keeps the button and the modifiers the same through
    // the whole gesture.
    MouseReport drag = c.press, release = c.press;
    drag.kind = K::DRAG;
    drag.col = 3;
    release.kind = K::RELEASE;
    release.col = 3;
    b.pushMouse(c.press);
    b.pushMouse(drag);
    b.pushMouse(release);
    for (int k : c.between) b.push(k);
    b.push({KEY_F3, 'D', KEY_ESC});  // Esc ends a marking made with the keys
    runLoop();
    EXPECT_EQ(test::rowText(5).substr(0, 8), c.row5) << c.what;
    // Column 4 lay inside the marked area, so a highlight left behind would show here.
    EXPECT_EQ(test::attrAt(5, 4), 0x07) << c.what << ": the mark is gone from the screen";
  }
}

// Results count from 0, so the fourth item is 3. A press on a heading or on the frame neither
// chooses nor closes, which is why those cases need further input to finish.
TEST(Mouse, MenuClicksChooseAndCloseTheWheelSteps) {
  const struct {
    const char* what;
    std::vector<MouseReport> reports;
    int result;
  } cases[] = {
      {"a click on the fourth item", {at(K::PRESS, 8, 30)}, 3},
      {"a click on a heading", {at(K::PRESS, 6, 30), at(K::PRESS, 20, 5)}, -1},
      {"a click outside", {at(K::PRESS, 20, 5)}, -1},
      {"a click on the frame, then the wheel and Enter", {at(K::PRESS, 1, 30), at(K::WHEEL_DOWN, 5, 30)}, 1},
  };
  for (const auto& c : cases) {
    auto& b = test::freshEditor();
    for (const MouseReport& m : c.reports) b.pushMouse(m);
    // The wheel only moves the selection, from item 0 to 1, and needs Enter to choose it. The
    // result tells this case from the others, which end by their clicks.
    if (c.result == 1) b.push(KEY_ENTER);
    // A value that no case expects, so a menu that never returned cannot pass for one closed with
    // -1.
    int got = -2;
    EXPECT_TRUE(test::runOp([&] { got = PULLDOWN(boxMenu); })) << c.what;
    EXPECT_EQ(got, c.result) << c.what;
  }
}

// Row 3 is the second row and holds entries 12 to 23. Column 39 lies 8 columns past 31, two cells
// of 4, so the click gives 12 + 2 = 14. The wheel moves a whole row, from entry 0 to 12.
TEST(Mouse, ListClicksChooseAndCloseTheWheelSteps) {
  // The special characters: 12 cells of 4 columns a row from row 2, column 31.
  const struct {
    const char* what;
    std::vector<MouseReport> reports;
    int result;
  } cases[] = {
      {"a click on the third cell of the second row", {at(K::PRESS, 3, 39)}, 14},
      {"a click outside", {at(K::PRESS, 2, 5)}, -1},
      {"the wheel down a row, then Enter", {at(K::WHEEL_DOWN, 3, 39)}, 12},
  };
  for (const auto& c : cases) {
    auto& b = test::freshEditor();
    for (const MouseReport& m : c.reports) b.pushMouse(m);
    // As in the menu test, only the wheel case still needs Enter.
    if (c.result == 12) b.push(KEY_ENTER);
    int got = -2;
    EXPECT_TRUE(test::runOp([&] { got = PICKLIST(specialList); })) << c.what;
    EXPECT_EQ(got, c.result) << c.what;
  }
}

TEST(Mouse, ColourClicksTakeTheColourAndAClickOutsideAcceptsIt) {
  auto& b = test::freshEditor();
  b.pushMouse(at(K::PRESS, 13, 54));  // HI RED in the foreground column
  b.pushMouse(at(K::PRESS, 7, 69));   // WHITE in the background column
  b.pushMouse(at(K::PRESS, 21, 70));  // the blink line
  // The last press must be the one outside, since it closes the dialog and keeps the colours
  // chosen before it.
  b.pushMouse(at(K::PRESS, 3, 10));   // outside the dialog
  AttrWord got = 0;
  EXPECT_TRUE(test::runOp([&] { got = PICKCOLOR("T", 0x0700, nullptr, 1); }));
  // The high byte holds the attribute: foreground 0x0C, background 0x70 and blink 0x80 add up to
  // 0xFC.
  EXPECT_EQ(got, 0xFC00);
}

// The input begins at column 10, so a click at column 14 lands on offset 4, the letter e. With the
// template, column 12 is offset 2, the hyphen, and the cursor goes to offset 1 instead.
TEST(Mouse, AClickInAnInputPutsTheCursorThere) {
  const struct {
    const char* what;
    char type;
    const char* picture;
    int clickCol;
    const char* want;
  } cases[] = {
      {"a text", 'C', nullptr, 14, "abcdXfghij"},
      {"past a literal of the template", 'C', "XX-XXXXXXX", 14, "ab-dXfghij"},
      {"on a literal: the position before it", 'C', "XX-XXXXXXX", 12, "aX-defghij"},
  };
  for (const auto& c : cases) {
    auto& b = test::freshEditor();
    char value[11] = "abcdefghij";
    // Copies ten characters only, leaving the terminating zero of the array in place.
    if (c.picture) std::memcpy(value, "ab-defghij", 10);
    b.push({'Z', KEY_LEFT});  // the first position typed over, and back to it
    b.pushMouse(at(K::PRESS, 5, c.clickCol));
    b.push({'X', KEY_ENTER});
    EXPECT_TRUE(test::runOp([&] { GETFIELD(value, 10, c.type, 5, 10, c.picture, false); })) << c.what;
    std::string want = c.want;
    // The table leaves out the Z typed before the click; finding it in the result shows that the
    // click kept earlier typing.
    want[0] = 'Z';
    EXPECT_EQ(std::string(value, 10), want) << c.what;
  }
}

// The inputs start at column 10 in rows 5, 7 and 9. Column 12 is therefore offset 2 of the third
// input, and column 14 is offset 4 of the first. The X marks where the cursor ended up.
TEST(Mouse, AClickOnAnotherInputOfAFormGoesThere) {
  const struct {
    const char* what;
    int from;  // the input the click is made in (after Downs there)
    int clickRow, clickCol;
    const char* first;
    const char* third;
  } cases[] = {
      {"from the first down to the third", 0, 9, 12, "abcde", "abXde"},
      {"from the third up to the first", 2, 5, 14, "abcdX", "abcde"},
      {"on a prompt: nothing", 0, 9, 2, "Xbcde", "abcde"},
  };
  for (const auto& c : cases) {
    auto& b = test::freshEditor();
    char values[3][6] = {"abcde", "abcde", "abcde"};
    FormInput inputs[3] = {{5, 10, 5, 'C', 0, values[0], nullptr, nullptr},
                           {7, 10, 5, 'C', 0, values[1], nullptr, nullptr},
                           {9, 10, 5, 'C', 0, values[2], nullptr, nullptr}};
    // Walks to the input that is to receive the click, so that jumps are tried both downwards and
    // upwards.
    for (int i = 0; i < c.from; ++i) b.push(KEY_DOWN);
    b.pushMouse(at(K::PRESS, c.clickRow, c.clickCol));
    // Ctrl-W finishes the form from whichever input is current, so the case needs no further
    // moves.
    b.push({'X', KEY_CTRL_W});
    int got = -1;
    EXPECT_TRUE(test::runOp([&] { got = DOFORM(nullptr, 0, inputs, 3); })) << c.what;
    EXPECT_EQ(got, 1) << c.what;
    EXPECT_STREQ(values[0], c.first) << c.what;
    // The middle input is passed over in both directions and must keep its value.
    EXPECT_STREQ(values[1], "abcde") << c.what;
    EXPECT_STREQ(values[2], c.third) << c.what;
  }
}

}  // namespace
}  // namespace pano
