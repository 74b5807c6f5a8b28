// The diffing writer: the exact bytes it sends for given changes of video
// memory (typing one character, colour changes, glyphs, cursor moves), and
// the code page 437 table it draws with.
#include <gtest/gtest.h>

#include <cstdio>
#include <algorithm>
#include <cctype>
#include <iterator>
#include <cstdlib>
#include <string>
#include <vector>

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
    char buf[32];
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

// A typed key sends the character and the changed digit of the indicator.
// The top line is an excursion between save and restore cursor, which also
// put the pen back; the position saved last time is where the next key is
// typed, so that key is written after the restore and needs no save.
TEST_F(WriterFixture, TypingOneCharacterSendsItAndTheChangedDigit) {
  editorScreen(256);
  const char* sent[] = {
      "a\x1b" "7\x1b[7m\x1b[;80H1\x1b" "8",  // saved at the cursor
      "\x1b[7m\x1b[;80H2\x1b" "8b",           // typed at the saved position
      "\x1b[7m\x1b[;80H3\x1b" "8bc",          // the one before rewritten: cheaper than a save
      "d\x1b" "7\x1b[7m\x1b[;80H4\x1b" "8",
  };
  for (int col = 0; col < 4; ++col) {
    put(1, col, std::string(1, static_cast<char>('a' + col)).c_str(), 0x07);
    indicator(1, col + 1);
    EXPECT_EQ(printable(flush(1, col + 1)), printable(sent[col])) << "key " << col + 1;
  }
}

// Where the column's tens digit changes, both digits are sent; the move to
// the indicator is the shortest there is (cup with the row left out).
TEST_F(WriterFixture, TypingAtATensDigitChangeSendsBothDigits) {
  editorScreen(256);
  std::vector<std::string> sent;
  size_t total = 0;
  for (int col = 0; col < 40; ++col) {
    put(1, col, "x", 0x07);
    indicator(1, col + 1);
    sent.push_back(flush(1, col + 1));
    total += sent.back().size();
  }
  EXPECT_EQ(printable(sent[9]), printable("x\x1b" "7\x1b[7m\x1b[;79H10\x1b" "8"));
  EXPECT_EQ(sent[9].size(), 17u);
  EXPECT_EQ(printable(sent[19]), printable("\x1b[7m\x1b[;79H20\x1b" "8x"));
  EXPECT_EQ(sent[19].size(), 15u);
  EXPECT_LE(total, 40u * 61 / 4) << "at most 15.25 bytes a key";
  // Enter: the row and the column of the indicator, then the next row's
  // start from the saved position.
  indicator(2, 0);
  EXPECT_EQ(printable(flush(2, 0)), printable("\x1b[7m\x1b[;77H1, \x1b" "8\n\r"));
}

