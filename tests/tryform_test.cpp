// Try mode: the form as its generated program draws it, a READ through
// every kind of GET, the keys that move between GETs, and the design left
// exactly as it was.
#include <gtest/gtest.h>

#include "core/display.h"
#include "core/keys.h"
#include "core/screensave.h"
#include "design/getclauses.h"
#include "design/readget.h"
#include "design/tryform.h"
#include "design_testkit.h"
#include "movies_support.h"
#include "screenfile_design.h"
#include "ui/lineedit.h"

namespace pano::test {
namespace {

// A small form: a heading, a single-line box holding labels, and one field
// of each kind (C with "@!", N with decimals, D, L, C with a literal in its
// template, and a display-only C field).
void buildForm() {
  typeAt(2, 4, "CUSTOMER");
  addBox(4, 2, 8, 40, 2, 0x1F00, 0x1E00);
  typeAt(5, 4, "Name");
  typeAt(6, 4, "Amount");
  typeAt(7, 4, "Born");
  typeAt(8, 4, "VIP");
  typeAt(9, 4, "Code");
  typeAt(10, 4, "Note");
  addField("NAME", 'C', 10, 0, 5, 12, "@!");
  addField("AMOUNT", 'N', 7, 0, 6, 12, "9999.99");
  addField("BORN", 'D', 8, 0, 7, 12);
  addField("VIP", 'L', 1, 0, 8, 12);
  addField("CODE", 'C', 5, 1, 9, 12, "99-AA");
  addField("NOTE", 'C', 8, 1, 10, 12, nullptr, 0);
  REPAINT(0, 0, SCREEN_ROWS, SCREEN_COLS, COUNTPL());
}

// Runs try mode over the scripted keys, calling look before the key with
// the given number is read; the error tones it sounded go to beeps.
bool runTry(const std::vector<int>& keys, int lookAt = -1, std::function<void()> look = {},
            int* beeps = nullptr) {
  HookedBackend hooked;
  for (int k : keys) hooked.push(k);
  hooked.beforeKey = [&](int read) {
    if (read == lookAt && look) look();
  };
  setBackend(&hooked);
  bool ended = runOp([] { TRYFORM(); });
  setBackend(nullptr);
  if (beeps) *beeps = hooked.beeps;
  return ended;
}

std::string attrRow(int row, int from, int to) {
  std::string s;
  char buf[4];
  for (int c = from; c <= to; ++c) {
    std::snprintf(buf, sizeof buf, "%02X ", attrAt(row, c));
    s += buf;
  }
  return s;
}

TEST(TryForm, ScreenIsTheFormAsTheGeneratedProgramDrawsIt) {
  freshEditor();
  buildForm();
  std::string screen, nameAttrs, labelAttrs, sayAttrs, guideAttr;
  ASSERT_TRUE(runTry({KEY_ESC}, 0, [&] {
    screen = screenText();
    nameAttrs = attrRow(6, 13, 22);
    labelAttrs = attrRow(6, 5, 8);
    sayAttrs = attrRow(11, 13, 20);
  }));
  // One row inside the box: its sides at columns 3 and 42.
  auto inBox = [](std::string text) {
    text.resize(38, ' ');
    return "  \xB3" + text + "\xB3";
  };
  const std::vector<std::string> want = {
      TRY_GUIDE,
      "",
      "    CUSTOMER",
      "",
      "  \xDA" + std::string(38, '\xC4') + "\xBF",
      inBox(" Name"),
      inBox(" Amount     0.00"),
      inBox(" Born      /  /"),
      inBox(" VIP     F"),
      inBox(" Code      -"),
      inBox(" Note"),
      "  \xC0" + std::string(38, '\xC4') + "\xD9",
  };
  std::vector<std::string> rows;
  for (size_t i = 0, at = 0; i < 25; ++i, at += 81) rows.push_back(screen.substr(at, 80));
  std::vector<std::string> full = want;
  full.resize(25);
  std::string diff;
  for (size_t i = 0; i < 25; ++i) {
    std::string w = full[i];
    w.resize(80, ' ');
    if (rows[i] != w) diff += "row " + std::to_string(i + 1) + ":\n  want |" + w + "|\n  got  |" + rows[i] + "|\n";
  }
  EXPECT_EQ(diff, "");
  // GETs in the field colour, labels in the box colour, the SAY field in the
  // screen colour (the standard colour of the field section).
  EXPECT_EQ(nameAttrs, "70 70 70 70 70 70 70 70 70 70 ");
  EXPECT_EQ(labelAttrs, "1F 1F 1F 1F ");
  EXPECT_EQ(sayAttrs, "07 07 07 07 07 07 07 07 ");
}

TEST(TryForm, ReadThroughEveryKindOfGetGivesTheValues) {
  freshEditor();
  buildForm();
  std::vector<int> keys;
  for (char c : std::string("john smith")) keys.push_back(c);  // fills NAME: next GET
  for (char c : std::string("12.5")) keys.push_back(c);
  keys.push_back(KEY_ENTER);
  for (char c : std::string("010203")) keys.push_back(c);  // fills BORN
  keys.push_back('y');                                     // fills VIP
  for (char c : std::string("1x2ab")) keys.push_back(c);   // x refused by "9"
  keys.push_back('z');                                     // the key after the values
  std::string top, window;
  const int beforeLast = static_cast<int>(keys.size()) - 1;
  ASSERT_TRUE(runTry(keys, beforeLast, [&] {
    top = rowText(1);
    // The window: 23 columns from column 29, rows 10 to 16, over the form.
    auto line = [](std::string text) {
      text.resize(20, ' ');
      return "\xB3 " + text + "\xB3";
    };
    const std::vector<std::string> want = {
        "\xD5\xCD\xCD VALUES ENTERED \xCD\xCD\xCD\xB8",
        line("NAME = \"JOHN SMITH\""),
        line("AMOUNT = 12.50"),
        line("BORN = 01/02/03"),
        line("VIP = .T."),
        line("CODE = \"12-ab\""),
        "\xC0" + std::string(21, '\xC4') + "\xD9",
    };
    for (size_t i = 0; i < want.size(); ++i) {
      std::string got = rowText(10 + static_cast<int>(i)).substr(28, 23);
      if (got != want[i]) window += "row " + std::to_string(10 + i) + ": |" + got + "|\n";
    }
  }));
  const std::vector<std::pair<std::string, std::string>> want = {
      {"NAME", "\"JOHN SMITH\""}, {"AMOUNT", "12.50"}, {"BORN", "01/02/03"},
      {"VIP", ".T."},             {"CODE", "\"12-ab\""}};
  ASSERT_EQ(TRYVALUES().size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(TRYVALUES()[i].name, want[i].first);
    EXPECT_EQ(TRYVALUES()[i].value, want[i].second) << want[i].first;
  }
  EXPECT_NE(top.find("READ ended"), std::string::npos) << top;
  EXPECT_EQ(window, "");
}

TEST(TryForm, ReadKeysMoveBetweenGetsAndEndTheRead) {
  struct Case {
    const char* name;
    std::vector<int> keys;
    const char* name0;  // NAME's value after the READ
    const char* amount;
  };
  const Case cases[] = {
      // Tab, Down and Enter go on; Up and Shift-Tab come back.
      {"tab_down_up", {KEY_TAB, '5', KEY_UP, 'a', KEY_PGDN, 'z'}, "\"A\"", "5.00"},
      {"shift_tab", {KEY_DOWN, '7', KEY_SHIFT_TAB, 'b', KEY_CTRL_W, 'z'}, "\"B\"", "7.00"},
      {"left_at_start_goes_back", {KEY_ENTER, KEY_LEFT, 'c', KEY_PGUP, 'z'}, "\"C\"", "0.00"},
      {"up_on_first_stays", {KEY_UP, 'd', KEY_PGDN, 'z'}, "\"D\"", "0.00"},
      {"negative_number", {KEY_ENTER, '-', '3', KEY_ENTER, KEY_CTRL_W, 'z'}, "\"\"", "-3.00"},
  };
  for (const Case& c : cases) {
    freshEditor();
    buildForm();
    ASSERT_TRUE(runTry(c.keys)) << c.name;
    ASSERT_EQ(TRYVALUES().size(), 5u) << c.name;
    EXPECT_EQ(TRYVALUES()[0].value, c.name0) << c.name;
    EXPECT_EQ(TRYVALUES()[1].value, c.amount) << c.name;
  }
}

TEST(TryForm, EnterOnTheLastGetEndsTheRead) {
  freshEditor();
  buildForm();
  std::vector<int> keys(5, KEY_ENTER);
  ASSERT_FALSE(runTry(keys));  // the READ ended; the value window waits
  EXPECT_EQ(TRYVALUES().size(), 5u);
}

TEST(TryForm, EscLeavesDesignScreenAndCursorAsTheyWere) {
  freshEditor();
  buildForm();
  SETPOS(14, 33);
  SHOWPOS();
  const Bytes before = designBytes();
  const std::string screen = screenText();
  const int beeps = headless().beeps;
  ASSERT_TRUE(runTry({'a', 'b', KEY_ENTER, '9', KEY_ESC}));
  EXPECT_EQ(designBytes(), before);
  EXPECT_EQ(screenText(), screen);
  EXPECT_EQ(GETPOS(), 14 * 256 + 33);
  EXPECT_EQ(saveDepth, 0);
  EXPECT_EQ(headless().beeps, beeps);
  EXPECT_TRUE(TRYVALUES().empty());
}

TEST(TryForm, AltTInTheLoopOpensTryModeAndTheLoopGoesOn) {
  auto& b = freshEditor();
  buildForm();
  SETPOS(3, 1);
  const Bytes before = designBytes();
  b.push({KEY_ALT_T, 'q', KEY_CTRL_W, 'z', 'X'});
  runKeys();
  EXPECT_EQ(TRYVALUES().at(0).value, "\"Q\"");
  // After try mode the next key types into the design again.
  EXPECT_EQ(charAt(3, 1), 'X');
  EXPECT_NE(designBytes(), before);
}

// A field running past column 80 shows and edits its visible cells only; a
// number without a picture is its length of digits.
TEST(TryForm, FieldsAreCutAtColumn80) {
  freshEditor();
  addField("WIDE", 'C', 10, 0, 3, 75);
  addField("QTY", 'N', 4, 0, 4, 0);
  std::string row4, row5, edge;
  ASSERT_TRUE(runTry({'a', 'b', 'c', 'd', 'e', 'f', '1', '2', KEY_CTRL_W, 'z'}, 0, [&] {
    row4 = rowText(4);
    row5 = rowText(5);
    edge = attrRow(4, 75, 80);
  }));
  EXPECT_EQ(row4, std::string(80, ' '));
  EXPECT_EQ(row5, "   0" + std::string(76, ' '));
  EXPECT_EQ(edge, "07 70 70 70 70 70 ");
  ASSERT_EQ(TRYVALUES().size(), 2u);
  EXPECT_EQ(TRYVALUES()[0].value, "\"abcde\"");  // the sixth key went on to QTY
  EXPECT_EQ(TRYVALUES()[1].value, "12");        // f was refused there
}

// "@A" takes letters only, "@!" upper-cases them; both together do both.
TEST(TryForm, PictureFunctionsApplyToEveryPosition) {
  const std::pair<const char*, const char*> cases[] = {
      {"@A", "\"ab\""}, {"@!", "\"A1B\""}, {"@!A", "\"AB\""}, {"@A XX9", "\"ab\""}};
  for (const auto& [picture, want] : cases) {
    freshEditor();
    addField("P", 'C', 3, 0, 3, 0, picture);
    ASSERT_TRUE(runTry({'a', '1', 'b', KEY_CTRL_W, 'z'})) << picture;
    ASSERT_EQ(TRYVALUES().size(), 1u);
    EXPECT_EQ(TRYVALUES()[0].value, want) << picture;
  }
}

// An impossible date keeps the cursor in its GET with the error tone, and
// the digits typed next replace it; the empty date and real ones go on.
TEST(TryForm, DateGetTakesOnlyRealDates) {
  struct Case {
    const char* typed;  // digits, and again after a tone
    int beeps;
    const char* value;
  };
  const Case cases[] = {
      {"", 0, "/  /"},
      {"123199", 0, "12/31/99"},
      {"022904", 0, "02/29/04"},
      {"022900" "022800", 1, "02/28/00"},
      {"133101" "123101", 1, "12/31/01"},
      {"043101" "043001", 1, "04/30/01"},
  };
  for (const Case& c : cases) {
    freshEditor();
    addField("DAY", 'D', 8, 0, 3, 0);
    std::vector<int> keys(c.typed, c.typed + std::strlen(c.typed));
    keys.push_back(KEY_CTRL_W);  // ends an empty READ, or is the key after the values
    keys.push_back('z');
    int beeps = -1;
    ASSERT_TRUE(runTry(keys, -1, {}, &beeps)) << c.typed;
    ASSERT_EQ(TRYVALUES().size(), 1u) << c.typed;
    EXPECT_EQ(TRYVALUES()[0].value, c.value) << c.typed;
    EXPECT_EQ(beeps, c.beeps) << c.typed;
  }
}

TEST(TryForm, FormWithoutGetsWaitsForOneKey) {
  freshEditor();
  typeAt(3, 3, "ONLY TEXT");
  addField("SHOWN", 'C', 4, 0, 4, 3, nullptr, 0);
  std::string top;
  ASSERT_TRUE(runTry({'x'}, 0, [&] { top = rowText(1); }));
  EXPECT_NE(top.find("no GET fields"), std::string::npos) << top;
  EXPECT_TRUE(TRYVALUES().empty());
}

// The keys of try mode go into a recording like any key, and the recording
// replays the same READ.
TEST_F(MovieTest, TryModeKeysAreRecordedAndReplayed) {
  buildForm();
  startTo("try.mov");
  keys.push({KEY_ALT_T, 'a', KEY_TAB, '4', KEY_CTRL_W, 'z'});
  runKeys();
  MOVIEEXIT();
  EXPECT_EQ(hostFile("try.mov"), std::string("\x94" "a\x09" "4\x17z\x1A"));

  freshEditor();
  setBackend(&keys);
  buildForm();
  startFrom("try.mov");
  runKeys();
  ASSERT_EQ(TRYVALUES().size(), 5u);
  EXPECT_EQ(TRYVALUES()[0].value, "\"A\"");
  EXPECT_EQ(TRYVALUES()[1].value, "4.00");
}

// One GET edited as an xBase READ edits it; the value the READ leaves. The
// same keys give the same values in a compiled program's READ, except where
// dBASE III is followed (marked).
TEST(TryForm, GetsEditAsARead) {
  struct Case {
    char type;
    int length;
    const char* picture;
    std::vector<int> keys;  // before the ^W that ends the READ
    const char* value;
  };
  auto t = [](const char* s) { return std::vector<int>(s, s + std::strlen(s)); };
  auto with = [](std::vector<int> a, std::vector<int> b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const Case cases[] = {
      {'N', 8, "99999.99", t("12345.67"), "12345.67"},  // the point jumps to the decimals
      {'N', 8, "99999.99", t("..5"), "0.50"},
      {'N', 8, "99999.99", t("-1.5"), "-1.50"},
      {'N', 8, "99999.99", with(t("5"), {KEY_BS, '7'}), "7.00"},
      {'C', 13, "(999)999-9999", t("5551234567"), "\"(555)123-4567\""},  // starts after "("
      {'C', 13, "(999)999-9999", with(t("55"), {KEY_HOME, '7'}), "\"(75 )   -\""},
      {'N', 5, nullptr, t("x"), "0"},  // a refused first key keeps the number
      {'N', 5, nullptr, {KEY_HOME, '5'}, "50"},  // a move first edits it in place
      {'N', 5, nullptr, {KEY_DEL, '7'}, "70"},
      {'N', 5, "99999", t("12.5"), "13"},  // dBASE III: rounded
      {'C', 8, nullptr, with(t("abcdef"), {KEY_HOME, KEY_DEL}), "\"bcdef\""},
      {'C', 8, nullptr, with(t("abcdef"), {KEY_HOME, KEY_RIGHT, KEY_RIGHT, 0x19}), "\"ab\""},
      {'C', 8, nullptr, with(t("abc"), {0x15}), "\"\""},  // ^U: back to the value at the start
      {'C', 8, nullptr, with(t("abc"), {KEY_HOME, KEY_INS, 'X', KEY_INS}), "\"Xabc\""},
      {'C', 8, nullptr, with(t("abc"), {KEY_HOME, KEY_END, 'd'}), "\"abcd\""},
      {'C', 8, nullptr, with(t("ab"), {KEY_F3, KEY_ALT_E, 0x01, 0x7F, 'c', TEXTKEY(0x82)}), "\"abc\x82\""},
      {'C', 6, "!!-999", {}, "\"\""},  // passed without typing: still empty
      {'C', 6, "!!-999", t("ab123"), "\"AB-123\""},
      {'C', 4, "####", t("1 -+"), "\"1 -+\""},
      {'C', 4, "####", t("a1.5\t"), "\"15\""},  // dBASE III: no point, no tab
      {'D', 8, nullptr, with(with(t("0101"), {KEY_ENTER}), t("010199")), "01/01/99"},  // a blank year is no date
      {'L', 1, nullptr, t("x"), ".F."},
      {'N', 4, "@Z 9999", {}, "0"},
      {'N', 4, "@Z 9999", {KEY_HOME, '7'}, "70"},  // edited, the zero shows
  };
  for (const Case& c : cases) {
    freshEditor();
    addField("V", c.type, c.length, 0, 3, 0, c.picture);
    std::vector<int> keys = c.keys;
    keys.insert(keys.end(), {KEY_CTRL_W, 'z'});  // the end of the READ, the key after the values
    ASSERT_TRUE(runTry(keys)) << c.value;
    ASSERT_EQ(TRYVALUES().size(), 1u) << c.value;
    EXPECT_EQ(TRYVALUES()[0].value, c.value) << c.type << " " << (c.picture ? c.picture : "");
  }
}

// A RANGE checks the number the GET holds under its template: 1,234 in a
// "9,999" GET is over 100, and the key that clears the range's text starts
// the number again.
TEST(TryForm, ARangeChecksTheNumberUnderItsTemplate) {
  freshEditor();
  addField("QTY", 'N', 5, 0, 3, 0, "9,999");
  FieldDef f = GETFIELDDEF(fields[0]);
  GetClauses c;
  DECODECLAUSEREST("RANGE 1,100", c);
  WRITECLAUSES(f, c);
  PUTFIELDDEF(fields[0], f);
  ASSERT_TRUE(runTry({'1', '2', '3', '4', KEY_ENTER, '5', '0', KEY_ENTER, 'z'}));
  ASSERT_EQ(TRYVALUES().size(), 1u);
  EXPECT_EQ(TRYVALUES()[0].value, "50");
}

TEST(LineEditNumber, TextIsLaidOutInTheTemplate) {
  struct Case {
    const char* text;
    const char* tmpl;
    const char* want;
  };
  const Case cases[] = {
      {"0      ", "9999.99", "   0.00"},
      {"12.5   ", "9999.99", "  12.50"},
      {"-3     ", "9999.99", "  -3.00"},
      {"1.00.5 ", "9999.99", "   1.01"},  // a typed point, rounded half up
      {"-.99", "9.99", "****"},           // "-0" does not fit one position
      {"1,234", "9,999", "1,234"},
      {"1,2  ", "9,999", "   12"},        // a literal shows only inside the number
      {"  7  ", "99999", "    7"},
      {"-0   ", "99999", "    0"},
      {"9.9.6", "999.9", " 10.0"},
  };
  for (const Case& c : cases) {
    char text[16];
    std::snprintf(text, sizeof text, "%s", c.text);
    NUMBERTEXT(text, c.tmpl, static_cast<int>(std::strlen(c.tmpl)));
    EXPECT_STREQ(text, c.want) << c.text << " in " << c.tmpl;
  }
}

}  // namespace
}  // namespace pano::test
