// Line drawing and junction joining (F6 / Alt-D). Owns lineChars, the draw
// menu and its letter prompt, DRAWTOEDGE and the junction tables. The loop
// owns drawMode and the single-step arrow keys; this file never moves the
// cursor outside the painted area.
#include "design/draw.h"

#include "core/display.h"
#include "core/planes.h"
#include "core/screensave.h"
#include "core/undo.h"
#include "ui/listchooser.h"
#include "ui/menus.h"

namespace pano {

LineChars lineChars;

const uint8_t stubSets[STUB_SETS][STUB_SET_SIZE] = {
    // up-single: the neighbour above has a single line going down
    {0xB3, 0xB4, 0xC3, 0xC2, 0xC5, 0xDA, 0xBF, 0xB5, 0xC6, 0xD1, 0xD8, 0xD5, 0xB8},
    // up-double
    {0xBA, 0xB9, 0xCC, 0xCB, 0xCE, 0xC9, 0xBB, 0xB6, 0xC7, 0xD2, 0xD7, 0xD6, 0xB7},
    // down-single: the neighbour below has a single line going up
    {0xB3, 0xB4, 0xC3, 0xC1, 0xC5, 0xC0, 0xD9, 0xB5, 0xC6, 0xCF, 0xD8, 0xD4, 0xBE},
    // down-double
    {0xBA, 0xB9, 0xCC, 0xCA, 0xCE, 0xC8, 0xBC, 0xB6, 0xC7, 0xD0, 0xD7, 0xD3, 0xBD},
    // left-single: the neighbour on the left has a single line going right
    {0xC4, 0xC3, 0xC2, 0xC1, 0xC5, 0xDA, 0xC0, 0xC7, 0xD2, 0xD0, 0xD7, 0xD6, 0xD3},
    // left-double
    {0xCD, 0xCC, 0xCB, 0xCA, 0xCE, 0xC9, 0xC8, 0xC6, 0xD1, 0xCF, 0xD8, 0xD5, 0xD4},
    // right-single: the neighbour on the right has a single line going left
    {0xC4, 0xB4, 0xC2, 0xC1, 0xC5, 0xBF, 0xD9, 0xB6, 0xD2, 0xD0, 0xD7, 0xB7, 0xBD},
    // right-double
    {0xCD, 0xB9, 0xCB, 0xCA, 0xCE, 0xBB, 0xBC, 0xB5, 0xD1, 0xCF, 0xD8, 0xB8, 0xBE},
};

// Rows (R, L), columns (D, U), each 0 none, 1 single, 2 double.
const uint8_t junctionTable[JUNCTIONS] = {
    // D0U0 D0U1  D0U2  D1U0  D1U1  D1U2  D2U0  D2U1  D2U2
    0,    0,    0,    0,    0xB3, 0,    0,    0,    0xBA,  // R0 L0
    0,    0xD9, 0xBD, 0xBF, 0xB4, 0,    0xB7, 0,    0xB6,  // R0 L1
    0,    0xBE, 0xBC, 0xB8, 0xB5, 0,    0xBB, 0,    0xB9,  // R0 L2
    0,    0xC0, 0xD3, 0xDA, 0xC3, 0,    0xD6, 0,    0xC7,  // R1 L0
    0xC4, 0xC1, 0xD0, 0xC2, 0xC5, 0,    0xD2, 0,    0xD7,  // R1 L1
    0,    0,    0,    0,    0,    0,    0,    0,    0,     // R1 L2
    0,    0xD4, 0xC8, 0xD5, 0xC6, 0,    0xC9, 0,    0xCC,  // R2 L0
    0,    0,    0,    0,    0,    0,    0,    0,    0,     // R2 L1
    0xCD, 0xCF, 0xCA, 0xD1, 0xD8, 0,    0xCB, 0,    0xCE,  // R2 L2
};

namespace {

constexpr int FIRST_ROW = 2;  // row 1 is the top line

enum DrawCommand { DRAW_SINGLE, DRAW_DOUBLE, DRAW_BLANKS, DRAW_SPECIAL, DRAW_JOIN, DRAW_JOINALL };

// tl, tr, bl, br, horiz, vert, cross of the single and double styles.
constexpr LineChars SINGLE_CHARS = {0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3, 0xC5};
constexpr LineChars DOUBLE_CHARS = {0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA, 0xCE};

void setAll(unsigned char ch) { lineChars = {ch, ch, ch, ch, ch, ch, ch}; }

bool inSet(int set, int ch) {
  for (uint8_t c : stubSets[set])
    if (c == ch) return true;
  return false;
}

// Weight of the line a neighbour sends towards the cell: double first.
int weight(int ch, int singleSet, int doubleSet) {
  if (inSet(doubleSet, ch)) return 2;
  return inSet(singleSet, ch) ? 1 : 0;
}

// The displayed character of a painted cell; cells outside rows 2..25 and
// columns 1..80 read as blanks, so the top line is never taken for a line.
int shownChar(int row, int col) {
  if (row < FIRST_ROW || row > SCREEN_ROWS || col < 1 || col > SCREEN_COLS) return ' ';
  int ch = VIDEOPEEK(((row - 1) * SCREEN_COLS + (col - 1)) * 2);
  return ch == 0 ? ' ' : ch;
}

int ownerHere(Plane* p) { return OWNERPL(curRow - 1, curCol - 1) == p; }

// Draw modes 1 to 3 are the line styles of the same numbers.
constexpr uint16_t MODE_SPECIAL = 4;

void setMode(int style) {
  drawMode = static_cast<uint16_t>(style);
  SETLINES(style);
}

void setSpecial(int ch) {
  setAll(static_cast<unsigned char>(ch));
  topLineText[MODE_SPECIAL][SPECIAL_CHAR_POS] = static_cast<char>(ch);
  drawMode = MODE_SPECIAL;
}

void runDrawCommand(int index, int pos) {
  switch (index) {
    case DRAW_SINGLE: RESTSCREEN(); setMode(STYLE_SINGLE); break;
    case DRAW_DOUBLE: RESTSCREEN(); setMode(STYLE_DOUBLE); break;
    case DRAW_BLANKS: RESTSCREEN(); setMode(STYLE_BLANKS); break;
    case DRAW_SPECIAL: {
      int ch = PICKSPECIAL();  // over the menu, before the screen comes back
      RESTSCREEN();
      if (ch) setSpecial(ch);
      break;
    }
    case DRAW_JOIN:
      RESTSCREEN();
      if (!JOINCELL(pos / 256, pos & 0xFF)) BEEP();
      NAMESTEP("join");
      break;
    case DRAW_JOINALL: RESTSCREEN(); JOINALL(); NAMESTEP("join all"); break;
    case KEY_F1: BEEP(); RESTSCREEN(); break;
    default:
      // The letter prompt has already sounded the error tone for a key that
      // is none of its letters; Esc in the pull-down is silent.
      RESTSCREEN();
      break;
  }
}

}  // namespace

void resetDraw() { lineChars = {}; }

void SETLINES(int style) {
  switch (style) {
    case STYLE_SINGLE: lineChars = SINGLE_CHARS; break;
    case STYLE_DOUBLE: lineChars = DOUBLE_CHARS; break;
    case STYLE_BLANKS: setAll(' '); break;
    default: setAll(0); break;
  }
}

uint8_t CROSSCHAR(int style) {
  return style == STYLE_DOUBLE ? DOUBLE_CHARS.cross : SINGLE_CHARS.cross;
}

int DRAWMENU(int flag) {
  int pos = GETPOS();
  SAVSCREEN();
  int index = flag ? PULLDOWN(drawMenu) : QUICKMENU(drawQuick);
  runDrawCommand(index, pos);
  RESTPOS(pos);
  TOPLINE();
  return 1;
}

void DRAWTOEDGE(int direction) {
  Plane* p = OWNERPL(curRow - 1, curCol - 1);
  switch (direction) {
    case EDGE_UP:
      while (curRow > 1 && ownerHere(p)) {
        PUTCELL(lineChars.vert);
        SETPOS(curRow - 1, curCol - 1);
      }
      SETPOS(curRow + 1, curCol);
      break;
    case EDGE_DOWN:
      while (curRow < SCREEN_ROWS + 1 && ownerHere(p)) {
        PUTCELL(lineChars.vert);
        SETPOS(curRow + 1, curCol - 1);
      }
      SETPOS(curRow - 1, curCol);
      break;
    case EDGE_LEFT:
      while (curCol > 0 && ownerHere(p)) {
        PUTCELL(lineChars.horiz);
        SETPOS(curRow, curCol - 2);
      }
      SETPOS(curRow, curCol + 1);
      break;
    case EDGE_RIGHT:
      while (curCol < SCREEN_COLS + 1 && ownerHere(p)) PUTCELL(lineChars.horiz);
      SETPOS(curRow, curCol - 1);
      break;
  }
}

int JOINCELL(int row, int col) {
  if (row < FIRST_ROW || row > SCREEN_ROWS || col < 1 || col > SCREEN_COLS) return 0;
  int u = weight(shownChar(row - 1, col), UP_SINGLE, UP_DOUBLE);
  int d = weight(shownChar(row + 1, col), DOWN_SINGLE, DOWN_DOUBLE);
  int l = weight(shownChar(row, col - 1), LEFT_SINGLE, LEFT_DOUBLE);
  int r = weight(shownChar(row, col + 1), RIGHT_SINGLE, RIGHT_DOUBLE);
  int ch = junctionTable[27 * r + 9 * l + 3 * d + u];
  if (ch == 0) return 0;
  SETPOS(row, col);
  PUTCELL(ch);
  SETPOS(row, col);
  return 1;
}

void JOINALL() {
  for (int row = FIRST_ROW; row <= SCREEN_ROWS; ++row)
    for (int col = 1; col <= SCREEN_COLS; ++col) JOINCELL(row, col);
}

}  // namespace pano
