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

// A character typed as text whose code is also a command's (û is Alt-U's
// 0x96) goes behind the mark "~C~"; it plays back marked (KEY_TEXT).
constexpr int TYPED = KEY_TEXT;

std::vector<int> keysTypedOf(const std::string& bytes) {
  size_t at = 0;
  auto next = [&]() -> int {
    return at < bytes.size() ? static_cast<unsigned char>(bytes[at++]) : -1;
  };
  std::vector<int> keys;
  for (int k; (k = MOVIEKEY(next)) != -1;) keys.push_back(k);
  return keys;
}

std::string recordTyped(const std::vector<int>& keys, int& lineCount) {
  std::string out;
  for (int k : keys) out += MOVIEBYTES(static_cast<KeyCode>(k), lineCount);
  return out;
}

TEST(MovieFormat, TypedLettersAreMarked) {
  int lineCount = 5;
  EXPECT_EQ(recordTyped({0x96 | TYPED, 0x93 | TYPED, 0x94 | TYPED, 0x96, 0x93, 0x94}, lineCount),
            "~C~\x96~C~\x93~C~\x94\x96\x93\x94");
  EXPECT_EQ(lineCount, 11);
  // Other keys are recorded as ever, typed or not: the mark is only where
  // the code is also a key's (á is Alt-D's, é no key's).
  EXPECT_EQ(recordTyped({0x82 | TYPED, 0xA0 | TYPED, '~' | TYPED, 'u' | TYPED}, lineCount),
            "\x82~C~\xA0~~~u");

  struct Case {
    const char* what;
    std::string bytes;
    std::vector<int> keys;
  };
  const std::vector<Case> cases = {
      {"the mark types the key after it", "~C~\x96\x96", {0x96 | TYPED, 0x96}},
      {"printable ASCII after the mark is itself", "~C~a", {'a'}},
      {"only that comment", "~c~\x96~CC~\x96~ C~\x96~~\x96~\r\n~\x96",
       {0x96, 0x96, 0x96, 0x96, 0x96}},
      {"the mark at the end is no key", "a~C~", {'a'}},
      {"behind the mark Ctrl-Z is the arrow typed", "a~C~\x1A" "b", {'a', 0x1A | TYPED, 'b'}},
      {"but the end of the file is the end", "a~C~", {'a'}},
  };
  for (const Case& c : cases) EXPECT_EQ(keysTypedOf(c.bytes), c.keys) << c.what;
  // The mark is a comment: players that do not know it read the key.
  EXPECT_EQ(keysOf("~C~\x96~C~\x93"), (std::vector<int>{0x96 | TYPED, 0x93 | TYPED}));
}

// Every character typed as text whose code a key also has replays typed:
// the glyphs of Esc, Enter, Tab, Backspace, line feed and Ctrl-Z, box
// characters that are F-keys and cursor keys.
TEST(MovieFormat, TypedCommandCodesAreMarked) {
  const std::vector<int> keys = {0x1B | TYPED, 0x0D | TYPED, 0x09 | TYPED, 0x08 | TYPED,
                                 0x0A | TYPED, 0x1A | TYPED, 0xBB | TYPED, 0xCD | TYPED,
                                 0xC9 | TYPED, 0x7F | TYPED, 0x01 | TYPED};
  int lineCount = 0;
  const std::string bytes = recordTyped(keys, lineCount);
  EXPECT_EQ(bytes, "~C~\x1B~C~\r~C~\t~C~\b~C~\n~C~\x1A~C~\xBB~C~\xCD~C~\xC9~C~\x7F~C~\x01");
  EXPECT_EQ(keysTypedOf(bytes), keys);
  // The keys themselves are recorded as ever.
  EXPECT_EQ(recordTyped({KEY_ESC, KEY_F1, KEY_RIGHT, 0x01}, lineCount), "\x1B\xBB\xCD\x01");
}

// A paste is "~P", its length, "~" and its bytes, whatever they are; a
// player that does not know the comment types the bytes.
TEST(MovieFormat, PastesKeepTheirBytes) {
  const std::string text = "ab\r\n~\x1A\n\xe2\x95\x90";
  int lineCount = 3;
  const std::string bytes = MOVIEBYTES(KEY_PASTE, lineCount, text) + "x";
  EXPECT_EQ(bytes, "~P10~" + text + "x");
  EXPECT_EQ(lineCount, 4);
  size_t at = 0;
  auto next = [&]() -> int { return at < bytes.size() ? static_cast<unsigned char>(bytes[at++]) : -1; };
  std::string paste;
  EXPECT_EQ(MOVIEKEY(next, &paste), KEY_PASTE);
  EXPECT_EQ(paste, text);
  EXPECT_EQ(MOVIEKEY(next, &paste), 'x');
  const std::pair<const char*, std::vector<int>> others[] = {
      {"~P~ab", {'a', 'b'}},          // no length: a comment
      {"~P2x~ab", {'a', 'b'}},        // not a number
      {"~P5~ab", {KEY_PASTE}},        // cut by the end of the file
      {"~P99999999999~ab", {'a', 'b'}},  // past any paste
  };
  for (const auto& [movie, keys] : others) EXPECT_EQ(keysTypedOf(movie), keys) << movie;
  // A due line break waits for the key after the paste.
  lineCount = MOVIE_LINE_KEYS;
  EXPECT_EQ(MOVIEBYTES(KEY_PASTE, lineCount, "q") + MOVIEBYTES('b', lineCount), "~P1~q~\r\n~b");
}

// A line break is a comment before a key, and so is the mark: a break that
// falls due at a marked key waits for the next key without a mark.
TEST(MovieFormat, TypedLettersAndLineBreaks) {
  struct Case {
    const char* what;
    std::vector<int> tail;  // after 78 keys 'a'
    std::string bytes;      // what the tail records as
    int lineCount;
  };
  const std::vector<Case> cases = {
      {"a marked key takes no break", {0x96 | TYPED}, "~C~\x96", 79},
      {"the next key takes it", {0x96 | TYPED, 'b'}, "~C~\x96~\r\n~b", 2},
      {"after a run of marked keys", {0x94 | TYPED, 0x93 | TYPED, 0x96, 'b'},
       "~C~\x94~C~\x93~\r\n~\x96" "b", 3},
      {"an escaped key after a marked key", {0x96 | TYPED, '~'}, "~C~\x96~\r\n~~", 2},
      {"a marked key after the break", {'b', 0x96 | TYPED}, "~\r\n~b~C~\x96", 3},
      {"Enter restarts the line", {0x96 | TYPED, KEY_ENTER, 0x96 | TYPED}, "~C~\x96\r~C~\x96", 2},
  };
  for (const Case& c : cases) {
    std::vector<int> keys(78, 'a');
    keys.insert(keys.end(), c.tail.begin(), c.tail.end());
    int lineCount = 0;
    const std::string bytes = recordTyped(keys, lineCount);
    EXPECT_EQ(bytes, std::string(78, 'a') + c.bytes) << c.what;
    EXPECT_EQ(lineCount, c.lineCount) << c.what;
    EXPECT_EQ(keysTypedOf(bytes), keys) << c.what;
  }
  // Whatever the point of the line, every key plays back with its mark.
  std::vector<int> keys;
  for (int i = 0; i < 400; ++i) keys.push_back(i % 5 ? 0x96 | TYPED : 'a' + i % 26);
  for (int lead = 70; lead <= 80; ++lead) {
    int lineCount = lead;
    EXPECT_EQ(keysTypedOf(recordTyped(keys, lineCount)), keys) << "line count " << lead;
  }
}

}  // namespace
}  // namespace pano
