// Pop-up windows, the pull-down menu engine and the data of every menu. The
// engine draws through the display layer and returns the chosen item; it
// keeps nothing between openings and never saves or restores the screen.
#include "ui/menus.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/dispatch.h"
#include "core/mouse.h"
#include "core/screensave.h"
#include "ui/listchooser.h"

namespace pano {

namespace {

// Character codes of the line-drawing set: the top edge is a double line, the sides and the bottom
// are single. The separator pieces join a single horizontal line to those sides.
constexpr int FRAME_TL = 0xD5, FRAME_TR = 0xB8, FRAME_TOP = 0xCD;
constexpr int FRAME_SIDE = 0xB3, FRAME_BL = 0xC0, FRAME_BR = 0xD9, FRAME_BOTTOM = 0xC4;
constexpr int SEP_LEFT = 0xC3, SEP_RIGHT = 0xB4;
constexpr AttrWord MONO_TITLE = 0x7000;
constexpr const char* MORE_MARK = " more.. ";
// Must equal the length of MORE_MARK, because drawLines wipes the mark by writing this many line
// characters over it.
constexpr int MORE_LEN = 8;

// Frame cells beyond the screen's right or bottom edge are dropped: a window
// may hang off the screen.
void frameChar(int row, int col, int ch) {
  if (row > SCREEN_ROWS || col > SCREEN_COLS || row < 1 || col < 1) return;
  SETPOS(row, col);
  PUTCHR(ch);
}

// Each cell is tested by itself, so a run that crosses the screen edge is drawn as far as the
// edge. A count of zero or less draws nothing, which OPENWIN relies on when the title fills the
// top line.
void frameRun(int row, int col, int count, int ch) {
  for (int i = 0; i < count; ++i) frameChar(row, col + i, ch);
}

// Blanks rows first..last of the interior of win in the current attribute.
void blankRows(const WindowDef& win, int first, int last) {
  // The cursor goes back to where it was; only the cells change.
  int pos = GETPOS();
  for (int r = first; r <= last; ++r) frameRun(win.row + r, win.col + 1, win.width - 2, ' ');
  RESTPOS(pos);
}

// Writes s at the cursor and blanks after it up to total characters.
void putPadded(const char* s, int total) {
  int n = s ? static_cast<int>(std::strlen(s)) : 0;
  PUTSTR(s);
  for (; n < total; ++n) PUTCHR(' ');
}

}  // namespace

void OPENWIN(const WindowDef& win, AttrWord frame) {
  curAttr = frame;
  // The 4 are the two corners and the blank on each side of the title. A title of 12 characters in
  // a window 43 wide leaves 27 cells of line: 13 on the left and, as the odd cell goes right, 14
  // on the right. When the title does not fit, nothing is drawn, but curAttr is already set to
  // frame.
  const int pad = win.width - static_cast<int>(std::strlen(win.title)) - 4;
  if (pad < 0) return;
  const int left = pad / 2, right = pad - left;
  frameChar(win.row, win.col, FRAME_TL);
  frameRun(win.row, win.col + 1, left, FRAME_TOP);
  // Monochrome frames show the title in reverse video so it stands out.
  SETPOS(win.row, win.col + 1 + left);
  if (frame == 0x0700 || frame == 0x0F00) curAttr = MONO_TITLE;
  PUTCHR(' ');
  PUTSTR(win.title);
  PUTCHR(' ');
  // Without this the rest of the frame and the interior would take the reverse video of a
  // monochrome title.
  curAttr = frame;
  const int afterTitle = win.col + 1 + left + static_cast<int>(std::strlen(win.title)) + 2;
  frameRun(win.row, afterTitle, right, FRAME_TOP);
  frameChar(win.row, win.col + win.width - 1, FRAME_TR);
  for (int r = 1; r <= win.height - 2; ++r) {
    frameChar(win.row + r, win.col, FRAME_SIDE);
    frameRun(win.row + r, win.col + 1, win.width - 2, ' ');
    frameChar(win.row + r, win.col + win.width - 1, FRAME_SIDE);
  }
  const int bottom = win.row + win.height - 1;
  frameChar(bottom, win.col, FRAME_BL);
  frameRun(bottom, win.col + 1, win.width - 2, FRAME_BOTTOM);
  frameChar(bottom, win.col + win.width - 1, FRAME_BR);
}

void CLEARWIN(const WindowDef& win) { blankRows(win, 1, win.height - 2); }

// Offset 0 is the border, so r = 1, c = 1 is the first interior cell.
void WINPOS(const WindowDef& win, int r, int c) { SETPOS(win.row + r, win.col + c); }

bool INWINDOW(const WindowDef& win, int row, int col) {
  return row >= win.row && row < win.row + win.height && col >= win.col && col < win.col + win.width;
}

// ---- the pull-down engine ----

namespace {

// State of one opening. selected, previous and last are item numbers, while first is an index into
// the display lines, headings included; lineOfItem converts from one to the other. lineRow and
// lineCol are indexed by display line and filled by drawLines for the lines it shows.
struct Pulldown {
  MenuDef& menu;
  int selected = 0, previous = 0, first = 0, reserved = 0, visible = 0, last = 0;
  int lineRow[MENU_SLOTS] = {}, lineCol[MENU_SLOTS] = {};
};

// The slot is looked up at each drawing, and an empty slot gives an empty line, so callers never
// get a null pointer.
const char* lineText(const MenuDef& m, int line) {
  const MenuLine& l = m.lines[line];
  const char* s = l.kind == LINE_ITEM ? m.items[l.slot] : m.headings[l.slot];
  return s ? s : "";
}

// Separator with the frame's junctions, as the menus and the help use it.
void separator(const WindowDef& win, int row) {
  // The junctions belong to the frame and take its colour, the line between them takes the text
  // colour. curAttr is left at frameAttr, so the caller sets its own attribute next.
  curAttr = frameAttr;
  frameChar(row, win.col, SEP_LEFT);
  curAttr = textAttr;
  frameRun(row, win.col + 1, win.width - 2, FRAME_BOTTOM);
  curAttr = frameAttr;
  frameChar(row, win.col + win.width - 1, SEP_RIGHT);
}

void footerText(const WindowDef& win, int row, const char* s) {
  curAttr = textAttr;
  SETPOS(row, win.col + 1);
  putPadded(s, win.width - 2);
}

// Footer by width; returns the rows it reserves above the bottom border.
int drawFooter(const WindowDef& win) {
  const int bottom = win.row + win.height - 1;
  // The one-line footer needs 17 columns, the two-line form 8, which is exactly the interior of a
  // window 10 wide. Anything narrower gets no footer and keeps those rows for menu lines.
  if (win.width > 19) {
    separator(win, bottom - 2);
    footerText(win, bottom - 1, " Esc:Exit F1:Help");
    return 2;
  }
  if (win.width >= 10) {
    separator(win, bottom - 3);
    footerText(win, bottom - 2, "Esc:Exit");
    footerText(win, bottom - 1, "F1:Help");
    return 3;
  }
  return 0;
}

void drawLines(Pulldown& p) {
  MenuDef& m = p.menu;
  curAttr = textAttr;
  // Stops above the reserved rows, so that scrolling does not wipe the footer.
  blankRows(m, 1, m.height - 2 - p.reserved);
  for (int i = p.first; i < p.first + p.visible && i < m.lineCount; ++i) {
    p.lineRow[i] = m.row + 1 + (i - p.first);
    p.lineCol[i] = m.col + 1;
    SETPOS(p.lineRow[i], p.lineCol[i]);
    PUTSTR(lineText(m, i));
  }
  if (m.lineCount <= p.visible) return;
  // This row is the one just below the last visible line: the footer's separator or, without a
  // footer, the bottom border. That is why the mark can be removed with plain line characters once
  // the last line is in view.
  SETPOS(m.row + 1 + p.visible, m.col + 1 + m.width / 2 - 5);
  if (m.lineCount > p.first + p.visible) {
    curAttr = hiliteAttr;
    PUTSTR(MORE_MARK);
  } else {
    curAttr = frameAttr;
    for (int i = 0; i < MORE_LEN; ++i) PUTCHR(FRAME_BOTTOM);
  }
  curAttr = textAttr;
}

int lineOfItem(const MenuDef& m, int item) {
  for (int i = 0; i < m.lineCount; ++i)
    if (m.lines[i].kind == LINE_ITEM && m.lines[i].slot == item) return i;
  return 0;
}

void drawLineAt(Pulldown& p, int line, AttrWord attr) {
  curAttr = attr;
  SETPOS(p.lineRow[line], p.lineCol[line]);
  // Padding to the full interior width makes the highlight a bar across the window and also clears
  // it completely when the line is redrawn in textAttr.
  putPadded(lineText(p.menu, line), p.menu.width - 2);
  curAttr = textAttr;
}

void moveHighlight(Pulldown& p) {
  const int lp = lineOfItem(p.menu, p.previous), ls = lineOfItem(p.menu, p.selected);
  // The old bar is removed before any scrolling, while the recorded row of that line still holds.
  drawLineAt(p, lp, textAttr);
  int f = p.first;
  if (ls >= p.first + p.visible) f = ls - p.visible + 1;
  else if (p.selected == 0 && p.first != 0) f = 0;
  else if (ls < p.first) f = ls;
  if (f != p.first) {
    p.first = f;
    drawLines(p);
  }
  drawLineAt(p, ls, hiliteAttr);
}

// Wrap-around only when every line is shown: a scrolled menu stops at its ends.
void stepNext(Pulldown& p) {
  p.previous = p.selected;
  if (p.selected == p.last) p.selected = p.menu.lineCount > p.visible ? p.last : 0;
  else ++p.selected;
}

void stepPrev(Pulldown& p) {
  p.previous = p.selected;
  if (p.selected == 0) p.selected = p.menu.lineCount > p.visible ? 0 : p.last;
  else --p.selected;
}

// A click on an item is the arrow keys to it and Enter; a click outside the
// window is Esc; the wheel steps through the items.
std::vector<KeyCode> mouseKeys(const Pulldown& p, const MouseReport& m) {
  const MenuDef& w = p.menu;
  if (m.kind == MouseReport::WHEEL_UP) return {KEY_UP};
  if (m.kind == MouseReport::WHEEL_DOWN) return {KEY_DOWN};
  if (m.kind != MouseReport::PRESS || m.button != 0) return {};
  if (!INWINDOW(w, m.row, m.col)) return {KEY_ESC};
  for (int i = p.first; i < p.first + p.visible && i < w.lineCount; ++i) {
    if (p.lineRow[i] != m.row || w.lines[i].kind != LINE_ITEM) continue;
    const int item = w.lines[i].slot;
    // Steps count items, not lines, because the arrow keys skip headings: from item 2 a click on
    // item 5 gives three KEY_DOWN and KEY_ENTER. Clicking the selected item gives KEY_ENTER alone.
    std::vector<KeyCode> k(static_cast<size_t>(std::abs(item - p.selected)), item > p.selected ? KEY_DOWN : KEY_UP);
    k.push_back(KEY_ENTER);
    return k;
  }
  return {};
}

}  // namespace

int PULLDOWN(MenuDef& menu) {
  Pulldown p{menu};
  p.selected = p.previous = menu.startItem;
  // The number of items is the length of hotKeys, so every item needs a nonzero key code, even one
  // that duplicates another.
  p.last = static_cast<int>(std::strlen(menu.hotKeys)) - 1;
  OPENWIN(menu, frameAttr);
  p.reserved = drawFooter(menu);
  // What remains after the footer and the two borders. It must be set before drawLines, and
  // drawLines must run before moveHighlight, which uses the recorded rows.
  p.visible = menu.height - p.reserved - 2;
  drawLines(p);
  // Declared after p, so it is destroyed first and the handler's reference to p stays valid for as
  // long as the scope exists.
  MouseScope mouse([&p](const MouseReport& m) { MOUSEKEYS(mouseKeys(p, m)); });
  for (;;) {
    moveHighlight(p);
    SETPOS(1, 1);
    // Letters match in either case, as the hot keys are stored in capitals. Keys with a case of
    // their own below, such as blank and backspace, are never looked up as hot keys.
    const int key = UPCASE(GETKEY());
    switch (key) {
      case KEY_ENTER: return p.selected;
      case KEY_ESC: return -1;
      case KEY_F1: return KEY_F1;
      case ' ': case KEY_RIGHT: case KEY_DOWN: stepNext(p); break;
      case KEY_BS: case KEY_LEFT: case KEY_UP: stepPrev(p); break;
      default: {
        // Searched from the end: of two items with one key the later wins.
        const int k = LASTPOS(menu.hotKeys, key);
        // LASTPOS counts from 1 and gives 0 for no match, hence the k - 1 below.
        if (k == 0) {
          BEEP();
          break;
        }
        p.previous = p.selected;
        p.selected = k - 1;
        // Shows the bar on the chosen item before returning, since the loop will not draw it
        // again.
        moveHighlight(p);
        return p.selected;
      }
    }
  }
}

int QUICKMENU(const QuickDef& quick) {
  MESSAGE(0, quick.message);
  const int key = UPCASE(GETKEY());
  const int k = LASTPOS(quick.letters, key);
  if (k == 0) {
    BEEP();
    return -1;
  }
  return k - 1;
}

// ---- the Generate submenu and its notice ----

void UNDERCONSTRUCTION() {
  // The window covers rows 8 to 13 and columns 30 to 68. The texts are placed by absolute
  // position, 31 characters from column 34, which leaves three blanks on each side; moving the
  // window means moving them as well.
  static const WindowDef notice{" PRE-RELEASE ", 8, 30, 6, 39};
  const int pos = GETPOS();
  SAVSCREEN();
  AttrWord attr = curAttr;
  OPENWIN(notice, hiliteAttr);
  SETPOS(10, 34);
  PUTSTR("THIS FEATURE UNDER CONSTRUCTION");
  SETPOS(11, 34);
  PUTSTR("  (any key to return to menu)  ");
  BELL();
  GETKEY();
  curAttr = attr;
  RESTSCREEN();
  RESTPOS(pos);
}

int GENERATEMENU(MenuDef& menu) {
  for (;;) {
    const int k = PULLDOWN(menu);
    // genMenu has items 0 to 6 only, so GEN_HARBOUR_ITEM can come just from prgGenMenu.
    if (k == 0 || k == GEN_HARBOUR_ITEM) return k;
    // KEY_F1 is positive, so without this test it would pass for an item and bring up the notice.
    if (k == KEY_F1) {
      BEEP();
      return -1;
    }
    if (k < 0) return -1;
    UNDERCONSTRUCTION();
  }
}

// ---- menu data ----

const char* const MOVIE_STEP_OFF = "  toggle single-step playback(now OFF)";
// The trailing blank gives both texts the same length, 38 characters.
const char* const MOVIE_STEP_ON = "  toggle single-step playback(now ON) ";

#define PANO_BLANKS39 "                                       "
char genMenuTitle[GEN_TITLE_SIZE] = ".PRG CODE";
// movieMenu's headings point into these buffers, so text written here shows at the next drawing
// without touching the menu.
char movieStatus[4][MOVIE_STATUS_LEN + 1] = {PANO_BLANKS39, PANO_BLANKS39, PANO_BLANKS39,
                                             PANO_BLANKS39};
// Checks that the macro holds exactly 39 blanks plus the terminator.
static_assert(sizeof(PANO_BLANKS39) == MOVIE_STATUS_LEN + 1);
#undef PANO_BLANKS39

namespace {

// Positions tie the tables together: the nth hot key selects the nth item, and callers receive
// that number, so reordering items changes the results. The height is lineCount + 4, for two
// borders and two footer rows; the other menus here keep the same relation, so all their lines
// show and the selection wraps around.
const MenuDef MAIN_INIT{
    {"F2:MAIN MENU", 1, 1, 22, 43}, 18, 0,
    {"   L:Load from PANO screen file (.PN)", "   O:Overlay .PN file on current screen",
     "   A:import from ASCII file", "   D:import from dBASE program file",
     "   G:import whole program (GETs, boxes)",
     "   S:Save to PANO screen file (.PN)", "   X:export to ASCII file", "   P:.PRG code",
     "   F:.FMT file", "   M:.MRD (memory resident display) code",
     " C:set screen background Color", " Z:Zap entire screen"},
    "LOADGSXPFMCZ",
    {" LOAD SCREEN", "", " SAVE SCREEN", "", " GENERATE", ""},
    {}};

constexpr MenuDef GEN_INIT{
    {genMenuTitle, 11, 12, 13, 51}, 9, 0,
    {"  S:display code for full Screen", "  M:Menu code for boxes on screen",
     "  P:Pull-down menu code for boxes on screen", "  H:pop-up Help code for boxes on screen",
     "  G:Generic code for Edit/Update/Browse",
     "  F:Filecard display code for Edit/Update/Browse",
     "  C:Edit/Update/Browse using Customized code"},
    "SMPHGFC",
    {" GENERATE...", ""},
    {}};

// The .PRG submenu: the Generate items and, one line lower, the program's
// second form.
constexpr MenuDef withHarbourItem(MenuDef m) {
  // Height and lineCount grow together, so the added line is visible without scrolling.
  m.height = static_cast<int16_t>(m.height + 1);
  m.lineCount = static_cast<int16_t>(m.lineCount + 1);
  m.items[GEN_HARBOUR_ITEM] = "  X:display code for Harbour/Clipper 5";
  // Overwrites the terminator after the seven Generate keys; the next element is zero already and
  // ends the longer string.
  m.hotKeys[GEN_HARBOUR_ITEM] = 'X';
  return m;
}
constexpr MenuDef PRG_GEN_INIT = withHarbourItem(GEN_INIT);
// Stops the build if an eighth Generate item is added, which the Harbour item would otherwise
// overwrite.
static_assert(GEN_INIT.items[GEN_HARBOUR_ITEM] == nullptr && GEN_INIT.hotKeys[GEN_HARBOUR_ITEM] == 0,
              "the Harbour item follows the last Generate item");

const MenuDef EDIT_INIT{
    {"F3:EDIT", 1, 10, 11, 30}, 7, 0,
    {" M:Move area", " C:Copy area", " D:Delete area"},
    "MCD",
    {"AREA EDITING", "", "(Insert, Delete & Backspace", " are always available)"},
    {}};

const MenuDef FIELD_INIT{
    {"F4:FIELD", 1, 13, 17, 40}, 13, 0,
    {" S:Select working .DBF", " E:Existing field (from working .DBF)", " N:New field",
     " M:Move field", " D:Delete field", " R:Revise field definition",
     " F:show Formats/show Field names", " C:change field display Color"},
    "SENMDRFC",
    {"ADD FIELD", "   (no .DBF currently in use)", "", "EDIT FIELD",
     "   (currently showing Field names)"},
    {}};

// The hot-key literal is split because the E that follows \xD1 is a hex digit and would be read as
// part of the escape. The codes 0xC9 and 0xD1 stand at the places of the PgUp and PgDn items.
const MenuDef BOX_INIT{
    {"F5:BOX", 1, 23, 21, 38}, 17, 0,
    {"  S:Single line border", "  D:Double line border", "  N:No border (color box)",
     "  M:Move box", "  C:Change box shape", "  PgUp:Pop box to top of screen",
     "  PgDn:Push box to bottom of screen", "  E:Erase box", "  U:Unbox (leave contents)",
     "  F:Fill box with text from below", "  O:Outline color", "  I:Inside color"},
    "SDNMC\xC9\xD1"
    "EUFOI",
    {" CREATE BOX", "", " EDIT BOX", "", " SET BOX COLORS"},
    {}};

const MenuDef DRAW_INIT{
    {"F6:DRAW", 1, 27, 17, 48}, 13, 0,
    {"  S:Single lines: \xB3 \xC4", "  D:Double lines: \xBA \xCD", "  B:Blanks",
     "  X:Any character you want", "  J:Join line junction at cursor",
     "  A:Join all line junctions on screen"},
    "SDBXJA",
    {" CONVERT DRAW KEYS TO", "   (Draw keys are:", "   Up/Down/Left/Right: one character",
     "   ^Home/^End: to left/right of screen or box",
     "   PgUp/PgDn: to top/bottom of screen or box)", "", " JOIN"},
    {}};

// B, P, R and E occur twice, and the search from the end gives them to the play items: B returns
// 4, not 0. The recording items are reached by arrow keys or mouse.
const MenuDef MOVIE_INIT{
    {"MOVIES", 3, 32, 22, 42}, 18, 0,
    {"    begin recording to file", "    pause recording", "    resume recording",
     "    end recording", "    begin playing from a file", "    pause playing",
     "    resume playing", "    end playing", MOVIE_STEP_OFF},
    "BPREBPRES",
    {"  RECORD", movieStatus[0], "  PLAY", movieStatus[1], movieStatus[2], movieStatus[3],
     "  (up to 3 files can be in PLAY at one", "  (time -- i.e. 1 playing and 2 paused)", ""},
    {}};

// Display order of each menu: one letter per line, I an item, H a heading;
// the slots of each kind are taken in order.
struct MenuLayout {
  MenuDef* menu;
  const char* order;
};
const MenuLayout LAYOUTS[] = {
    {&mainMenu, "HIIIIIHHIIHHIIIHII"}, {&genMenu, "HIIIIHIII"}, {&prgGenMenu, "HIIIIHIIII"},
    {&editMenu, "HIIIHHH"},           {&fieldMenu, "HIHIIHHIIIIHI"},
    {&boxMenu, "HIIIHHIIIIIIIHHII"},  {&drawMenu, "HIIIIHHHHHHII"},
    {&movieMenu, "HIIIIHHIIIIHHHHHHI"},
};

void buildLines(MenuDef& m, const char* order) {
  // Two separate counters number the slots. For "HIHI" the lines become heading 0, item 0, heading
  // 1, item 1.
  uint8_t item = 0, heading = 0;
  for (int i = 0; order[i] && i < MENU_SLOTS; ++i)
    m.lines[i] = order[i] == 'I' ? MenuLine{LINE_ITEM, item++} : MenuLine{LINE_HEADING, heading++};
}

}  // namespace

// The working copies start with zeroed lines, which all refer to item 0, so BUILDMENUS has to run
// before a menu is opened.
MenuDef mainMenu = MAIN_INIT;
MenuDef genMenu = GEN_INIT;
MenuDef prgGenMenu = PRG_GEN_INIT;
MenuDef editMenu = EDIT_INIT;
MenuDef fieldMenu = FIELD_INIT;
MenuDef boxMenu = BOX_INIT;
MenuDef drawMenu = DRAW_INIT;
MenuDef movieMenu = MOVIE_INIT;

const QuickDef mainQuick{"   Main menu commands: L, O, A, D, G, S, X, P, F, I, C, Z", "LOADGSXPFICZ"};
const QuickDef editQuick{"   Edit commands: M(ove), C(opy), D(elete)", "MCD"};
const QuickDef fieldQuick{"   Field commands: S, E, N, M, D, R, F, C", "SENMDRFC"};
const QuickDef boxQuick{"   Box commands: S, D, N, M, C, PgUp, PgDn, E, U, F, O, I",
                        "SDNMC\xC9\xD1"
                        "EUFOI"};
const QuickDef drawQuick{"Draw commands: S, D, B, X, J, A", "SDBXJA"};

void resetMenus() {
  // Title and status texts are refilled in place, because the initial menus hold pointers to these
  // buffers and copying them back does not restore the contents.
  std::strcpy(genMenuTitle, ".PRG CODE");
  for (auto& s : movieStatus) {
    std::memset(s, ' ', MOVIE_STATUS_LEN);
    s[MOVIE_STATUS_LEN] = 0;
  }
  // The copy also undoes replaced item and heading pointers, and it clears the display lines, so
  // BUILDMENUS must follow before the next opening.
  mainMenu = MAIN_INIT;
  genMenu = GEN_INIT;
  prgGenMenu = PRG_GEN_INIT;
  editMenu = EDIT_INIT;
  fieldMenu = FIELD_INIT;
  boxMenu = BOX_INIT;
  drawMenu = DRAW_INIT;
  movieMenu = MOVIE_INIT;
}

void BUILDMENUS() {
  // Can be repeated: the slots are numbered from zero again and the same lines are overwritten.
  for (const MenuLayout& l : LAYOUTS) buildLines(*l.menu, l.order);
  BUILDSPECIAL();
}

}  // namespace pano
