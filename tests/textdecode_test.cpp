// Text decoding of imported files: which files are UTF-8 to convert and
// which stay code page 437 bytes as they are.
#include <gtest/gtest.h>

#include <string>

#include "files/textdecode.h"

namespace pano {
namespace {

std::string decoded(const std::string& text) {
  std::vector<uint8_t> out = DECODETEXT(std::vector<uint8_t>(text.begin(), text.end()));
  return std::string(out.begin(), out.end());
}

TEST(DecodeText, Utf8WithGlyphsBecomesCodePage437OtherFilesStayAsTheyAre) {
  struct Case {
    const char* what;
    std::string in, out;
  };
  const Case cases[] = {
      {"box drawing", "\u250c\u2500\u2510\r\n\u2551\u2588\u2551", "\xDA\xC4\xBF\r\n\xBA\xDB\xBA"},
      {"accents and symbols", "Caf\u00e9 \u00bd \u00b1 \u03c0 \u2302", "Caf\x82 \xAB \xF1 \xE3 \x7F"},
      {"a leading byte order mark is dropped", "\ufeffA\u00e9", "A\x82"},
      {"only the mark, then ASCII", "\ufeffAB", "AB"},
      {"plain ASCII is unchanged", "AB\nCD\x1A", "AB\nCD\x1A"},
      {"a character without a glyph becomes ?", "\u00e9\u20ac\U0001F600x", "\x82??x"},
      {"look-alikes", "\u201cA\u201d \u2018b\u2019 \u2013\u2014 \u2026\u00a0", "\"A\" 'b' -- ... "},
      {"code page 437 bytes that are no UTF-8", "\xC9\xCD\xBB", "\xC9\xCD\xBB"},
      {"a sequence cut at the end", "A\u00e9\xE2\x94", "A\u00e9\xE2\x94"},
      {"an overlong form", "\xC0\xAF\u00e9", "\xC0\xAF\u00e9"},
      {"an encoded surrogate", "\xED\xA0\x80\u00e9", "\xED\xA0\x80\u00e9"},
      {"the empty file", "", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(decoded(c.in), c.out) << c.what;
}

// "Stra\u00dfe \u20ac5" in UTF-8 with one character the code page lacks.
TEST(DecodeText, CharactersOutsideTheCodePageAreCounted) {
  const std::pair<std::string, int> cases[] = {
      {"Stra\u00dfe \u20ac5", 1}, {"\u20ac\u20ac\u4e2d", 3}, {"\u00e9", 0},
      {"\xC9\u20ac", 0},  // not UTF-8: bytes as they are, nothing counted
  };
  for (const auto& [text, count] : cases) {
    int foreign = -1;
    DECODETEXT(std::vector<uint8_t>(text.begin(), text.end()), &foreign);
    EXPECT_EQ(foreign, count) << text;
  }
  EXPECT_EQ(decoded("Stra\u00dfe \u20ac5"), "Stra\xE1" "e ?5");
}

TEST(DecodeText, SourceGivesOneByteOfPushBack) {
  TextSource in({'A', 'B'});
  EXPECT_EQ(in.get(), 'A');
  in.unget();
  in.unget();  // a second push-back in a row does nothing
  EXPECT_EQ(in.get(), 'A');
  EXPECT_EQ(in.get(), 'B');
  EXPECT_EQ(in.get(), -1);
  in.unget();  // nothing to push back after the end
  EXPECT_EQ(in.get(), -1);
}

}  // namespace
}  // namespace pano
