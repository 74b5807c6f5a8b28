// The diffing writer. Every terminal accepted at start is an ANSI one (it
// has cursor addressing of the ECMA-48 form), so cursor moves and colours
// are written as ANSI sequences; what differs between terminals (colour
// count, wrap behaviour) comes in TerminalCaps.
#include "platform/screenwriter.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/cp437.h"

namespace pano {

namespace {

using Pen = ScreenWriter::Pen;
constexpr uint32_t UNKNOWN_CELL = 0xFFFFFFFFu;
constexpr uint32_t CLEARED_CELL = 0xFFFFFFFEu;  // blank in the terminal's own colours
constexpr int MAX_GAP_FILL = 4;  // unchanged cells worth rewriting instead of a move
// Blanks worth an erase command instead of writing them: to the end of a
// line, and within one (ECH leaves the cursor, so a move follows it).
constexpr int MIN_ERASE_LINE = 4;
constexpr int MIN_ERASE_CHARS = 9;

// The UTF-8 glyph of each code page 437 byte.
struct GlyphTable {
  std::array<std::string, 256> utf8;
  GlyphTable() {
    for (int i = 0; i < 256; ++i) APPENDUTF8(utf8[i], CP437TOUNICODE(static_cast<unsigned char>(i)));
  }
};
const GlyphTable glyphs;

// PC colour order (blue 1, red 4) to ANSI order (red 1, blue 4).
int ansiColour(int pc) { return ((pc & 1) << 2) | (pc & 2) | ((pc & 4) >> 2); }

bool isBlank(unsigned char c) { return c == 0x00 || c == 0x20 || c == 0xFF; }

// Cells compared at once against what the last update saw, as four words.
constexpr int STRETCH = 16;
bool sameStretch(const uint16_t* a, const uint16_t* b) {
  uint64_t x[4], y[4];
  std::memcpy(x, a, sizeof x);
  std::memcpy(y, b, sizeof y);
  return ((x[0] ^ y[0]) | (x[1] ^ y[1]) | (x[2] ^ y[2]) | (x[3] ^ y[3])) == 0;
}
static_assert(sizeof(uint64_t[4]) == STRETCH * sizeof(uint16_t), "a stretch is four words");

// What the cell looks like: a blank shows only its background, so blanks
// that differ in foreground or blink look the same and need no resend.
uint32_t visual(uint16_t cell) {
  unsigned char c = cell & 0xFF;
  return isBlank(c) ? 0x20u | (cell & 0x7000u) : cell;
}

void appendNumber(std::string& out, int n) {
  if (n >= 10) appendNumber(out, n / 10);
  out += static_cast<char>('0' + n % 10);
}

void colourParam(std::string& p, int colour, bool background) {
  if (colour == ScreenWriter::DEFAULT) {
    p += background ? "49" : "39";
  } else if (colour == ScreenWriter::BROWN) {
    p += background ? "48;5;130" : "38;5;130";
  } else if (colour >= 8) {
    p += background ? "10" : "9";
    p += static_cast<char>('0' + colour - 8);
  } else {
    p += background ? '4' : '3';
    p += static_cast<char>('0' + colour);
  }
}

void addParam(std::string& p, const char* text) {
  if (!p.empty()) p += ';';
  p += text;
}

void addColour(std::string& p, int colour, bool background) {
  if (!p.empty()) p += ';';
  colourParam(p, colour, background);
}

std::string resetParams(const Pen& to) {
  std::string p = "0";
  if (to.bold) addParam(p, "1");
  if (to.blink) addParam(p, "5");
  if (to.reverse) addParam(p, "7");
  if (to.fg != ScreenWriter::DEFAULT) addColour(p, to.fg, false);
  if (to.bg != ScreenWriter::DEFAULT) addColour(p, to.bg, true);
  return p;
}

std::string changeParams(const Pen& from, const Pen& to) {
  std::string p;
  if (from.bold != to.bold) addParam(p, to.bold ? "1" : "22");
  if (from.blink != to.blink) addParam(p, to.blink ? "5" : "25");
  if (from.reverse != to.reverse) addParam(p, to.reverse ? "7" : "27");
  if (from.fg != to.fg) addColour(p, to.fg, false);
  if (from.bg != to.bg) addColour(p, to.bg, true);
  return p;
}

std::string repeatMove(int n, char final) {
  std::string s = "\x1b[";
  if (n > 1) appendNumber(s, n);
  s += final;
  return s;
}

std::string vertical(int from, int to) {
  if (to > from) return to - from <= 3 ? std::string(to - from, '\n') : repeatMove(to - from, 'B');
  if (to < from) return repeatMove(from - to, 'A');
  return {};
}

std::string horizontal(int from, int to) {
  if (to > from) return repeatMove(to - from, 'C');
  if (to == 0 && from > 0) return "\r";
  if (to < from) return from - to <= 3 ? std::string(from - to, '\b') : repeatMove(from - to, 'D');
  return {};
}

// An empty parameter is row 1 (ECMA-48 defaults), one byte less on the top line.
std::string cup(int row, int col) {
  std::string s = "\x1b[";
  if (row) appendNumber(s, row + 1);
  if (col) {
    s += ';';
    appendNumber(s, col + 1);
  }
  s += 'H';
  return s;
}

// One axis absolute, the parameter omitted for the first row or column.
size_t axisMoveSize(int n) { return n == 0 ? 3 : n < 9 ? 4 : n < 99 ? 5 : 6; }

std::string axisMove(int n, char final) {
  std::string s = "\x1b[";
  if (n) appendNumber(s, n + 1);
  s += final;
  return s;
}

}  // namespace

std::string SGRCHANGE(const Pen& from, bool fromKnown, const Pen& to) {
  if (fromKnown && from == to) return {};
  std::string reset = resetParams(to);
  std::string p = reset;
  if (fromKnown) {
    std::string change = changeParams(from, to);
    if (change.size() < reset.size()) p = change;
  }
  if (p == "0") p.clear();
  return "\x1b[" + p + "m";
}

ScreenWriter::ScreenWriter(TerminalCaps caps) : tc(caps) { invalidate(); }

void ScreenWriter::setSize(int cols, int rows) {
  tc.cols = cols;
  tc.rows = rows;
  st.slotKnown = false;  // a smaller terminal may have moved the saved position
  seenValid = false;     // which cell is the terminal's last has changed
}

void ScreenWriter::invalidate() {
  std::fill(std::begin(shadow), std::end(shadow), UNKNOWN_CELL);
  seenValid = false;
  st = State{};
}

// The terminal is blank in its own colours afterwards: what looks like that
// is not sent again.
void ScreenWriter::clearScreen(std::string& out) {
  out += "\x1b[m\x1b[H\x1b[2J";
  std::fill(std::begin(shadow), std::end(shadow), CLEARED_CELL);
  seenValid = false;
  st = State{};
  st.penKnown = true;
  st.crow = st.ccol = 0;
}

// The pen that shows a PC attribute as it is. On fewer than 16 colours a
// bright foreground is bold; a monochrome terminal shows any background as
// reverse video.
Pen ScreenWriter::penFor(uint16_t cell) const {
  int a = cell >> 8;
  int fg = a & 7, bg = (a >> 4) & 7;
  bool bright = a & 8;
  Pen p;
  p.blink = a & 0x80;
  if (tc.colors < 8) {
    p.bold = bright;
    p.reverse = bg != 0;
    return p;
  }
  p.bold = bright && tc.colors < 16;
  p.fg = bright && tc.colors >= 16 ? ansiColour(fg) + 8 : ansiColour(fg);
  p.bg = ansiColour(bg);
  if (tc.colors >= 256) {
    if (fg == 6 && !bright) p.fg = BROWN;
    if (bg == 6) p.bg = BROWN;
  }
  return p;
}

// Picks the cheapest pen that shows the cell right: its own colours, the
// same colours swapped under reverse video (0x70 after 0x07 is one "7"),
// and for a blank, anything with the right background. Cells in the colours
// of the one at the cursor, where the next key is typed, keep reverse video
// off: a pen left reversed there makes every later key undo it ("27", one
// byte more than "7") on its way to the position indicator and back.
void ScreenWriter::choosePen(State& s, uint16_t cell, std::string& out) const {
  Pen n = penFor(cell);
  Pen cands[4] = {n, n, n, n};
  int count = 1;
  bool swaps = tc.colors >= 8 && (cell >> 8) != cursorAttr;
  if (swaps && !n.bold && (n.fg < 8 || n.fg == BROWN)) cands[count++] = Pen{n.bg, n.fg, false, n.blink, true};
  if (isBlank(cell & 0xFF) && s.penKnown) {
    Pen keep = s.pen;  // keep foreground, bold and blink as they are
    keep.bg = n.bg;
    keep.reverse = tc.colors < 8 && n.reverse;
    cands[count++] = keep;
    if (swaps && !s.pen.bold) cands[count++] = Pen{n.bg, s.pen.bg, false, s.pen.blink, true};
  }
  std::string best = SGRCHANGE(s.pen, s.penKnown, cands[0]);
  int bestIndex = 0;
  for (int i = 1; i < count && !best.empty(); ++i) {
    std::string c = SGRCHANGE(s.pen, s.penKnown, cands[i]);
    if (c.size() < best.size()) {
      best = c;
      bestIndex = i;
    }
  }
  out += best;
  s.pen = cands[bestIndex];
  s.penKnown = true;
}

// True when the current pen already shows the cell right.
bool ScreenWriter::fitsPen(const State& s, uint16_t cell) const {
  if (!s.penKnown) return false;
  Pen n = penFor(cell);
  if (s.pen == n) return true;
  if (!isBlank(cell & 0xFF)) return tc.colors >= 8 && !n.bold && s.pen == Pen{n.bg, n.fg, false, n.blink, true};
  if (tc.colors < 8) return s.pen.reverse == n.reverse;
  return s.pen.reverse ? !s.pen.bold && s.pen.fg == n.bg : s.pen.bg == n.bg;
}

// Moves the terminal cursor the cheapest known way: nothing, rewriting a few
// unchanged cells in the current pen, relative moves from a known position,
// an absolute move along one axis (with a relative one along the other),
// or cup.
void ScreenWriter::moveTo(State& s, int row, int col, const uint16_t* mem, std::string& out) const {
  if (s.crow == row && s.ccol == col) return;
  std::string best = cup(row, col);
  if (s.crow >= 0) {
    std::string v = vertical(s.crow, row);
    if (s.ccol >= 0) {
      std::string rel = v + horizontal(s.ccol, col);
      if (rel.size() < best.size()) best = rel;
    }
    std::string cr = "\r" + v + horizontal(0, col);
    if (cr.size() < best.size()) best = cr;
    if (tc.columnAddress && v.size() + axisMoveSize(col) < best.size()) best = v + axisMove(col, 'G');
  }
  if (tc.rowAddress && s.ccol >= 0 && s.crow != row && axisMoveSize(row) < best.size()) {
    std::string vpa = axisMove(row, 'd') + horizontal(s.ccol, col);
    if (vpa.size() < best.size()) best = vpa;
  }
  if (mem && s.crow == row && s.ccol >= 0 && col > s.ccol && col - s.ccol <= MAX_GAP_FILL) {
    std::string fill;
    for (int c = s.ccol; c < col; ++c) {
      uint16_t cell = mem[row * SCREEN_COLS + c];
      if (!fitsPen(s, cell)) {
        fill.clear();
        break;
      }
      fill += glyphs.utf8[cell & 0xFF];
    }
    if (!fill.empty() && fill.size() < best.size()) best = fill;
  }
  out += best;
  s.crow = row;
  s.ccol = col;
}

// The pen first, so that a short gap before the cell can be filled in it.
void ScreenWriter::sendCell(State& s, int index, const uint16_t* mem, std::string& out) const {
  uint16_t cell = mem[index];
  if (!fitsPen(s, cell)) choosePen(s, cell, out);
  moveTo(s, index / SCREEN_COLS, index % SCREEN_COLS, mem, out);
  out += glyphs.utf8[cell & 0xFF];
  if (++s.ccol >= tc.cols) {
    // At the right edge the cursor's column is no longer certain; without
    // the pending-wrap behaviour it has moved to the next row.
    s.ccol = -1;
    if (!tc.wrapPending) s.crow = -1;
  }
}

// An erase fills with the background of the pen only, so the pen must not
// be reversed; without bce the terminal's own background is all it can give.
bool ScreenWriter::erasable(uint16_t cell) const {
  Pen n = penFor(cell);
  return !n.reverse && (tc.bce || n.bg == DEFAULT);
}

// The cheapest unreversed pen with the cell's background.
void ScreenWriter::erasePen(State& s, uint16_t cell, std::string& out) const {
  Pen n = penFor(cell);
  if (s.penKnown && !s.pen.reverse && s.pen.bg == n.bg) return;
  Pen best = n;
  std::string change = SGRCHANGE(s.pen, s.penKnown, n);
  if (s.penKnown) {
    Pen keep = s.pen;
    keep.bg = n.bg;
    keep.reverse = false;
    std::string other = SGRCHANGE(s.pen, true, keep);
    if (other.size() < change.size()) {
      change = other;
      best = keep;
    }
  }
  out += change;
  s.pen = best;
  s.penKnown = true;
}

// At changed[k], a blank: erases the run of like blanks it starts when that
// is cheaper than writing them (to the end of the screen, of the line, or a
// count of characters; the first two only where the terminal is our size,
// so that nothing beyond the 80x25 screen changes colour). Returns the index
// of the first changed cell after the erased ones, or -1.
int ScreenWriter::eraseRun(State& s, int k, int to, const uint16_t* mem, std::string& out) const {
  int i = changed[k];
  uint16_t cell = mem[i];
  if (!isBlank(cell & 0xFF) || !(tc.eraseDown || tc.eraseLine || tc.eraseChars) || !erasable(cell)) return -1;
  uint32_t v = visual(cell);
  int row = i / SCREEN_COLS, col = i % SCREEN_COLS, rowEnd = (row + 1) * SCREEN_COLS;
  bool exactWidth = tc.cols == SCREEN_COLS, exactSize = exactWidth && tc.rows == SCREEN_ROWS;
  const char* command = nullptr;
  std::string count;
  int next = k;
  if (tc.eraseDown && exactSize && changed[to - 1] >= rowEnd && i >= blankTail(mem)) {
    command = "J";
    next = to;
  } else {
    int end = i;
    while (end < rowEnd && visual(mem[end]) == v) ++end;
    while (next < to && changed[next] < end) ++next;
    int span = changed[next - 1] - i + 1;
    if (tc.eraseLine && exactWidth && end == rowEnd && span >= MIN_ERASE_LINE) {
      command = "K";
    } else if (tc.eraseChars && span >= MIN_ERASE_CHARS) {
      appendNumber(count, span);
      count += 'X';
    } else {
      return -1;
    }
  }
  erasePen(s, cell, out);
  moveTo(s, row, col, mem, out);
  out += "\x1b[";
  out += command ? command : count.c_str();
  return next;
}

int ScreenWriter::blankTail(const uint16_t* mem) const {
  if (tailStart >= 0) return tailStart;
  tailStart = SCREEN_CELLS;
  if (isBlank(mem[SCREEN_CELLS - 1] & 0xFF)) {
    uint32_t last = visual(mem[SCREEN_CELLS - 1]);
    tailStart = SCREEN_CELLS - 1;
    while (tailStart > 0 && visual(mem[tailStart - 1]) == last) --tailStart;
  }
  return tailStart;
}

void ScreenWriter::sendCells(State& s, int from, int to, const uint16_t* mem, std::string& out) const {
  for (int k = from; k < to;) {
    int next = eraseRun(s, k, to, mem, out);
    if (next > k) {
      k = next;
    } else {
      sendCell(s, changed[k++], mem, out);
    }
  }
}

// What the next key typed at the cursor would pay for the pen a plan leaves.
size_t ScreenWriter::penCost(const State& s, uint16_t cell) const {
  uint16_t typed = static_cast<uint16_t>((cell & 0xFF00) | 'x');
  if (fitsPen(s, typed)) return 0;
  State t = s;
  std::string change;
  choosePen(t, typed, change);
  return change.size();
}

// How many of the changed cells lie on the top line (they come first).
int ScreenWriter::topLineCount() const {
  int k = 0;
  while (k < changedCount && changed[k] < SCREEN_COLS) ++k;
  return k;
}

// Every changed cell in screen order, then the cursor.
std::string ScreenWriter::planInOrder(State& s, const uint16_t* mem, int row, int col) const {
  std::string out;
  sendCells(s, 0, changedCount, mem, out);
  moveTo(s, row, col, mem, out);
  return out;
}

void ScreenWriter::saveCursor(State& s, std::string& out) {
  out += "\x1b" "7";
  s.slotKnown = true;
  s.slotPen = s.pen;
  s.slotPenKnown = s.penKnown;
  s.slotRow = s.crow;
  s.slotCol = s.ccol;
}

// Restore cursor also puts back the pen saved with the position.
void ScreenWriter::restoreCursor(State& s, std::string& out) {
  out += "\x1b" "8";
  s.pen = s.slotPen;
  s.penKnown = s.slotPenKnown;
  s.crow = s.slotRow;
  s.ccol = s.slotCol;
}

// The painted area first, ending at the cursor; then the top line as an
// excursion between save and restore cursor, which also puts the pen back.
// Typing one character costs the character and the changed digits of the
// position indicator this way, with no second colour change or cursor move.
std::string ScreenWriter::planTopLineLast(State& s, const uint16_t* mem, int row, int col) const {
  std::string out;
  int topCount = topLineCount();
  sendCells(s, topCount, changedCount, mem, out);
  moveTo(s, row, col, mem, out);
  saveCursor(s, out);
  sendCells(s, 0, topCount, mem, out);
  restoreCursor(s, out);
  return out;
}

// The top line first, then back to where the last save cursor left the
// cursor and its pen, and the painted area from there. The position saved
// by the previous update is where the next key is typed, so a typed key
// needs no save of its own.
std::string ScreenWriter::planTopLineFirst(State& s, const uint16_t* mem, int row, int col) const {
  std::string out;
  int k = topLineCount();
  sendCells(s, 0, k, mem, out);
  restoreCursor(s, out);
  sendCells(s, k, changedCount, mem, out);
  moveTo(s, row, col, mem, out);
  return out;
}

int ScreenWriter::update(const uint16_t* mem, int cursorRow, int cursorCol, std::string& out) {
  changedCount = 0;
  static_assert(SCREEN_CELLS % STRETCH == 0, "the screen is whole stretches");
  for (int from = 0; from < SCREEN_CELLS; from += STRETCH) {
    if (seenValid && sameStretch(mem + from, seen + from)) continue;
    std::memcpy(seen + from, mem + from, sizeof seen[0] * STRETCH);
    for (int i = from; i < from + STRETCH; ++i) {
      uint32_t v = visual(mem[i]);
      if (shadow[i] == v) continue;
      if (shadow[i] == CLEARED_CELL && isBlank(mem[i] & 0xFF)) {
        Pen p = penFor(mem[i]);
        if (p.bg == DEFAULT && !p.reverse) continue;  // still as the clear left it
      }
      shadow[i] = v;
      // Without pending wrap, writing the terminal's last cell would scroll it.
      bool lastCell = i / SCREEN_COLS == tc.rows - 1 && i % SCREEN_COLS == tc.cols - 1;
      if (!(lastCell && !tc.wrapPending)) changed[changedCount++] = i;
    }
  }
  seenValid = true;
  tailStart = -1;
  int row = std::clamp(cursorRow, 0, SCREEN_ROWS - 1), col = std::clamp(cursorCol, 0, SCREEN_COLS - 1);
  const uint16_t atCursor = mem[row * SCREEN_COLS + col];
  cursorAttr = atCursor >> 8;
  State a = st;
  std::string best = planInOrder(a, mem, row, col);
  bool topLine = changedCount > 0 && changed[0] < SCREEN_COLS;
  if (tc.saveRestore && topLine) {
    // The pen a plan leaves counts too: the next key is typed at the cursor,
    // and a plan that ends in the indicator's colours makes it pay for them.
    size_t bestCost = best.size() + penCost(a, atCursor);
    auto consider = [&](State& s, std::string& other) {
      size_t cost = other.size() + penCost(s, atCursor);
      if (cost < bestCost) {
        bestCost = cost;
        best.swap(other);
        a = s;
      }
    };
    State b = st;
    std::string other = planTopLineLast(b, mem, row, col);
    consider(b, other);
    if (st.slotKnown) {
      State c = st;
      other = planTopLineFirst(c, mem, row, col);
      consider(c, other);
    }
  }
  st = a;
  out += best;
  return changedCount;
}

}  // namespace pano
