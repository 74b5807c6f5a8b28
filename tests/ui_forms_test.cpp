// The form engine over the headless backend, on the program's two form
// layouts: moving between inputs, ^W and Esc, and validations that hold the
// cursor in their input.
#include <gtest/gtest.h>

#include <cstring>

#include "core/display.h"
#include "support/testscreen.h"
#include "ui/forms.h"
#include "ui/menus.h"

using namespace pano;
using namespace pano::test;

namespace {

// Takes n cells of a row from a 1-based column.
std::string cells(int row, int col, int n) { return rowText(row).substr(col - 1, n); }

// Buffers for the set-up form: twenty characters, or one, plus the closing zero. The mode starts
// as X, which the form refuses, so a test can tell whether that input was checked.
struct SetupValues {
  char screenDir[21] = "C:\\SCREENS\\";
  char dbfDir[21] = "";
  char mode[2] = "X";
};

// setupInputs is a shared table that keeps these pointers after the test ends, so each test has to
// bind its own values before it runs the form.
void bindSetup(SetupValues& v) {
  setupInputs[0].value = v.screenDir;
  setupInputs[1].value = v.dbfDir;
  setupInputs[2].value = v.mode;
}

// Keys a test queued earlier are read before the ones given here. The result is that of DOFORM: 1
// when ^W saves, 0 when Esc aborts.
int runSetup(SetupValues& v, std::initializer_list<int> keys) {
  headless().push(keys);
  bindSetup(v);
  return DOFORM(setupPrompts, SETUP_PROMPTS, setupInputs, SETUP_INPUTS);
}

TEST(Forms, SetupFormDrawsPromptsAndInputs) {
  freshEditor();
  SetupValues v;
  // The typed c is stored in upper case over the C already there, so the text looks the same. The
  // form saves although the mode still holds X, because the cursor never entered that input.
  EXPECT_EQ(runSetup(v, {'c', KEY_CTRL_W}), 1);  // Up to the colour input is not needed: ^W
  EXPECT_EQ(cells(3, 34, 45), "        PANO drive:dir:  C:\\SCREENS\\         ");
  EXPECT_EQ(cells(4, 34, 24), "   .DBF file drive:dir: ");
  EXPECT_EQ(cells(5, 34, 26), "Color/Monochrome (C/M):  X");
  EXPECT_EQ(cells(6, 34, 26), "(^W to save, Esc to abort)");
  EXPECT_EQ(attrAt(3, 34), textAttr >> 8);
  EXPECT_EQ(attrAt(4, 59), hiliteAttr >> 8);
  EXPECT_EQ(attrAt(5, 59), hiliteAttr >> 8);
}

TEST(Forms, RefusedValueHoldsTheCursorEvenAgainstEsc) {
  auto& b = freshEditor();
  SetupValues v;
  // Up from the first input goes to the last one (the colour input, holding X).
  EXPECT_EQ(runSetup(v, {KEY_UP, KEY_ESC, 'c', KEY_ESC}), 0);
  // The one tone is for the first Esc, refused while the input held X; once C has replaced it, the
  // second Esc leaves.
  EXPECT_EQ(b.beeps, 1);
  // Inputs are edited in the caller's own buffers, so the change stays even though Esc ended the
  // form.
  EXPECT_STREQ(v.mode, "C");
}

TEST(Forms, EnterOnTheLastInputGoesToTheFirst) {
  freshEditor();
  SetupValues v;
  // M is a value the form accepts, so Enter can leave the mode input.
  std::strcpy(v.mode, "M");
  EXPECT_EQ(runSetup(v, {KEY_UP, KEY_ENTER, 'a', KEY_CTRL_W}), 1);
  // Typing overwrites the first character and keeps the rest; the edited value comes back padded
  // to its full twenty characters.
  EXPECT_EQ(std::string(v.screenDir), "A:\\SCREENS\\         ");
}

TEST(Forms, TwentiethCharacterMovesOnWithoutEnter) {
  freshEditor();
  SetupValues v;
  headless().type("abcdefghijklmnopqrst");
  // The twenty letters queued above fill the first input exactly, so z already lands in the second
  // one.
  EXPECT_EQ(runSetup(v, {'z', KEY_CTRL_W}), 1);
  EXPECT_STREQ(v.screenDir, "ABCDEFGHIJKLMNOPQRST");
  EXPECT_EQ(v.dbfDir[0], 'Z');
}

TEST(Forms, CtrlWOnTheFirstNewFieldInputSkipsTheOtherChecks) {
  freshEditor();
  char name[11] = "", type[2] = "C", fm[2] = "F", picture[69] = "";
  uint16_t length = 300, displayOnly = 0;
  // The order must match newFieldInputs, and so must the types behind the pointers: the length and
  // the display-only switch are 16-bit numbers, the others text.
  void* values[] = {name, type, &length, fm, &displayOnly, picture};
  for (int i = 0; i < NEWFIELD_INPUTS; ++i) newFieldInputs[i].value = values[i];
  headless().type("cust");
  headless().push(KEY_CTRL_W);
  EXPECT_EQ(DOFORM(newFieldPrompts, NEWFIELD_PROMPTS, newFieldInputs, NEWFIELD_INPUTS), 1);
  EXPECT_STREQ(name, "CUST      ");
  // 300 is above the 255 the length check accepts; it survives because the cursor never left that
  // input.
  EXPECT_EQ(length, 300);
  EXPECT_EQ(cells(7, 50, 11), "Length: 300");
  EXPECT_EQ(cells(9, 7, 33), "Field or Memory variable(F/M)?: F");
  EXPECT_EQ(cells(11, 7, 21), "Display only(Y/N)?: N");
  EXPECT_EQ(cells(16, 10, 28), "(^W when done, Esc to abort)");
}

// The new-field form as its caller draws it, compared whole: the window, every
// prompt and every input at its place and width.
TEST(Forms, NewFieldFormLayout) {
  freshEditor();
  char name[11] = "cust", type[2] = "N", fm[2] = "M", picture[69] = "999.99";
  uint16_t length = 6, displayOnly = 1;
  void* values[] = {name, type, &length, fm, &displayOnly, picture};
  for (int i = 0; i < NEWFIELD_INPUTS; ++i) newFieldInputs[i].value = values[i];
  // DOFORM is given no window, so the frame and the cleared inside must be drawn before it runs.
  OPENWIN(newFieldWindow, frameAttr);
  curAttr = textAttr;
  CLEARWIN(newFieldWindow);
  headless().push(KEY_ESC);
  EXPECT_EQ(DOFORM(newFieldPrompts, NEWFIELD_PROMPTS, newFieldInputs, NEWFIELD_INPUTS), 0);
  const std::string side = "    \xB3" + std::string(68, ' ') + "\xB3";
  // Fourteen rows, screen rows 5 to 18, start as empty window rows; put then overwrites text in
  // place, so every row keeps its width.
  std::vector<std::string> want(14, side);
  auto put = [&](int row, int col, const std::string& text) {
    want[row - 5].replace(col - 1, text.size(), text);
  };
  want[0] = "    \xD5" + std::string(28, '\xCD') + " NEW FIELD " + std::string(29, '\xCD') + "\xB8";
  want[13] = "    \xC0" + std::string(68, '\xC4') + "\xD9";
  put(7, 7, "Name: CUST      ");
  put(7, 33, "Type: N");
  // The number is right-aligned in three positions.
  put(7, 50, "Length:   6");
  put(9, 7, "Field or Memory variable(F/M)?: M");
  put(11, 7, "Display only(Y/N)?: Y");
  put(13, 7, "Picture Functions/Template:");
  put(14, 6, "999.99" + std::string(62, ' '));
  put(16, 10, "(^W when done, Esc to abort)");
  EXPECT_EQ(diffRows(5, want), "");
  EXPECT_EQ(attrAt(7, 7), textAttr >> 8);
  // Checks the first cell of each input, which shows the highlight starting exactly where the
  // prompt ends.
  for (auto [row, col] : {std::pair{7, 13}, {7, 39}, {7, 58}, {9, 39}, {11, 27}, {14, 6}})
    EXPECT_EQ(attrAt(row, col), hiliteAttr >> 8) << row << "," << col;
}

TEST(Forms, NewFieldChecks) {
  auto& b = freshEditor();
  char name[11] = "", type[2] = "C", fm[2] = "F", picture[69] = "";
  uint16_t length = 10, displayOnly = 0;
  void* values[] = {name, type, &length, fm, &displayOnly, picture};
  for (int i = 0; i < NEWFIELD_INPUTS; ++i) newFieldInputs[i].value = values[i];
  // Type X refused, then N; length 256 refused, then 255; Esc leaves.
  b.push({KEY_ENTER, 'x', 'n', '2', '5', '6', '2', '5', '5', KEY_ESC});
  EXPECT_EQ(DOFORM(newFieldPrompts, NEWFIELD_PROMPTS, newFieldInputs, NEWFIELD_INPUTS), 0);
  // One tone for X and one for 256; leaving the empty name with Enter sounds none.
  EXPECT_EQ(b.beeps, 2);
  EXPECT_STREQ(type, "N");
  EXPECT_EQ(length, 255);
}

// A check receives the input's own buffer and may rewrite it; returning 1 accepts the value.
int upcaseFirst(void* value) {
  auto* s = static_cast<char*>(value);
  s[0] = static_cast<char>(UPCASE(s[0]));
  return 1;
}

TEST(Forms, WithoutRefusalsEveryEndingKeyMovesOrEnds) {
  freshEditor();
  char a[4] = "", c[4] = "";
  FormInput inputs[2] = {{10, 10, 3, 'C', 0, a, nullptr, upcaseFirst},
                         {11, 10, 3, 'C', 0, c, nullptr, nullptr}};
  // Left on the first input goes to the last; Right past the end goes on.
  headless().push({'q', KEY_LEFT, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_DOWN, KEY_CTRL_J,
                   'z', KEY_ESC});
  // A form may have no prompts at all: a null table with a count of zero.
  EXPECT_EQ(DOFORM(nullptr, 0, inputs, 2), 0);
  EXPECT_STREQ(a, "Q  ");  // the check normalised the value
  // This input has no check, so its letter stays in lower case; the capital Q above is the work of
  // upcaseFirst alone.
  EXPECT_STREQ(c, "z  ");
}

}  // namespace