TEST_F(WriterFixture, AbsoluteMovesAlongOneAxisWhereCheaper) {
  TerminalCaps caps;
  caps.colors = 256;
  caps.columnAddress = caps.rowAddress = true;
  w = ScreenWriter(caps);
  for (auto& c : mem) c = 'A' | 0x0700;
  out.clear();
  w.clearScreen(out);
  flush(10, 50);
  EXPECT_EQ(printable(flush(10, 4)), printable("\x1b[5G")) << "not \\e[46D";
  flush(22, 4);
  EXPECT_EQ(printable(flush(2, 4)), printable("\x1b[3d")) << "not \\e[20A";
  EXPECT_EQ(printable(flush(0, 4)), printable("\x1b[d")) << "the first row left out";
  EXPECT_EQ(printable(flush(20, 60)), printable("\x1b[21;61H"));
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

// A small ANSI terminal with pending wrap, enough for everything the writer
// sends: what it shows is compared with video memory cell by cell. Erasing
// fills with the pen's background where the terminal has bce, else with the
// default one; an erase under reverse video is not something the writer may
// rely on.
struct MiniTerminal {
  struct Cell {
    char32_t ch = U' ';
    ScreenWriter::Pen pen;
  };
  int cols, rows;
  std::vector<Cell> cells;
  bool xenl;
  int row = 0, col = 0;
  bool wrapPending = false;
  ScreenWriter::Pen pen, savedPen;
  int savedRow = 0, savedCol = 0;
  bool bce = true;

  MiniTerminal(int c, int r, bool x) : cols(c), rows(r), cells(static_cast<size_t>(c * r)), xenl(x) {}

  void erase(int from, int to) {
    EXPECT_FALSE(pen.reverse) << "erase under reverse video";
    ScreenWriter::Pen blank;
    if (bce) blank.bg = pen.bg;
    for (int i = from; i < to; ++i) cells[static_cast<size_t>(i)] = {U' ', blank};
  }

  void feed(const std::string& bytes) {
    for (size_t i = 0; i < bytes.size();) i = step(bytes, i);
  }
  size_t step(const std::string& b, size_t i) {
    unsigned char c = static_cast<unsigned char>(b[i]);
    if (c == 0x1b) return escape(b, i + 1);
    if (c == '\r') {
      col = 0;
      wrapPending = false;
    } else if (c == '\n') {
      row = std::min(row + 1, rows - 1);
      wrapPending = false;
    } else if (c == '\b') {
      col = std::max(col - 1, 0);
      wrapPending = false;
    } else if (c == '\a') {
    } else {
      size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
      char32_t cp = n == 1 ? c : c & (0x7F >> n);
      for (size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(b[i + k]) & 0x3F);
      print(cp);
      return i + n;
    }
    return i + 1;
  }
  void print(char32_t cp) {
    if (wrapPending) {
      col = 0;
      row = std::min(row + 1, rows - 1);
      wrapPending = false;
    }
    cells[static_cast<size_t>(row * cols + col)] = {cp, pen};
    if (col < cols - 1) {
      ++col;
    } else if (xenl) {
      wrapPending = true;
    } else {  // wraps at once
      col = 0;
      row = std::min(row + 1, rows - 1);
    }
  }
  size_t escape(const std::string& b, size_t i) {
    if (b[i] == '7') {
      savedRow = row, savedCol = col, savedPen = pen;
      return i + 1;
    }
    if (b[i] == '8') {
      row = savedRow, col = savedCol, pen = savedPen, wrapPending = false;
      return i + 1;
    }
    EXPECT_EQ(b[i], '[') << "unexpected escape";
    std::vector<int> ps(1, -1);
    size_t j = i + 1;
    for (; j < b.size() && (isdigit(b[j]) || b[j] == ';'); ++j) {
      if (b[j] == ';') ps.push_back(-1);
      else ps.back() = std::max(ps.back(), 0) * 10 + (b[j] - '0');
    }
    csi(b[j], ps);
    return j + 1;
  }
  static int arg(const std::vector<int>& ps, size_t k, int dflt) { return k < ps.size() && ps[k] > 0 ? ps[k] : dflt; }
  void csi(char final, const std::vector<int>& ps) {
    wrapPending = false;
    switch (final) {
      case 'A': row = std::max(0, row - arg(ps, 0, 1)); break;
      case 'B': row = std::min(rows - 1, row + arg(ps, 0, 1)); break;
      case 'C': col = std::min(cols - 1, col + arg(ps, 0, 1)); break;
      case 'D': col = std::max(0, col - arg(ps, 0, 1)); break;
      case 'H': row = arg(ps, 0, 1) - 1, col = arg(ps, 1, 1) - 1; break;
      case 'G': col = std::min(cols, arg(ps, 0, 1)) - 1; break;
      case 'd': row = std::min(rows, arg(ps, 0, 1)) - 1; break;
      case 'J': erase(arg(ps, 0, 0) == 2 ? 0 : row * cols + col, rows * cols); break;
      case 'K': erase(row * cols + col, (row + 1) * cols); break;
      case 'X': erase(row * cols + col, row * cols + std::min(cols, col + arg(ps, 0, 1))); break;
      case 'm': sgr(ps); break;
      default: ADD_FAILURE() << "unexpected CSI " << final;
    }
  }
  void sgr(const std::vector<int>& ps) {
    for (size_t k = 0; k < ps.size(); ++k) {
      int p = std::max(ps[k], 0);
      if (p == 0) pen = {};
      else if (p == 1) pen.bold = true;
      else if (p == 22) pen.bold = false;
      else if (p == 5) pen.blink = true;
      else if (p == 25) pen.blink = false;
      else if (p == 7) pen.reverse = true;
      else if (p == 27) pen.reverse = false;
      else if (p >= 30 && p <= 37) pen.fg = p - 30;
      else if (p >= 90 && p <= 97) pen.fg = p - 90 + 8;
      else if (p == 39) pen.fg = ScreenWriter::DEFAULT;
      else if (p >= 40 && p <= 47) pen.bg = p - 40;
      else if (p == 49) pen.bg = ScreenWriter::DEFAULT;
      else if ((p == 38 || p == 48) && k + 2 < ps.size() && ps[k + 1] == 5) {
        (p == 38 ? pen.fg : pen.bg) = ps[k + 2] == 130 ? ScreenWriter::BROWN : ps[k + 2];
        k += 2;
      } else ADD_FAILURE() << "unexpected SGR " << p;
    }
  }
};

int pcColour(int ansi, int dflt) {
  if (ansi == ScreenWriter::DEFAULT) return dflt;
  if (ansi == ScreenWriter::BROWN) return 6;
  int a = ansi & 7;
  return ((a & 1) << 2) | (a & 2) | ((a & 4) >> 2) | (ansi & 8);
}

// The PC attribute a cell of the mini terminal shows.
int shownAttr(const ScreenWriter::Pen& p, int colors) {
  if (colors < 8) return (p.bold ? 0x08 : 0) | (p.reverse ? 0x70 : 0x07) | (p.blink ? 0x80 : 0);
  int fg = pcColour(p.fg, 7), bg = pcColour(p.bg, 0);
  if (p.reverse) std::swap(fg, bg);
  if (p.bold) fg |= 8;
  return fg | (bg & 7) << 4 | (p.blink ? 0x80 : 0);
}

int expectedAttr(int attr, int colors) {
  if (colors >= 8) return attr;
  return (attr & 0x88) | ((attr & 0x70) ? 0x70 : 0x07);
}

TEST(ScreenWriterModel, RandomChangesShowExactlyOnATerminal) {
  const unsigned char chars[] = {' ', 0x00, 0xFF, 'a', 'Z', '7', 0x01, 0x7F, 0xC9, 0xCD, 0xB3, 0xDB, 0x82};
  const int attrs[] = {0x07, 0x70, 0x0F, 0x1F, 0x3F, 0x06, 0x60, 0x0E, 0x87, 0x09, 0x4C, 0x17, 0x00};
  for (int colors : {256, 16, 8, 2}) {
    for (int width : {80, 100, -80}) {  // -80: no pending wrap
      bool xenl = width > 0;
      width = std::abs(width);
      TerminalCaps caps;
      caps.colors = colors;
      caps.cols = width;
      caps.rows = 30;
      caps.wrapPending = xenl;
      // Absolute moves along one axis on some of the terminals only.
      caps.columnAddress = colors != 16;
      caps.rowAddress = colors == 256 || colors == 16;
      ScreenWriter w(caps);
      MiniTerminal term(width, 30, xenl);
      uint16_t mem[SCREEN_CELLS];
      for (auto& c : mem) c = 0x0720;
      std::string out;
      w.clearScreen(out);
      unsigned seed = 12345u + static_cast<unsigned>(colors + width);
      auto rnd = [&](unsigned n) { return (seed = seed * 1103515245u + 12345u) / 65536u % n; };
      for (int round = 0; round < 300; ++round) {
        int changes = rnd(4) == 0 ? 400 : static_cast<int>(rnd(6));
        for (int k = 0; k < changes; ++k) {
          int i = rnd(5) == 0 ? static_cast<int>(rnd(SCREEN_COLS)) : static_cast<int>(rnd(SCREEN_CELLS));
          mem[i] = static_cast<uint16_t>(chars[rnd(sizeof chars)] | attrs[rnd(sizeof attrs / sizeof attrs[0])] << 8);
        }
        int crow = static_cast<int>(rnd(SCREEN_ROWS)), ccol = static_cast<int>(rnd(SCREEN_COLS));
        w.update(mem, crow, ccol, out);
        term.feed(out);
        out.clear();
        ASSERT_EQ(term.row * 1000 + term.col, crow * 1000 + ccol) << colors << " colours, round " << round;
        for (int i = 0; i < SCREEN_CELLS; ++i) {
          const auto& cell = term.cells[static_cast<size_t>(i / SCREEN_COLS * width + i % SCREEN_COLS)];
          unsigned char ch = mem[i] & 0xFF;
          int want = expectedAttr(mem[i] >> 8, colors), got = shownAttr(cell.pen, colors);
          bool blank = ch == 0x00 || ch == 0x20 || ch == 0xFF;
          if (blank) {
            ASSERT_EQ(cell.ch == U' ' || cell.ch == U'\u00a0', true) << "cell " << i << " round " << round;
            ASSERT_EQ(got & 0x70, want & 0x70) << colors << " colours, cell " << i << " round " << round;
          } else {
            ASSERT_EQ(cell.ch, CP437TOUNICODE(ch)) << "cell " << i << " round " << round;
            ASSERT_EQ(got, want) << colors << " colours, width " << width << ", cell " << i << " round " << round;
          }
        }
      }
    }
  }
}

// Erase commands for runs of blanks: a screen of random rectangles, rows and
// fills of blanks in random colours, drawn over and over, must show exactly
// what video memory holds, on terminals with and without the commands and
// bce, of our size and larger (whose area beyond 80x25 stays untouched).
TEST(ScreenWriterModel, ErasedBlanksShowExactlyOnATerminal) {
  const unsigned char chars[] = {' ', ' ', 0x00, 0xFF, 'a', 'Z', 0xC9, 0xCD};
  const int attrs[] = {0x07, 0x70, 0x1F, 0x3F, 0x60, 0x17, 0x00, 0x4C};
  struct Term {
    int colors, width, height;
    bool erase, bce;
  };
  const Term terms[] = {{256, 80, 25, true, true}, {256, 80, 25, true, false}, {16, 100, 30, true, true},
                        {8, 80, 25, true, true},   {2, 80, 25, true, false},   {256, 80, 25, false, false},
                        {2, 90, 25, true, true}};
  for (const Term& tm : terms) {
    TerminalCaps caps;
    caps.colors = tm.colors;
    caps.cols = tm.width;
    caps.rows = tm.height;
    caps.eraseDown = caps.eraseLine = caps.eraseChars = tm.erase;
    caps.bce = tm.bce;
    caps.columnAddress = caps.rowAddress = tm.erase;
    ScreenWriter w(caps);
    MiniTerminal term(tm.width, tm.height, true);
    term.bce = tm.bce;
    uint16_t mem[SCREEN_CELLS] = {};
    std::string out;
    w.clearScreen(out);
    unsigned seed = 777u + static_cast<unsigned>(tm.colors * 3 + tm.width + tm.bce);
    auto rnd = [&](unsigned n) { return (seed = seed * 1103515245u + 12345u) / 65536u % n; };
    auto cellOf = [&] { return static_cast<uint16_t>(chars[rnd(sizeof chars)] | attrs[rnd(std::size(attrs))] << 8); };
    for (int round = 0; round < 400; ++round) {
      int kind = static_cast<int>(rnd(5));
      uint16_t fill = static_cast<uint16_t>((rnd(2) ? ' ' : 0) | attrs[rnd(std::size(attrs))] << 8);
      if (kind == 0) {  // the whole screen, or from a point to its end
        for (int i = static_cast<int>(rnd(3) ? 0 : rnd(SCREEN_CELLS)); i < SCREEN_CELLS; ++i) mem[i] = fill;
      } else if (kind == 1) {  // a box of blanks, as a closing menu leaves
        int r0 = static_cast<int>(rnd(SCREEN_ROWS)), c0 = static_cast<int>(rnd(SCREEN_COLS));
        int r1 = r0 + static_cast<int>(rnd(SCREEN_ROWS - r0)), c1 = c0 + static_cast<int>(rnd(SCREEN_COLS - c0));
        for (int r = r0; r <= r1; ++r)
          for (int c = c0; c <= c1; ++c) mem[r * SCREEN_COLS + c] = fill;
      } else if (kind == 2) {  // a line's tail
        int r = static_cast<int>(rnd(SCREEN_ROWS));
        for (int c = static_cast<int>(rnd(SCREEN_COLS)); c < SCREEN_COLS; ++c) mem[r * SCREEN_COLS + c] = fill;
      } else {  // scattered cells
        for (int k = static_cast<int>(rnd(40)); k > 0; --k) mem[rnd(SCREEN_CELLS)] = cellOf();
      }
      int crow = static_cast<int>(rnd(SCREEN_ROWS)), ccol = static_cast<int>(rnd(SCREEN_COLS));
      w.update(mem, crow, ccol, out);
      term.feed(out);
      out.clear();
      ASSERT_EQ(term.row * 1000 + term.col, crow * 1000 + ccol) << tm.colors << " colours, round " << round;
      for (int i = 0; i < tm.width * tm.height; ++i) {
        int r = i / tm.width, c = i % tm.width;
        const auto& cell = term.cells[static_cast<size_t>(i)];
        std::string where = std::to_string(tm.colors) + " colours, " + std::to_string(tm.width) + " wide, erase " +
                            std::to_string(tm.erase) + ", bce " + std::to_string(tm.bce) + ", round " +
                            std::to_string(round) + ", row " + std::to_string(r) + " col " + std::to_string(c);
        if (r >= SCREEN_ROWS || c >= SCREEN_COLS) {
          ASSERT_TRUE(cell.ch == U' ' && cell.pen == ScreenWriter::Pen{}) << "outside the screen: " << where;
          continue;
        }
        uint16_t want = mem[r * SCREEN_COLS + c];
        unsigned char ch = want & 0xFF;
        int wantAttr = expectedAttr(want >> 8, tm.colors), got = shownAttr(cell.pen, tm.colors);
        if (ch == 0x00 || ch == 0x20 || ch == 0xFF) {
          ASSERT_TRUE(cell.ch == U' ' || cell.ch == U'\u00a0') << where;
          ASSERT_EQ(got & 0x70, wantAttr & 0x70) << where;
          // Every PC background is a colour of its own, never the terminal's default.
          int shownBg = cell.pen.reverse ? cell.pen.fg : cell.pen.bg;
          if (tm.colors >= 8) {
            ASSERT_NE(shownBg, ScreenWriter::DEFAULT) << where;
          }
        } else {
          ASSERT_EQ(cell.ch, CP437TOUNICODE(ch)) << where;
          ASSERT_EQ(got, wantAttr) << where;
        }
      }
    }
  }
}

TEST_F(WriterFixture, ErasingMakesAFreshScreenAndAClosedMenuCheap) {
  TerminalCaps caps;
  caps.colors = 256;
  caps.eraseDown = caps.eraseLine = caps.eraseChars = caps.bce = true;
  w = ScreenWriter(caps);
  for (auto& c : mem) c = 0x0720;
  out.clear();
  w.clearScreen(out);
  put(0, 0, " F1:Help", 0x09);
  EXPECT_EQ(printable(flush(1, 0)), printable("\x1b[40m \x1b[94mF1:Help\x1b[J\n\r")) << "the blanks erased, not sent";
  for (int r = 5; r < 15; ++r) put(r, 20, "################################", 0x1F);
  flush(1, 0);
  for (int r = 5; r < 15; ++r) put(r, 20, "                                ", 0x07);
  std::string closing = flush(1, 0);
  EXPECT_EQ(closing.find("  "), std::string::npos) << "no runs of blanks sent: " << printable(closing);
  EXPECT_LE(closing.size(), 10u * 12) << printable(closing);
  EXPECT_EQ(flush(1, 0), "") << "and nothing sent twice";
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
