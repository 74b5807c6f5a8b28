// Pop-up windows and the pull-down menu engine, with the definition of every
// menu of the program. The engine only draws and returns the chosen item: it
// never saves the screen and never carries out a command.
#pragma once
#include <cstdint>

#include "core/display.h"

namespace pano {

// A framed pop-up: the head of the menu, help and list descriptors, so any of
// them can be drawn by OPENWIN directly. Rows and columns are 1-based.
struct WindowDef {
  const char* title;
  int16_t row, col, height, width;
};

constexpr int MENU_SLOTS = 25;

// A display line refers to a slot, not to a text, so that an owner that puts
// another text into a slot changes what the menu shows at its next drawing.
enum MenuLineKind : uint8_t { LINE_ITEM = 0, LINE_HEADING = 1 };
struct MenuLine {
  uint8_t kind;
  uint8_t slot;
};

struct MenuDef : WindowDef {
  int16_t lineCount;
  int16_t startItem;
  const char* items[MENU_SLOTS];     // selectable lines, by item number
  char hotKeys[MENU_SLOTS];          // one key code per item, zero-terminated
  const char* headings[MENU_SLOTS];  // lines that cannot be selected
  MenuLine lines[MENU_SLOTS];        // display order, filled by BUILDMENUS
};

// Draws win framed in frame (0xD5/0xB8 top line with the centred title); the
// interior is blanked in frame, which is the current attribute afterwards.
void OPENWIN(const WindowDef& win, AttrWord frame);
// Blanks the interior of win (rows 1..height-2) in the current attribute.
void CLEARWIN(const WindowDef& win);
// Cursor to (win.row + r, win.col + c).
void WINPOS(const WindowDef& win, int r, int c);
// Whether the 1-based cell lies on win, its frame included (a mouse click).
bool INWINDOW(const WindowDef& win, int row, int col);

// Returns the chosen item (0..), -1 for Esc, KEY_F1 (0xBB) for F1.
int PULLDOWN(MenuDef& menu);

// Quick-command twin of a menu: the message and its command letters, which map
// to the same item numbers as the menu's hot keys.
struct QuickDef {
  const char* message;
  const char* letters;
};
// Shows the message on the top line, reads one key and returns its item, or
// -1 after the error tone when the key is none of the letters.
int QUICKMENU(const QuickDef& quick);

// The menus. Their display lines are built by BUILDMENUS (core/dispatch.h).
extern MenuDef mainMenu;   // F2
extern MenuDef genMenu;    // Generate submenu of P and M
extern MenuDef prgGenMenu; // the same for P, with the Harbour/Clipper 5 item
extern MenuDef editMenu;   // F3
extern MenuDef fieldMenu;  // F4
extern MenuDef boxMenu;    // F5
extern MenuDef drawMenu;   // F6
extern MenuDef movieMenu;  // F8

extern const QuickDef mainQuick, editQuick, fieldQuick, boxQuick, drawQuick;

// Title text of the Generate submenu; the main menu copies ".PRG CODE" or
// ".MRD CODE" into it before opening the submenu.
constexpr int GEN_TITLE_SIZE = 16;
extern char genMenuTitle[GEN_TITLE_SIZE];

// Runs the Generate submenu: items 1..6 show the under-construction notice
// and reopen it; returns 0 for item 0 and -1 when it was closed (Esc, or F1
// with the error tone).
// With the .PRG submenu (prgGenMenu) its last item returns GEN_HARBOUR_ITEM.
constexpr int GEN_HARBOUR_ITEM = 7;
int GENERATEMENU(MenuDef& menu = genMenu);
// The "THIS FEATURE UNDER CONSTRUCTION" notice; saves and restores the screen
// and cursor itself.
void UNDERCONSTRUCTION();

// Heading slots that owners rewrite at run time.
constexpr int FIELD_DBF_REMARK = 1;   // fieldMenu: "   (no .DBF currently in use)"
constexpr int FIELD_SHOW_REMARK = 4;  // fieldMenu: "   (currently showing Field names)"
constexpr int MOVIE_RECORD_STATUS = 1;  // movieMenu heading holding movieStatus[0]
constexpr int MOVIE_PLAY_STATUS = 3;    // movieMenu headings 3..5 hold movieStatus[1..3]
constexpr int MOVIE_STEP_ITEM = 8;      // movieMenu item switched between the two texts below
extern const char* const MOVIE_STEP_OFF;  // "  toggle single-step playback(now OFF)"
extern const char* const MOVIE_STEP_ON;   // "  toggle single-step playback(now ON) "

// Status lines of the movies menu: 39 characters plus terminator each, blank
// at start; [0] is the recording line, [1..3] the play lines.
constexpr int MOVIE_STATUS_LEN = 39;
extern char movieStatus[4][MOVIE_STATUS_LEN + 1];

// Puts every menu back to its initial data (titles, texts, status lines).
void resetMenus();

}  // namespace pano
