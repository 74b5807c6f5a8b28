// The diffing writer: the exact bytes it sends for given changes of video
// memory (typing one character, colour changes, glyphs, cursor moves), and
// the code page 437 table it draws with.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/cp437.h"
#include "platform/screenwriter.h"

namespace pano {
namespace {

std::string printable(const std::string& s) {
  std::string r;
  for (unsigned char c : s) {
    if (c == 0x1b) {
      r += "\\e";
    } else if (c < 0x20) {
      char b[8];
      std::snprintf(b, sizeof b, "\\x%02x", c);
      r += b;
    } else {
      r += static_cast<char>(c);
    }
  }
  return r;
}

struct WriterFixture : ::testing::Test {
  uint16_t mem[SCREEN_CELLS];
  ScreenWriter w;
  std::string out;

  void start(int colors, uint16_t fill = 0x0720) {
    TerminalCaps caps;
    caps.colors = colors;
    w = ScreenWriter(caps);
    for (auto& c : mem) c = fill;
    w.clearScreen(out);
  }
  void put(int row, int col, const char* text, int attr) {
    for (int i = 0; text[i]; ++i) mem[row * SCREEN_COLS + col + i] = static_cast<unsigned char>(text[i]) | attr << 8;
  }
  // The position indicator as the top line shows it, for 0-based row/col.
  void indicator(int row, int col) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "@%2d,%2d", row - 1, col);
    put(0, 74, buf, 0x70);
  }
  std::string flush(int row, int col) {
    out.clear();
    w.update(mem, row, col, out);
    return out;
  }
  // The editor's resting screen: key guide, indicator, blank painted area.
  void editorScreen(int colors) {
    start(colors);
    put(0, 0, " F1:Help  F2:MAIN  F3:Edit  F4:Field  F5:Box  F6:Draw  F7:Setup  ESC:Exit ", 0x09);
    indicator(1, 0);
    flush(1, 0);
  }
};

TEST_F(WriterFixture, TypingOneCharacterSendsItAndTheChangedDigit) {
  editorScreen(256);
  put(1, 0, "a", 0x07);
  indicator(1, 1);
  EXPECT_EQ(printable(flush(1, 1)), printable("a\x1b" "7\x1b[7m\x1b[;80H1\x1b" "8"));
  put(1, 1, "b", 0x07);
  indicator(1, 2);
  EXPECT_EQ(printable(flush(1, 2)), printable("b\x1b" "7\x1b[7m\x1b[;80H2\x1b" "8"));
}

TEST_F(WriterFixture, TypingAtHumanPaceStaysWithinBudgetEverywhere) {
  for (int colors : {256, 8}) {
    editorScreen(colors);
    size_t total = 0, keys = 0, worst = 0;
    for (int row = 1; row < SCREEN_ROWS; row += 5) {
      flush(row, 0);
      for (int col = 0; col < SCREEN_COLS - 1; ++col) {
        put(row, col, "x", 0x07);
        indicator(row, col + 1);
        size_t n = flush(row, col + 1).size();
        total += n;
        worst = std::max(worst, n);
        ++keys;
      }
    }
    EXPECT_LE(total / keys, 25u) << colors << " colours";
    EXPECT_LE(worst, 25u) << colors << " colours";
  }
}

TEST_F(WriterFixture, NothingChangedSendsNothing) {
  editorScreen(256);
  EXPECT_EQ(flush(1, 0), "");
  // A blank that changes only its foreground looks the same.
  mem[SCREEN_COLS * 5] = 0x0F20;
  EXPECT_EQ(flush(1, 0), "");
  EXPECT_EQ(flush(3, 4), "\x1b[4;5H");
}

TEST_F(WriterFixture, ColourChangesAreMinimal) {
  struct Case {
    int colors;
    int attr;
    const char* sgr;
  };
  const Case cases[] = {
      {256, 0x70, "\x1b[7m"},         // reverse video, not two colours
      {256, 0x06, "\x1b[38;5;130m"},  // CGA brown
      {256, 0x67, "\x1b[48;5;130m"},
      {256, 0x60, "\x1b[7;38;5;130m"},  // black on brown: swapped is cheaper
      {256, 0x0E, "\x1b[93m"},        // bright brown is yellow
      {256, 0x1F, "\x1b[97;44m"},     // PC blue is ANSI 4
      {256, 0x4C, "\x1b[91;41m"},     // PC red is ANSI 1
      {256, 0x87, "\x1b[5m"},
      {16, 0x06, "\x1b[33m"},         // no brown: the nearest, dark yellow
      {16, 0x0F, "\x1b[97m"},
      {8, 0x0F, "\x1b[1m"},           // bright needs bold
      {8, 0x3B, "\x1b[1;36;46m"},
      {2, 0x70, "\x1b[7m"},           // monochrome: background as reverse
      {2, 0x0F, "\x1b[1m"},
  };
  for (const auto& c : cases) {
    start(c.colors, 'A' | 0x0700);
    flush(5, 5);
    mem[5 * SCREEN_COLS + 5] = static_cast<uint16_t>('X' | c.attr << 8);
    EXPECT_EQ(printable(flush(5, 6)), printable(std::string(c.sgr) + "X"))
        << c.colors << " colours, attribute " << std::hex << c.attr;
  }
}

TEST_F(WriterFixture, FullPaintWritesRowsWithoutAddressing) {
  start(256);
  put(0, 0, "title", 0x07);
  std::string s = flush(0, 0);
  EXPECT_EQ(s.find("\x1b[2;"), std::string::npos) << "rows follow by CR LF";
  EXPECT_EQ(printable(s.substr(0, 13)), printable("\x1b[37;40mtitle"));
  EXPECT_EQ(s.size(), 13u + 75 + 24 * (2 + 80) + 3) << "the blanks need no colour change; home at the end";
}

TEST_F(WriterFixture, CursorMovesAreCheap) {
  start(256, 'A' | 0x0700);
  flush(0, 0);
  put(3, 10, "X", 0x07);
  put(3, 12, "Y", 0x07);
  put(20, 40, "Z", 0x07);
  // A short gap rewritten rather than skipped, cup for a long way, and back
  // to the cursor.
  EXPECT_EQ(printable(flush(3, 13)), printable("\x1b[4;11HXAY\x1b[21;41HZ\x1b[4;14H"));
  put(4, 0, "Q", 0x07);
  EXPECT_EQ(printable(flush(4, 1)), printable("\n\rQ")) << "next row by LF CR";
}

TEST_F(WriterFixture, GlyphsAreCodePage437) {
  start(256);
  flush(0, 0);
  const char cells[] = {'\xc9', '\xcd', '\xbb', '\x01', '\x7f', '\xb0', '\xe1', 0};
  put(2, 0, cells, 0x07);
  mem[2 * SCREEN_COLS + 7] = 0x1700;  // an empty cell is a blank
  std::string s = flush(2, 8);
  EXPECT_NE(s.find("╔═╗☺⌂░ß\x1b[44m "), std::string::npos) << printable(s);
}

TEST(Cp437, TableRoundTrips) {
  for (int c = 1; c < 256; ++c) EXPECT_EQ(UNICODETOCP437(CP437TOUNICODE(c)), c) << c;
  EXPECT_EQ(CP437TOUNICODE(0x00), U' ');
  EXPECT_EQ(UNICODETOCP437(U' '), 0x20);
  EXPECT_EQ(CP437TOUNICODE(0xC5), U'┼');
  EXPECT_EQ(CP437TOUNICODE(0xFE), U'■');
  EXPECT_EQ(UNICODETOCP437(U'€'), -1);
}

}  // namespace
}  // namespace pano
