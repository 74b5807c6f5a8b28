// The diffing writer: keeps a shadow of what the terminal shows and turns a
// new video memory into the fewest bytes that bring the terminal up to date
// (changed cells only, cheap cursor moves, minimal colour changes, runs of
// blanks erased). Pure: it appends to a string and never touches the tty, so
// its output is unit-tested.
#pragma once
#include <cstdint>
#include <string>

#include "core/limits.h"

namespace pano {

struct TerminalCaps {
  int colors = 8;         // 256, 16, 8, or below 8 for a monochrome terminal
  bool wrapPending = true;  // xenl: a write in the last column waits to wrap
  int cols = SCREEN_COLS, rows = SCREEN_ROWS;
  // DEC save/restore cursor (ESC 7 / ESC 8, which also restore the colours):
  // lets a change on the top line be an excursion from the cursor.
  bool saveRestore = true;
  // Absolute moves along one axis: to a column of the cursor's row (hpa,
  // CSI n G) and to a row in the cursor's column (vpa, CSI n d).
  bool columnAddress = false, rowAddress = false;
  // Erase commands of the ANSI form: to the end of the screen (ed), of the
  // line (el), a number of characters (ech); with back-colour erase (bce)
  // they fill in the current background, without it in the default one.
  bool eraseDown = false, eraseLine = false, eraseChars = false, bce = false;
};

class ScreenWriter {
 public:
  explicit ScreenWriter(TerminalCaps caps = {});

  void setSize(int cols, int rows);
  const TerminalCaps& caps() const { return tc; }
  // Clears the whole terminal (the area beyond 80x25 stays blank) and
  // forgets what it showed: the next update sends every cell.
  void clearScreen(std::string& out);
  // The terminal's state is unknown (after output that bypassed the writer).
  void invalidate();
  // Appends what makes the terminal show mem, with the cursor at the given
  // 0-based position. Returns the number of cells sent.
  int update(const uint16_t* mem, int cursorRow, int cursorCol, std::string& out);

  // The colour state of the terminal. Colours are ANSI indices 0-15, BROWN
  // for the 256-colour CGA brown, DEFAULT for the terminal's own colour.
  struct Pen {
    int fg = DEFAULT, bg = DEFAULT;
    bool bold = false, blink = false, reverse = false;
    bool operator==(const Pen&) const = default;
  };
  static constexpr int DEFAULT = -1;
  static constexpr int BROWN = 16;
  // The pen that shows a cell (character | attribute << 8) on this terminal.
  Pen penFor(uint16_t cell) const;

 private:
  // What the terminal is known to be in besides its cells.
  struct State {
    Pen pen;
    bool penKnown = false;
    int crow = -1, ccol = -1;  // the terminal's cursor, -1 when not known
    // What save cursor last stored in the terminal (position and pen),
    // while that is known: restore cursor returns to it.
    bool slotKnown = false;
    Pen slotPen;
    bool slotPenKnown = false;
    int slotRow = -1, slotCol = -1;
  };
  static void saveCursor(State& s, std::string& out);
  static void restoreCursor(State& s, std::string& out);
  void choosePen(State& s, uint16_t cell, std::string& out) const;
  bool fitsPen(const State& s, uint16_t cell) const;
  void moveTo(State& s, int row, int col, const uint16_t* mem, std::string& out) const;
  void sendCell(State& s, int index, const uint16_t* mem, std::string& out) const;
  void sendCells(State& s, int from, int to, const uint16_t* mem, std::string& out) const;
  int eraseRun(State& s, int k, int to, const uint16_t* mem, std::string& out) const;
  bool erasable(uint16_t cell) const;
  void erasePen(State& s, uint16_t cell, std::string& out) const;
  size_t penCost(const State& s, uint16_t cell) const;
  int topLineCount() const;
  std::string planInOrder(State& s, const uint16_t* mem, int row, int col) const;
  std::string planTopLineLast(State& s, const uint16_t* mem, int row, int col) const;
  std::string planTopLineFirst(State& s, const uint16_t* mem, int row, int col) const;

  TerminalCaps tc;
  uint32_t shadow[SCREEN_CELLS];
  // The video memory as the last update saw it, while shadow follows from
  // it: a stretch equal to it needs no look cell by cell.
  uint16_t seen[SCREEN_CELLS];
  bool seenValid = false;
  int changed[SCREEN_CELLS];  // indices of the cells the current update sends
  int changedCount = 0;
  // Where the run of like blanks that ends the screen starts; worked out
  // only when an erase to the end of the screen is in question.
  int blankTail(const uint16_t* mem) const;
  mutable int tailStart = -1;
  int cursorAttr = -1;  // attribute of the cell at the cursor: what is typed next
  State st;
};

// The SGR sequence that turns pen `from` into `to` (empty when equal);
// fromKnown false forces a full reset first.
std::string SGRCHANGE(const ScreenWriter::Pen& from, bool fromKnown, const ScreenWriter::Pen& to);

}  // namespace pano
