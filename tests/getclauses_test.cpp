// The GET clauses in the field record's spare text items: their text form,
// the checks an expression must pass, and the screen file that carries them
// byte for byte (and stays as it was for a design without them).
#include <gtest/gtest.h>

#include "design/getclauses.h"
#include "screenfile_design.h"

namespace pano::test {
namespace {

GetClauses clauses(std::string valid, std::string when, std::string low, std::string high,
                   std::string message, std::string color) {
  GetClauses c;
  c.valid = valid;
  c.when = when;
  c.rangeLow = low;
  c.rangeHigh = high;
  c.message = message;
  c.color = color;
  return c;
}

TEST(GetClausesText, RestOfTheClausesAsLinesAndBack) {
  const std::pair<GetClauses, const char*> cases[] = {
      {clauses("", "", "", "", "", ""), ""},
      {clauses("", "", "1", "100", "", ""), "RANGE 1,100"},
      {clauses("", "", "", "", "\"Say it\"", ""), "MESSAGE \"Say it\""},
      {clauses("", "", "CTOD(\"01/01/90\")", "Date()", "\"a, b\"", "\"W+/R,GR+/R\""),
       "RANGE CTOD(\"01/01/90\"),Date()\nMESSAGE \"a, b\"\nCOLOR \"W+/R,GR+/R\""},
      {clauses("", "", "Max(1,2)", "'x,y'", "", ""), "RANGE Max(1,2),'x,y'"},
  };
  for (const auto& [c, text] : cases) {
    EXPECT_EQ(ENCODECLAUSEREST(c), text);
    GetClauses back;
    DECODECLAUSEREST(text, back);
    EXPECT_EQ(back.rangeLow, c.rangeLow) << text;
    EXPECT_EQ(back.rangeHigh, c.rangeHigh) << text;
    EXPECT_EQ(back.message, c.message) << text;
    EXPECT_EQ(back.color, c.color) << text;
    EXPECT_TRUE(back.otherLines.empty()) << text;
  }
}

TEST(GetClausesText, LinesOfOtherKeywordsAreKeptInTheirPlaceAtTheEnd) {
  GetClauses c;
  DECODECLAUSEREST("CAPTION \"Name\"\nRANGE 1,2\nRANGE without comma", c);
  EXPECT_EQ(c.rangeLow, "1");
  EXPECT_EQ(c.rangeHigh, "2");
  EXPECT_EQ(c.otherLines, (std::vector<std::string>{"CAPTION \"Name\"", "RANGE without comma"}));
  EXPECT_EQ(ENCODECLAUSEREST(c), "RANGE 1,2\nCAPTION \"Name\"\nRANGE without comma");
}

TEST(GetClausesText, ExpressionsThatMayStandInAClause) {
  const std::pair<const char*, bool> cases[] = {
      {"!Empty( NAME )", true},
      {"\"it's\" $ 'say \"x\"'", true},
      {"a[1] == {1, (2)}[1]", true},
      {"\"(\" + ']'", true},  // brackets inside quotes do not count
      {"", true},
      {"Left( NAME, 2", false},
      {"a[1))", false},
      {"(a]", false},
      {"\"open", false},
      {"'open", false},
      {"x\ny", false},
      {"x\ry", false},
      {"x\x1Ay", false},
  };
  for (const auto& [expr, ok] : cases) EXPECT_EQ(CLAUSEFAULT(expr) == nullptr, ok) << expr;
  EXPECT_STREQ(CLAUSEFAULT("\"a"), "quotes do not balance");
  EXPECT_STREQ(CLAUSEFAULT("(a"), "brackets do not balance");
  EXPECT_STREQ(CLAUSEFAULT("a\x1A"), "a clause holds no Ctrl-Z");
  EXPECT_STREQ(CLAUSEFAULT("a\n"), "a clause holds no line end");
}

TEST(GetClausesRecord, AbsentItemsStayAbsentAndSetOnesRoundTripThroughTheScreenFile) {
  freshEditor();
  buildSample();
  const Bytes plain = designBytes();
  EXPECT_EQ(plain, fixture("sample.pn"));
  // Clauses written empty leave the record as it was: no item appears.
  FieldDef f = GETFIELDDEF(fields[0]);
  WRITECLAUSES(f, GetClauses{});
  PUTFIELDDEF(fields[0], f);
  EXPECT_EQ(f.extraText1, NULL_HANDLE);
  EXPECT_EQ(f.extraText2, NULL_HANDLE);
  EXPECT_EQ(f.extraText3, NULL_HANDLE);
  EXPECT_EQ(designBytes(), plain);

  const GetClauses set = clauses("!Empty(NAME)", ".F.", "", "", "\"Your name\"", "");
  f = GETFIELDDEF(fields[0]);
  WRITECLAUSES(f, set);
  PUTFIELDDEF(fields[0], f);
  const Bytes with = designBytes();
  // The items in file order: extraText1 (VALID), picture, extraText2
  // (WHEN), extraText3 (the rest), each a length word and the text with its
  // 0 byte; then isGet, row and col.
  auto item = [](const std::string& t) {
    return std::string(1, static_cast<char>(t.size() + 1)) + '\0' + t + '\0';
  };
  const std::string items = item("!Empty(NAME)") + item("@!") + item(".F.") +
                            item("MESSAGE \"Your name\"") + std::string("\x01\0\x05\0\x1E\0", 6);
  const size_t at = 2 + FIELD_NAME_BYTES + 9;
  EXPECT_EQ(std::string(with.begin() + at, with.begin() + at + items.size()), items);
  EXPECT_EQ(with.size(), plain.size() + items.size() - item("@!").size() - 6 - 6);
  PanelImage image;
  ASSERT_EQ(DECODEPANEL(with, image), "");
  freshEditor();
  ASSERT_GE(INSTALLPANEL(image, 1), 0);
  EXPECT_EQ(designBytes(), with);
  const GetClauses back = READCLAUSES(GETFIELDDEF(fields[0]));
  EXPECT_EQ(back.valid, set.valid);
  EXPECT_EQ(back.when, set.when);
  EXPECT_EQ(back.message, set.message);
  EXPECT_FALSE(back.hasRange());
}

}  // namespace
}  // namespace pano::test
