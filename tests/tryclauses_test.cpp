// Try mode's reading of the GET clauses: which literals it runs, what it
// names as not evaluated, the range check and the key a refusal gives back.
#include <gtest/gtest.h>

#include "core/movies.h"
#include "design/getclauses.h"
#include "design/tryclauses.h"
#include "screenfile_design.h"

namespace pano::test {
namespace {

FieldDef getWith(char type, const std::string& valid, const std::string& when, const std::string& rest) {
  FieldDef f{};
  std::strcpy(f.name, "X");
  f.type = static_cast<uint8_t>(type);
  f.length = type == 'D' ? 8 : 3;
  f.isGet = 1;
  GetClauses c;
  c.valid = valid;
  c.when = when;
  DECODECLAUSEREST(rest, c);
  WRITECLAUSES(f, c);
  return f;
}

TEST(TryClauses, LiteralsAreRunAndTheRestIsNamed) {
  freshEditor();
  struct Case {
    char type;
    const char* valid;
    const char* when;
    const char* rest;
    bool skipped, refuses, ranged;
    const char* rangeText;
    const char* unevaluated;
  };
  const Case cases[] = {
      {'N', "", ".F.", "", true, false, false, "", ""},
      {'N', "", " .f. ", "", true, false, false, "", ""},
      {'N', ".F.", ".T.", "", false, true, false, "", ""},
      {'N', "X > 1", "lNew", "", false, false, false, "", "WHEN, VALID"},
      {'N', "", "", "RANGE 1,100", false, false, true, "Range: 1 - 100", ""},
      {'N', "", "", "RANGE -5,+007.50", false, false, true, "Range: -5 - 7.50", ""},
      {'N', "", "", "RANGE .5,nMax", false, false, false, "", "RANGE"},
      {'D', "", "", "RANGE CTOD(\"01/01/90\"),ctod('12/31/1999')", false, false, true,
       "Range: 01/01/90 - 12/31/99", ""},
      {'D', "", "", "RANGE 0d19900101,Date()", false, false, false, "", "RANGE"},
      {'C', "", "", "RANGE \"A\",\"M\"", false, false, false, "", "RANGE"},
      {'C', "", "", "MESSAGE cHelp\nCOLOR \"U/N\"", false, false, false, "", "MESSAGE, COLOR"},
  };
  for (const Case& c : cases) {
    const TryClauses t = TRYCLAUSES(getWith(c.type, c.valid, c.when, c.rest));
    EXPECT_EQ(t.skipped, c.skipped) << c.when;
    EXPECT_EQ(t.refuses, c.refuses) << c.valid;
    EXPECT_EQ(t.ranged, c.ranged) << c.rest;
    EXPECT_EQ(t.rangeText, c.rangeText) << c.rest;
    EXPECT_EQ(t.unevaluated, c.unevaluated) << c.valid << c.when << c.rest;
  }
}

TEST(TryClauses, MessageAndColourOfQuotedLiterals) {
  freshEditor();
  TryClauses t = TRYCLAUSES(getWith('C', "", "", "MESSAGE 'Your name'\nCOLOR \"W+/R,GR+/R\""));
  EXPECT_TRUE(t.hasMessage);
  EXPECT_EQ(t.message, "Your name");
  ASSERT_TRUE(t.coloured);
  EXPECT_EQ(t.unselected, 0x4F00);
  EXPECT_EQ(t.selected, 0x4E00);
  t = TRYCLAUSES(getWith('C', "", "", "COLOR \"*BG/N\""));
  ASSERT_TRUE(t.coloured);
  EXPECT_EQ(t.unselected, 0x8300);
  EXPECT_EQ(t.selected, 0x8300);  // one colour: the GET is in it when active too
}

TEST(TryClauses, ARangeChecksAChangedValueAndGivesTheKeyBack) {
  HeadlessBackend& b = freshEditor();
  const TryClauses n = TRYCLAUSES(getWith('N', "", "", "RANGE 1,100"));
  EXPECT_TRUE(TRYACCEPTS(n, 'N', " 50", true));
  EXPECT_TRUE(TRYACCEPTS(n, 'N', "  0", false));  // untouched: not checked
  b.push('7');
  const int read = b.keysRead;
  EXPECT_FALSE(TRYACCEPTS(n, 'N', "500", true));
  EXPECT_EQ(b.keysRead, read + 1);
  EXPECT_EQ(GETKEY(), '7');  // the key that cleared the text, once more
  EXPECT_EQ(b.keysRead, read + 1);
  const TryClauses d = TRYCLAUSES(getWith('D', "", "", "RANGE CTOD(\"01/01/90\"),CTOD(\"12/31/99\")"));
  b.push(' ');
  EXPECT_FALSE(TRYACCEPTS(d, 'D', "01/01/80", true));
  EXPECT_EQ(GETKEY(), ' ');
  EXPECT_TRUE(TRYACCEPTS(d, 'D', "06/15/95", true));
}

// A number is checked as the value it holds under its template: the
// template's literals are no end of it.
TEST(TryClauses, ARangeReadsTheNumberUnderItsTemplate) {
  HeadlessBackend& b = freshEditor();
  const TryClauses n = TRYCLAUSES(getWith('N', "", "", "RANGE 1,100"));
  struct Case {
    const char* value;
    const char* tmpl;
    bool accepted;
  };
  const Case cases[] = {
      {"1,234", "9,999", false},
      {"   50", "9,999", true},
      {"  -.5", "999.9", false},
      {" 99.5", "999.9", true},
      {"100.5", "999.9", false},
  };
  for (const Case& c : cases) {
    b.push(' ');  // the key that clears a refused range's text
    EXPECT_EQ(TRYACCEPTS(n, 'N', c.value, true, c.tmpl), c.accepted) << c.value << " in " << c.tmpl;
    EXPECT_EQ(GETKEY(), ' ');  // an accepted value takes no key, a refusal gives it back
  }
}

}  // namespace
}  // namespace pano::test
