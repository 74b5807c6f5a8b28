// Start-up and the main editing loop. The loop moves the cursor over rows
// 2..25 and types through PUTCELL; function and Alt keys go to the command
// dispatchers of the other subsystems.
#include "core/editloop.h"

#include <strings.h>

#include <cstring>
#include <string>

#include "core/dispatch.h"
#include "core/display.h"
#include "core/keys.h"
#include "core/mouse.h"
#include "core/paste.h"
#include "core/planes.h"
#include "core/pool.h"
#include "core/savedstate.h"
#include "core/screensave.h"
#include "core/undo.h"
#include "platform/backend.h"
#include "design/boxes.h"
#include "design/clausedlg.h"
#include "design/rowscols.h"
#include "design/tryform.h"
#include "files/exitkeep.h"
#include "ui/settings.h"

namespace pano {

const char* const MAKER_NOTICE = "(C) 2026 The PANO developers.";

namespace {

// The design named on the command line (empty when none).
std::string startName;

}  // namespace

void resetEditLoop() { startName.clear(); }

namespace {

constexpr int FIRST_ROW = 2;  // the painted area is rows 2..25

// The word jumps stop at these two cells; a cursor left outside the painted
// area by some command counts as past them, so a jump can never run away.
bool atScreenEnd() {
  return curRow > SCREEN_ROWS || (curRow == SCREEN_ROWS && curCol >= SCREEN_COLS);
}
bool atScreenStart() { return curRow < FIRST_ROW || (curRow == FIRST_ROW && curCol <= 1); }

int visibleChar(int row, int col) { return *GETCELL(row - 1, col - 1, 0); }

void stepForward() {
  if (curCol >= SCREEN_COLS)
    SETPOS(curRow + 1, 1);
  else
    SETPOS(curRow, curCol + 1);
}

void stepBack() {
  if (curCol <= 1)
    SETPOS(curRow - 1, SCREEN_COLS);
  else
    SETPOS(curRow, curCol - 1);
}

// Draw mode: leave a line character on the cell and move one cell.
void drawStep(int ch, int drow, int dcol) {
  int row = curRow, col = curCol;
  PUTCELL(ch);
  SETPOS(row + drow, col + dcol);
}

// A key's code or a marked character's glyph. 0xFF is the tint value of the
// plane stack and cannot be stored as a visible character; the Ctrl-J key
// is refused too, while the glyph 0x0A typed as text is typed.
void typeKey(int key) {
  const int ch = KEYCHAR(key);
  if (ch == CELL_TINT || key == KEY_CTRL_J || ch == 0 || atScreenEnd()) {
    BEEP();
    return;
  }
  const int row = curRow;
  PUTGLYPH(ch);
  if (curCol > SCREEN_COLS) SETPOS(row + 1, 1);
}

// The loop's own key reads are where a click places the cursor.
int loopKey() {
  MouseScope mouse(EDITLOOPMOUSE);
  int key = GETKEY();
  MOUSELOOPKEY(key);
  return key;
}

void helpCommand() {
  int pos = GETPOS();
  SAVSCREEN();
  HELPCMD();
  RESTSCREEN();
  RESTPOS(pos);
}

}  // namespace

void SHOWTITLE() {
  SAVEATTR();
  SETPOS(SCREEN_ROWS, 1);
  BRIGHTATTR();
  PUTSTR("  Database Panel Layout Studio  ");
  NORMATTR();
  PUTSTR("v1.07a");
  PUTSTR("            ");
  PUTSTR(MAKER_NOTICE);
  RESTATTR();
}

void NEXTLINE() {
  Plane* owner = OWNERPL(curRow, curCol - 1);
  int n = 1;
  for (const Box& b : boxes)
    if (b.inUse && b.border != 0 && owner && (owner == b.inside || owner == b.outline)) n = 2;
  int left = owner ? owner->left : 0;
  SETPOS(curRow + 1, left + n);
}

void INSERTCH() {
  int pos = GETPOS();
  int startCol = curCol;
  Plane* p = OWNERPL(curRow - 1, curCol - 1);
  while (curCol < SCREEN_COLS && OWNERPL(curRow - 1, curCol) == p) SETPOS(curRow, curCol + 1);
  while (curCol > startCol) {
    int ch = visibleChar(curRow, curCol - 1);
    int col = curCol;
    PUTCELL(ch);
    SETPOS(curRow, col - 1);
  }
  PUTCELL(' ');
  RESTPOS(pos);
}

void DELETECH() {
  int pos = GETPOS();
  Plane* p = OWNERPL(curRow - 1, curCol - 1);
  while (curCol < SCREEN_COLS && OWNERPL(curRow - 1, curCol) == p)
    PUTCELL(visibleChar(curRow, curCol + 1));
  PUTCELL(' ');
  RESTPOS(pos);
}

void WORDRIGHT() {
  while (visibleChar(curRow, curCol) != ' ') {
    if (atScreenEnd()) {
      BEEP();
      return;
    }
    stepForward();
  }
  while (visibleChar(curRow, curCol) == ' ') {
    if (atScreenEnd()) {
      BEEP();
      return;
    }
    stepForward();
  }
}

void WORDLEFT() {
  if (atScreenStart()) return;
  stepBack();
  while (visibleChar(curRow, curCol) == ' ') {
    if (atScreenStart()) {
      BEEP();
      return;
    }
    stepBack();
  }
  while (visibleChar(curRow, curCol) != ' ') {
    if (atScreenStart()) {
      BEEP();
      return;
    }
    stepBack();
  }
  stepForward();
}

bool DISPATCHKEY(int key) {
  ENDNOTE();
  if (UNDOKEY(key)) return true;
  const bool drawing = drawMode != 0;
  switch (key) {
    case KEY_ESC:
      if (drawing) {
        drawMode = 0;
        TOPLINE();
      } else if (ASKYN("EXIT: Are you sure?")) {
        return false;
      } else {
        TOPLINE();
      }
      break;
    case KEY_F1: case KEY_ALT_H: helpCommand(); break;
    case KEY_F2: MAINMENU(1); break;
    case KEY_ALT_M: MAINMENU(0); break;
    case KEY_F3: AREAMENU(1); break;
    case KEY_ALT_E: AREAMENU(0); break;
    case KEY_F4: FIELDMENU(1); break;
    case KEY_ALT_F: FIELDMENU(0); break;
    case KEY_F5: BOXMENU(1); break;
    case KEY_ALT_B: BOXMENU(0); break;
    case KEY_F6: DRAWMENU(1); break;
    case KEY_ALT_D: DRAWMENU(0); break;
    case KEY_ALT_T: TRYFORM(); break;
    case KEY_ALT_G: CLAUSEDIALOG(); break;
    case KEY_ALT_I: case KEY_ALT_O: case KEY_ALT_K: case KEY_ALT_L:
      ROWCOLCMD(ROWCOLKEY(key), curRow - 1, curCol - 1);
      break;
    case KEY_F7: case KEY_ALT_S:
      SETUP();
      SETCOLORS();
      TOPLINE();
      break;
    case KEY_UP:
      if (curRow >= 3) {
        if (drawing) drawStep(lineChars.vert, -1, 0);
        else SETPOS(curRow - 1, curCol);
      }
      break;
    case KEY_DOWN:
      if (curRow <= 24) {
        if (drawing) drawStep(lineChars.vert, 1, 0);
        else SETPOS(curRow + 1, curCol);
      }
      break;
    case KEY_LEFT:
      if (curCol >= 2) {
        if (drawing) drawStep(lineChars.horiz, 0, -1);
        else SETPOS(curRow, curCol - 1);
      }
      break;
    case KEY_RIGHT:
      if (curCol <= 79) {
        if (drawing) PUTCELL(lineChars.horiz);
        else SETPOS(curRow, curCol + 1);
      }
      break;
    case KEY_PGUP:
      if (drawing) DRAWTOEDGE(EDGE_UP); else SETPOS(FIRST_ROW, curCol);
      break;
    case KEY_PGDN:
      if (drawing) DRAWTOEDGE(EDGE_DOWN); else SETPOS(SCREEN_ROWS, curCol);
      break;
    case KEY_CTRL_HOME:
      if (drawing) DRAWTOEDGE(EDGE_LEFT); else SETPOS(curRow, 1);
      break;
    case KEY_CTRL_END:
      if (drawing) DRAWTOEDGE(EDGE_RIGHT); else SETPOS(curRow, SCREEN_COLS);
      break;
    case KEY_HOME: SETPOS(FIRST_ROW, 1); break;
    case KEY_END: SETPOS(SCREEN_ROWS, SCREEN_COLS); break;
    case KEY_CTRL_RIGHT: WORDRIGHT(); break;
    case KEY_CTRL_LEFT: WORDLEFT(); break;
    case KEY_TAB: SETPOS(curRow, curCol < 72 ? curCol + 8 : SCREEN_COLS); break;
    case KEY_ENTER:
      if (curRow < SCREEN_ROWS) NEXTLINE();
      break;
    case KEY_BS:
      if (curCol > 1) {
        SETPOS(curRow, curCol - 1);
        int pos = GETPOS();
        PUTCELL(' ');
        RESTPOS(pos);
      }
      break;
    case KEY_INS: INSERTCH(); break;
    case KEY_DEL: DELETECH(); break;
    case KEY_PASTE: PASTEBLOCK(); break;
    default: typeKey(key); break;
  }
  UNDOKEYDONE();
  return true;
}

void STARTEDITOR() {
  INITSP(EDITOR_POOL_BYTES, EDITOR_POOL_SLOTS);
  INITBASEPLANES();
  MARKSAVED();
  BUILDMENUS();
  CLRSCR();
  TOPLINE();
  SETPOS(FIRST_ROW, 1);
  SHOWPOS();
}

void EDITLOOP() {
  STARTEDITOR();
  if (!startName.empty()) {
    STARTPANEL(startName.c_str());
    SETPOS(FIRST_ROW, 1);
    SHOWPOS();
  }
  KEPTDESIGNNOTE();
  SHOWTITLE();
  SETPOS(FIRST_ROW, 1);
  int key = loopKey();
  // The title was on the display only: the row shows the design's own again.
  SAVEATTR();
  REPAINT(SCREEN_ROWS - 1, 0, 1, SCREEN_COLS, COUNTPL());
  RESTATTR();
  SETPOS(FIRST_ROW, 1);
  while (DISPATCHKEY(key)) {
    SHOWPOS();
    SETIDLEWORK(UNDOIDLE);
    key = loopKey();
    SETIDLEWORK(nullptr);
  }
  KEEPONEXIT();
  RELEASESP();
}

void PANOMAIN(int argc, char** argv) {
  VIDEOINIT();
  startName = DESIGNARGUMENT(argc, argv);  // before the movie layer upper-cases words
  for (int i = 1; i < argc; ++i) MOVIEARG(argv[i]);
  CLRSCR();
  SETPOS(1, 1);
  SETCOLORS();
  TRIMSETTINGS();
  EDITLOOP();
  CLRSCR();
  SETPOS(SCREEN_ROWS, 1);
  SHOWCUR();
  MOVIEEXIT();
}

}  // namespace pano
