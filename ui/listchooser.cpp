// The list chooser: a grid of short strings in a pop-up window, moved by
// arrows, Home/End and type-ahead search; and the special-character list,
// built once at start and kept with its last choice.
#include "ui/listchooser.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/mouse.h"

namespace pano {

ListDef specialList;

namespace {

constexpr int TYPED_MAX = 99;

char specialText[SPECIAL_COUNT][3];
const char* specialItems[SPECIAL_COUNT];

struct Chooser {
  explicit Chooser(ListDef& l) : list(l) {}
  ListDef& list;
  int selected = 0, previous = 0, first = 0;
  int columns = 1, shown = 0;
  std::vector<int> cellRow, cellCol;  // screen position of each shown cell
  char typed[TYPED_MAX + 1] = {};
  int typedLen = 0;
};

void layoutGrid(Chooser& c) {
  const ListDef& l = c.list;
  c.columns = l.cellWidth > 0 ? (l.width - 2) / l.cellWidth : 0;
  if (c.columns < 1) c.columns = 1;
  const int cells = (l.height - 2) * c.columns;
  c.shown = cells < l.count ? cells : l.count;
  if (c.shown < 0) c.shown = 0;
  c.cellRow.resize(c.shown);
  c.cellCol.resize(c.shown);
  for (int k = 0; k < c.shown; ++k) {
    c.cellRow[k] = l.row + 1 + k / c.columns;
    c.cellCol[k] = l.col + 1 + (k % c.columns) * l.cellWidth;
  }
}

void drawEntry(const Chooser& c, int entry, AttrWord attr) {
  const int k = entry - c.first;
  if (k < 0 || k >= c.shown || entry >= c.list.count) return;
  curAttr = attr;
  SETPOS(c.cellRow[k], c.cellCol[k]);
  const char* s = c.list.items[entry];
  int n = static_cast<int>(std::strlen(s));
  PUTSTR(s);
  // The last column of each cell stays blank, separating the entries.
  for (; n < c.list.cellWidth - 1; ++n) PUTCHR(' ');
  curAttr = textAttr;
}

// Blanks the grid first, so no entry of an earlier view stays behind.
void drawView(const Chooser& c) {
  curAttr = textAttr;
  CLEARWIN(c.list);
  for (int e = c.first; e < c.first + c.shown && e < c.list.count; ++e) drawEntry(c, e, textAttr);
}

void showSelection(Chooser& c) {
  const int s = c.selected;
  if (s < c.first) {
    c.first = s - s % c.columns;
    drawView(c);
  } else if (s >= c.first + c.shown) {
    c.first = s - c.shown + c.columns - s % c.columns;
    drawView(c);
  } else {
    drawEntry(c, c.previous, textAttr);
  }
  drawEntry(c, s, hiliteAttr);
}

bool search(Chooser& c, int from) {
  for (int i = from; i < c.list.count; ++i) {
    const char* s = c.list.items[i];
    const bool match = c.typedLen == 0 ? s[0] == 0 : std::strncmp(s, c.typed, c.typedLen) == 0;
    if (match) {
      c.selected = i;
      return true;
    }
  }
  BELL();
  return false;
}

void moveTo(Chooser& c, int entry) {
  c.typedLen = 0;
  c.typed[0] = 0;
  c.selected = entry;
}

// A full typed text refuses further keys with the bell, which limits the
// search to entries shorter than TYPED_MAX characters.
void typeAhead(Chooser& c, int key) {
  if (c.typedLen >= TYPED_MAX) {
    BELL();
    return;
  }
  c.typed[c.typedLen++] = static_cast<char>(key);
  c.typed[c.typedLen] = 0;
  if (!search(c, 0)) c.typed[--c.typedLen] = 0;
}

// One key of the choice; returns true when it ends the choice with *result.
bool chooseKey(Chooser& c, int key, int* result) {
  const int s = c.selected, count = c.list.count, cols = c.columns;
  c.previous = s;
  switch (key) {
    case KEY_ESC: *result = -1; return true;
    case KEY_F1: *result = KEY_F1; return true;
    case KEY_ENTER: *result = s; return true;
    case KEY_UP: moveTo(c, s >= cols ? s - cols : (s > 0 ? s - 1 : 0)); break;
    case KEY_LEFT: moveTo(c, s > 0 ? s - 1 : 0); break;
    case KEY_DOWN:
      moveTo(c, s + cols < count ? s + cols : (s + 1 < count ? s + 1 : s));
      break;
    case KEY_RIGHT: moveTo(c, s + 1 < count ? s + 1 : s); break;
    case KEY_HOME: moveTo(c, 0); break;
    case KEY_END: moveTo(c, count - 1); break;
    case KEY_BS:
      if (c.typedLen > 0) c.typed[--c.typedLen] = 0;
      search(c, 0);
      break;
    case ' ': search(c, s + 1); break;
    default: typeAhead(c, key); break;
  }
  return false;
}

// A click on an entry is the steps to it and Enter; a click outside the
// window is Esc; the wheel steps through the entries.
std::vector<KeyCode> mouseKeys(const Chooser& c, const MouseReport& m) {
  const ListDef& l = c.list;
  if (m.kind == MouseReport::WHEEL_UP) return {KEY_UP};
  if (m.kind == MouseReport::WHEEL_DOWN) return {KEY_DOWN};
  if (m.kind != MouseReport::PRESS || m.button != 0) return {};
  if (!INWINDOW(l, m.row, m.col)) return {KEY_ESC};
  for (int k = 0; k < c.shown && c.first + k < l.count; ++k) {
    if (m.row != c.cellRow[k] || m.col < c.cellCol[k] || m.col >= c.cellCol[k] + l.cellWidth) continue;
    const int entry = c.first + k;
    std::vector<KeyCode> keys(static_cast<size_t>(std::abs(entry - c.selected)),
                              entry > c.selected ? KEY_RIGHT : KEY_LEFT);
    keys.push_back(KEY_ENTER);
    return keys;
  }
  return {};
}

}  // namespace

int listEndKey = 0;

void INITLIST(ListDef& list, const char* title, const char* const* items, int count,
              int cellWidth, int width, int row, int col) {
  const int columns = cellWidth > 0 && (width - 2) / cellWidth > 0 ? (width - 2) / cellWidth : 1;
  const int capacity = (23 - row) * columns;
  int height = SCREEN_ROWS;
  if (count <= capacity) height = count / columns + 2 + (count % columns ? 1 : 0);
  list.title = title;
  list.width = static_cast<int16_t>(width);
  list.height = static_cast<int16_t>(height);
  list.row = static_cast<int16_t>(row ? row : SCREEN_ROWS + 1 - height);
  list.col = static_cast<int16_t>(col ? col : 1);
  list.start = 0;
  list.count = static_cast<int16_t>(count);
  list.cellWidth = static_cast<int16_t>(cellWidth);
  list.items = items;
}

int PICKLIST(ListDef& list) {
  Chooser c(list);
  c.selected = c.previous = list.start;
  if (c.selected >= list.count || c.selected < 0) c.selected = c.previous = 0;
  layoutGrid(c);
  OPENWIN(list, frameAttr);
  drawView(c);
  int result = -1;
  MouseScope mouse([&c](const MouseReport& m) { MOUSEKEYS(mouseKeys(c, m)); });
  for (;;) {
    if (list.count > 0) showSelection(c);
    SETPOS(1, 1);
    const int key = UPCASE(GETKEY());
    listEndKey = key;
    if (key == KEY_PASTE) {  // no entry begins with a paste
      BELL();
      continue;
    }
    if (list.count <= 0 && key != KEY_ESC && key != KEY_F1) continue;
    if (chooseKey(c, key, &result)) return result;
  }
}

void BUILDSPECIAL() {
  int n = 0;
  for (int code = 1; code <= 254; ++code) {
    if (code == 0x0A || code == 0x20) continue;
    specialText[n][0] = ' ';
    specialText[n][1] = static_cast<char>(code);
    specialText[n][2] = 0;
    specialItems[n] = specialText[n];
    ++n;
  }
  INITLIST(specialList, "SPECIAL CHARACTER", specialItems, SPECIAL_COUNT, 4, 50, 1, 30);
}

int PICKSPECIAL() {
  const int r = PICKLIST(specialList);
  // Entry 187 is also the F1 result value: the ending key tells them apart.
  if (r < 0 || listEndKey != KEY_ENTER) return 0;
  specialList.start = static_cast<int16_t>(r);
  return static_cast<unsigned char>(specialList.items[r][1]);
}

void resetListChooser() {
  specialList = ListDef{};
  listEndKey = 0;
}

}  // namespace pano
