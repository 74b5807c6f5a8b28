// Names: the one rule of which characters a field or memory variable name
// takes, and the NEW FIELD form's name input, which refuses every other key.
#include <gtest/gtest.h>

#include <string>

#include "core/display.h"
#include "core/keys.h"
#include "design/fieldname.h"
#include "design/fields.h"
#include "support/testscreen.h"

namespace pano {
namespace {

TEST(FieldName, LettersDigitsAndUnderscoreStartingWithALetterUpToTen) {
  const std::pair<std::string, bool> cases[] = {
      {"A", true},          {"CUST_NO", true},     {"a1_b", true},       {"ABCDEFGHIJ", true},
      {"ABCDEFGHIJK", false}, {"", false},         {"1ABC", false},      {"_ABC", false},
      {"AB C", false},      {"AB-C", false},       {"AB\xC7" "C", false}, {"AB\x01", false},
      {"\xE9T\xE9", false}, {"A.B", false},
  };
  for (const auto& [name, ok] : cases) EXPECT_EQ(VALIDNAME(name.c_str(), name.size() + 1), ok) << name;
  // The n bytes end a name that has no terminator within them.
  EXPECT_TRUE(VALIDNAME("ABCXYZ", 3));
}

// F4 N, the keys into the name input (and Enter, unless they fill it), then
// a C field of length 4.
void newFieldTyping(HeadlessBackend& b, const std::vector<int>& nameKeys) {
  SETPOS(5, 10);
  b.push({KEY_F4, 'N'});
  for (int k : nameKeys) b.push(k);
  if (nameKeys.size() < NAME_MAX_CHARS) b.push(KEY_ENTER);
  b.type("c4");
  b.push(KEY_CTRL_W);
}

std::vector<int> typed(const std::string& s) { return std::vector<int>(s.begin(), s.end()); }

TEST(FieldNameInput, RefusesEveryKeyThatIsNoNameCharacterWithTheErrorTone) {
  struct Case {
    const char* what;
    std::vector<int> keys;
    const char* name;
    int beeps;
  };
  const Case cases[] = {
      {"letters upper-cased", typed("cust_no1"), "CUST_NO1", 0},
      {"editing keys of the loop", {'A', 'B', KEY_HOME, KEY_END, KEY_CTRL_RIGHT, KEY_CTRL_LEFT, 'C'}, "ABC", 4},
      {"function and Alt keys", {'A', KEY_F1, KEY_F3, KEY_ALT_E, KEY_PGUP, KEY_TAB, 'B'}, "AB", 5},
      {"punctuation, blank, control bytes", {'A', '-', ' ', '.', 0x01, 0x19, 'B'}, "AB", 5},
      {"a digit or _ cannot come first", {'1', '_', 'X', '1'}, "X1", 2},
      {"Left, Del and Ins edit", {'A', 'B', 'D', KEY_LEFT, KEY_INS, 'C', KEY_INS}, "ABCD", 0},
      {"ten characters fill the input", typed("ABCDEFGHIJ"), "ABCDEFGHIJ", 0},
  };
  for (const Case& c : cases) {
    HeadlessBackend& b = test::freshEditor();
    newFieldTyping(b, c.keys);
    ASSERT_TRUE(test::runKeys()) << c.what;
    ASSERT_EQ(fieldCount, 1) << c.what;
    EXPECT_STREQ(GETFIELDDEF(fields[0]).name, c.name) << c.what;
    EXPECT_EQ(b.beeps, c.beeps) << c.what;
  }
}

// A form accepted with an empty name, or a name whose first letter was
// deleted, runs again; Esc still abandons it.
TEST(FieldNameInput, FormWithoutANameIsNotAccepted) {
  HeadlessBackend& b = test::freshEditor();
  SETPOS(5, 10);
  b.push({KEY_F4, 'N', KEY_ENTER});  // leaving the empty name: the tone, it stays
  b.push(KEY_CTRL_W);                // ^W with no name: the tone
  b.type("a1");
  b.push({KEY_LEFT, KEY_LEFT, KEY_DEL, KEY_ENTER});  // "1" is no name: the tone
  b.push(KEY_ESC);
  ASSERT_TRUE(test::runKeys());
  EXPECT_EQ(fieldCount, 0);
  EXPECT_EQ(b.beeps, 3);
}

}  // namespace
}  // namespace pano
