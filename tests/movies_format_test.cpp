// The movie byte format on its own: reading keys from bytes and the bytes a
// recording writes, without files.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/movies.h"

namespace pano {
namespace {

std::string fixture(const char* name) {
  std::ifstream in(std::string(PANO_SOURCE_DIR) + "/tests/fixtures/movies/" + name,
                   std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every key of a movie, up to its end.
std::vector<int> keysOf(const std::string& bytes) {
  size_t at = 0;
  auto next = [&]() -> int {
    return at < bytes.size() ? static_cast<unsigned char>(bytes[at++]) : -1;
  };
  std::vector<int> keys;
  for (int k; (k = MOVIEKEY(next)) != -1;) keys.push_back(k);
  return keys;
}

std::string record(const std::vector<int>& keys, int& lineCount) {
  std::string out;
  for (int k : keys) out += MOVIEBYTES(static_cast<KeyCode>(k), lineCount);
  return out;
}

TEST(MovieFormat, HandMadeFileWithCommentsLineFeedsAndOpenComment) {
  EXPECT_EQ(keysOf(fixture("handmade.mov")), (std::vector<int>{'H', 'I', 0x0D, 0xD0, 'X'}));
}

TEST(MovieFormat, ReadingCases) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<int> keys;
  };
  const std::vector<Case> cases = {
      {"end mark stops", std::string("ab\x1A" "cd"), {'a', 'b'}},
      {"zero byte stops", std::string("ab\0cd", 5), {'a', 'b'}},
      {"line feeds skipped", "\n\na\nb\n", {'a', 'b'}},
      {"byte after a comment is a key, line feed too", "~c~\n~c~~", {0x0A, '~'}},
      {"empty comment escapes", "~~~~~\n", {'~', 0x0A}},
      {"end mark after a comment still ends", "a~c~\x1A" "b", {'a'}},
      {"comment ended by end mark", "a~never closed\x1A" "b~", {'a'}},
      {"recorded line break", "ab~\r\n~cd", {'a', 'b', 'c', 'd'}},
      {"CR outside a comment is Enter", "\r", {0x0D}},
      {"F8 F9 F10 pass as bytes", "\xC2\xC3\xC4", {0xC2, 0xC3, 0xC4}},
      {"empty file", "", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(keysOf(c.bytes), c.keys) << c.what;
}

TEST(MovieFormat, TwoHundredKeysMakeLinesOf78And77And45) {
  std::vector<int> keys;
  for (int i = 0; i < 200; ++i) keys.push_back('A' + i % 26);
  int lineCount = 0;
  std::string bytes = record(keys, lineCount) + "\x1A";
  EXPECT_EQ(bytes, fixture("keys200.mov"));
  EXPECT_EQ(lineCount, 46);  // 45 keys after the break that set it to 1
  EXPECT_EQ(keysOf(bytes), keys);
}

TEST(MovieFormat, EnterRestartsTheLineWithoutBreakingIt) {
  std::vector<int> keys(70, 'x');
  keys.push_back(0x0D);
  keys.insert(keys.end(), 77, 'y');
  int lineCount = 0;
  std::string bytes = record(keys, lineCount);
  EXPECT_EQ(bytes.find('~'), std::string::npos);  // 78 keys since the Enter: no break yet
  bytes += MOVIEBYTES('z', lineCount);
  EXPECT_EQ(bytes.substr(bytes.size() - 5), "~\r\n~z");
}

// Every key a keyboard can give plays back as typed, except Ctrl-Z, which the
// format cannot hold and which is left out.
TEST(MovieFormat, EveryStorableKeyRoundTrips) {
  std::vector<int> keys, stored;
  for (int k = 1; k <= 0xFF; ++k) {
    keys.push_back(k);
    if (k != 0x1A) stored.push_back(k);
  }
  for (int lead : {0, 77, 78}) {  // escapes at a line start, mid-line and after a break
    int lineCount = lead;
    std::string bytes = record(keys, lineCount);
    EXPECT_EQ(keysOf(bytes), stored) << "line count " << lead;
  }
  int lineCount = 5;
  EXPECT_EQ(MOVIEBYTES(0x1A, lineCount), "");
  EXPECT_EQ(lineCount, 5);
  EXPECT_EQ(MOVIEBYTES('~', lineCount), "~~~");
  EXPECT_EQ(MOVIEBYTES(0x0A, lineCount), "~~\n");
  lineCount = 78;
  EXPECT_EQ(MOVIEBYTES('~', lineCount), "~\r\n~~");
}

}  // namespace
}  // namespace pano
