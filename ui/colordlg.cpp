// The colour selection dialog. Nothing is kept between calls but the title in
// the dialog's window; colorDialogHidden outlives calls.
#include "ui/colordlg.h"

#include <vector>

#include "core/mouse.h"
#include "core/screensave.h"
#include "ui/menus.h"

namespace pano {

bool colorDialogHidden = false;

namespace {

// The bits already sit at their place in the attribute word, so a foreground entry, a background
// entry and the blink bit combine with a plain OR.
struct ColorEntry {
  int row;
  AttrWord bits;
  const char* name;
};

constexpr int FG_COUNT = 16, BG_COUNT = 8;
// The masks do not overlap and together cover the high byte; whatever the low byte of an incoming
// attribute holds is dropped from the result.
constexpr AttrWord FG_MASK = 0x0F00, BG_MASK = 0x7000, BLINK_BIT = 0x8000;
constexpr int MARKER = 0x10;
constexpr int RIGHT_COL = 49, LEFT_COL = 1;

// Table order is screen order from row 7 down, so one index step is one row; moveEntry and
// mouseKeys both count on this.
const ColorEntry FOREGROUND[FG_COUNT] = {
    {7, 0x0F00, " HI WHITE   "}, {8, 0x0700, " WHITE      "},  {9, 0x0E00, " HI YELLOW  "},
    {10, 0x0600, " YELLOW     "}, {11, 0x0D00, " HI MAGENTA "}, {12, 0x0500, " MAGENTA    "},
    {13, 0x0C00, " HI RED     "}, {14, 0x0400, " RED        "}, {15, 0x0B00, " HI CYAN    "},
    {16, 0x0300, " CYAN       "}, {17, 0x0A00, " HI GREEN   "}, {18, 0x0200, " GREEN      "},
    {19, 0x0900, " HI BLUE    "}, {20, 0x0100, " BLUE       "}, {21, 0x0800, " HI BLACK   "},
    {22, 0x0000, " BLACK      "},
};

const ColorEntry BACKGROUND[BG_COUNT] = {
    {7, 0x7000, " WHITE      "},  {8, 0x6000, " YELLOW     "}, {9, 0x5000, " MAGENTA    "},
    {10, 0x4000, " RED        "}, {11, 0x3000, " CYAN       "}, {12, 0x2000, " GREEN      "},
    {13, 0x1000, " BLUE       "}, {14, 0x0000, " BLACK      "},
};

// Title and column are placeholders that PICKCOLOR overwrites on each call, before the window is
// drawn or hit-tested.
WindowDef colorWindow{"", 1, RIGHT_COL, 25, 32};

struct Dialog {
  // Indexes into the two tables; the old pair remembers where the markers were last drawn, so that
  // they can be erased.
  int fg = 0, bg = 0, oldFg = 0, oldBg = 0;
  AttrWord blink = 0;
  bool background = false;  // the active column
  int c = RIGHT_COL;
};

int findEntry(const ColorEntry* table, int count, AttrWord bits) {
  for (int i = 0; i < count; ++i)
    if (table[i].bits == bits) return i;
  // Not reached from PICKCOLOR: the tables hold all 16 foreground and all 8 background values that
  // the masks let through.
  return 0;
}

void putAt(int row, int col, const char* s, AttrWord attr) {
  // curAttr stays changed after the call, which is why callers using other attributes set it back
  // to textAttr.
  curAttr = attr;
  SETPOS(row, col);
  PUTSTR(s);
}

void drawNames(const Dialog& d) {
  for (const ColorEntry& e : FOREGROUND) putAt(e.row, d.c + 3, e.name, e.bits);
  for (const ColorEntry& e : BACKGROUND) putAt(e.row, d.c + 18, e.name, e.bits);
}

void drawHeadings(const Dialog& d) {
  putAt(5, d.c + 4, "Foreground", d.background ? textAttr : hiliteAttr);
  putAt(5, d.c + 19, "Background", d.background ? hiliteAttr : textAttr);
  curAttr = textAttr;
}

// The active column's marker blinks.
void drawMarker(int oldRow, int row, int col, bool active) {
  // Erasing comes first because oldRow and row may be equal; the other order would wipe the new
  // marker.
  putAt(oldRow, col, " ", textAttr);
  curAttr = active ? static_cast<AttrWord>(textAttr | BLINK_BIT) : textAttr;
  SETPOS(row, col);
  PUTCHR(MARKER);
  curAttr = textAttr;
}

// Both columns are redrawn even if one index moved, since a column switch changes which marker
// blinks.
void drawMarkers(Dialog& d) {
  drawMarker(FOREGROUND[d.oldFg].row, FOREGROUND[d.fg].row, d.c + 2, !d.background);
  drawMarker(BACKGROUND[d.oldBg].row, BACKGROUND[d.bg].row, d.c + 17, d.background);
  d.oldFg = d.fg;
  d.oldBg = d.bg;
}

void drawBlink(const Dialog& d) { putAt(21, d.c + 20, d.blink ? "BLINK ON " : "BLINK OFF", textAttr); }

void drawDialog(Dialog& d) {
  OPENWIN(colorWindow, frameAttr);
  curAttr = textAttr;
  drawNames(d);
  drawHeadings(d);
  drawMarkers(d);
  drawBlink(d);
  putAt(24, d.c + 2, "(B toggles BLINK on/off)", textAttr);
}

void drawSample(const Dialog& d, AttrWord attr) {
  static const char* const SAMPLE[3] = {"                          ", " COLOR SELECTION EXAMPLE  ",
                                        "                          "};
  for (int i = 0; i < 3; ++i) putAt(2 + i, d.c + 3, SAMPLE[i], attr);
  curAttr = textAttr;
}

void moveEntry(Dialog& d, int step) {
  int& index = d.background ? d.bg : d.fg;
  const int count = d.background ? BG_COUNT : FG_COUNT;
  // Adding count keeps the sum from going negative, so the lists wrap: from index 0, step -1 of 16
  // gives 15 % 16 = 15, and from 15, step 1 gives 32 % 16 = 0.
  index = (index + step + count) % count;
}

// A click on a colour's name (or its marker) is the key to its column and
// the steps to it; on the blink line B; outside the window Enter, which
// takes the colour as it stands.
std::vector<KeyCode> mouseKeys(const Dialog& d, const MouseReport& m) {
  if (m.kind != MouseReport::PRESS || m.button != 0) return {};
  if (!INWINDOW(colorWindow, m.row, m.col)) return {KEY_ENTER};
  if (m.row == 21 && m.col >= d.c + 20 && m.col < d.c + 29) return {'B'};
  const bool background = m.col >= d.c + 17 && m.col < d.c + 30;
  // A column's hit area is its marker cell plus the 12-character name; the two cells between the
  // columns give no keys.
  if (!background && (m.col < d.c + 2 || m.col >= d.c + 15)) return {};
  const ColorEntry* table = background ? BACKGROUND : FOREGROUND;
  const int count = background ? BG_COUNT : FG_COUNT;
  for (int i = 0; i < count; ++i) {
    if (table[i].row != m.row) continue;
    std::vector<KeyCode> keys;
    // The switch must precede the steps, which act on the active column. With foreground active
    // and bg at 7, a click on background row 12 (index 5) gives KEY_RIGHT and two KEY_UP.
    if (background != d.background) keys.push_back(KEY_RIGHT);
    const int from = background ? d.bg : d.fg;
    for (int k = from; k < i; ++k) keys.push_back(KEY_DOWN);
    for (int k = from; k > i; --k) keys.push_back(KEY_UP);
    return keys;
  }
  return {};
}

}  // namespace

void resetColorDialog() {
  colorDialogHidden = false;
  colorWindow.title = "";
}

AttrWord PICKCOLOR(const char* title, AttrWord current, const ColorPreview& preview,
                   int rightSide) {
  // Taken once: a save made here must be matched by its restore even if F10
  // switches the flag while the dialog runs.
  const bool hidden = colorDialogHidden;
  Dialog d;
  d.c = rightSide ? RIGHT_COL : LEFT_COL;
  colorWindow.title = title;
  // Must equal d.c: INWINDOW tests against colorWindow, while drawing and the other hit tests use
  // d.c.
  colorWindow.col = static_cast<int16_t>(d.c);
  if (!hidden) SAVSCREEN();
  // For example, 0x9E00 splits into blink 0x8000, fg index 2 (0x0E00) and bg index 6 (0x1000).
  d.blink = current & BLINK_BIT;
  d.fg = d.oldFg = findEntry(FOREGROUND, FG_COUNT, current & FG_MASK);
  d.bg = d.oldBg = findEntry(BACKGROUND, BG_COUNT, current & BG_MASK);
  if (!hidden) drawDialog(d);
  // With the dialog hidden there is nothing to click on.
  MouseScope mouse([&d, hidden](const MouseReport& m) {
    if (!hidden) MOUSEKEYS(mouseKeys(d, m));
  });
  for (;;) {
    // Rebuilt on each pass, so the accepting keys return the selection as last changed, Esc
    // included; the incoming value is not restored.
    const AttrWord attr = BACKGROUND[d.bg].bits | FOREGROUND[d.fg].bits | d.blink;
    if (!hidden) {
      drawSample(d, attr);
      // Runs before the first key and again after keys that change nothing. The test is needed
      // because calling an empty std::function throws.
      if (preview) preview(attr);
      SETPOS(1, 1);
    }
    const int key = UPCASE(GETKEY());
    switch (key) {
      case KEY_UP: moveEntry(d, -1); if (!hidden) drawMarkers(d); break;
      case KEY_DOWN: moveEntry(d, 1); if (!hidden) drawMarkers(d); break;
      case KEY_LEFT: case KEY_RIGHT:
        d.background = !d.background;
        if (!hidden) { drawHeadings(d); drawMarkers(d); }
        break;
      case 'B': d.blink ^= BLINK_BIT; if (!hidden) drawBlink(d); break;
      case KEY_ENTER: case KEY_ESC: case 'Q':
        if (!hidden) RESTSCREEN();
        return attr;
      default: break;
    }
  }
}

}  // namespace pano
