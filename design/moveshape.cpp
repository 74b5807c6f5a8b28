// Moving and reshaping a Box record's inside Plane with the keyboard. Each
// step repaints only the strip the Plane uncovered and the Plane itself (a
// move) or two rows or columns (a resize). While shaping, the Planes keep
// absolute 80-byte rows so that text cut off by shrinking can come back.
#include "design/moveshape.h"

#include <algorithm>

#include "core/display.h"
#include "core/inflight.h"
#include "design/draw.h"
#include "design/fields.h"

namespace pano {

namespace {

constexpr const char* MOVE_GUIDE =
    "MOVE KEYS: \x18 \x19 \x1A \x1B PgUp PgDn ^Home ^End Home End    Esc:quit";
constexpr const char* SHAPE_GUIDE =
    "Use arrow keys to change box dimensions...type ESC when done";
// The painted rows are 1..24 of the plane stack (screen rows 2..25).
constexpr int FIRST_PLANE_ROW = 1;
constexpr int LAST_PLANE_ROW = SCREEN_ROWS - 1;
constexpr int LAST_PLANE_COL = SCREEN_COLS - 1;
constexpr AttrWord GUIDE_ATTR = 0x0900;  // bright blue on black
constexpr AttrWord AFTER_GUIDE_ATTR = 0x0F00;

struct Rect {
  int row, col, height, width;
};

void showGuide(const char* text) {
  SETPOS(1, 1);
  // Set rather than masked from curAttr: a new box is shaped before any
  // repaint has left curAttr at bright white.
  curAttr = GUIDE_ATTR;
  CLREOL();
  PUTSTR(text);
  curAttr = AFTER_GUIDE_ATTR;
}

void repaintRect(const Rect& r, int from) {
  if (r.height > 0 && r.width > 0) REPAINT(r.row, r.col, r.height, r.width, from);
}

Rect rectOf(const Plane* p) { return {p->top, p->left, p->height, p->width}; }

enum StepResult { STEP_IGNORED, STEP_REFUSED, STEP_DONE };

// The shift one move key asks for; STEP_REFUSED when it would leave the
// painted area.
StepResult moveShift(const Plane* p, int key, int& drow, int& dcol) {
  const int T = p->top, L = p->left, h = p->height, w = p->width;
  drow = dcol = 0;
  switch (key) {
    case KEY_UP: if (T < FIRST_PLANE_ROW + 1) return STEP_REFUSED; drow = -1; break;
    case KEY_DOWN: if (T > LAST_PLANE_ROW - h) return STEP_REFUSED; drow = 1; break;
    case KEY_LEFT: if (L < 1) return STEP_REFUSED; dcol = -1; break;
    case KEY_RIGHT: if (L > LAST_PLANE_COL - w) return STEP_REFUSED; dcol = 1; break;
    case KEY_PGUP: drow = FIRST_PLANE_ROW - T; break;
    case KEY_PGDN: drow = SCREEN_ROWS - h - T; break;
    case KEY_CTRL_HOME: dcol = -L; break;
    case KEY_CTRL_END: dcol = SCREEN_COLS - w - L; break;
    case KEY_HOME: drow = FIRST_PLANE_ROW - T; dcol = -L; break;
    case KEY_END: drow = SCREEN_ROWS - h - T; dcol = SCREEN_COLS - w - L; break;
    default: return STEP_IGNORED;
  }
  return STEP_DONE;
}

// The old cells that the Plane's new place no longer covers; T and L are
// the place before the key.
Rect uncoveredStrip(const Plane* p, int key, int T, int L) {
  const int top = p->top, left = p->left, h = p->height, w = p->width;
  switch (key) {
    case KEY_UP: return {top + h, left, 1, w};
    case KEY_DOWN: return {top - 1, left, 1, w};
    case KEY_LEFT: return {top, left + w, h, 1};
    case KEY_RIGHT: return {top, left - 1, h, 1};
    case KEY_PGUP: {
      int first = std::max(T, top + h);
      return {first, left, T + h - first, w};
    }
    case KEY_PGDN: return {T, left, std::min(h, top - T), w};
    case KEY_CTRL_HOME: {
      int first = std::max(L, left + w);
      return {top, first, h, L + w - first};
    }
    case KEY_CTRL_END: return {top, L, h, std::min(w, left - L)};
    default: return {T, L, h, w};  // Home and End: the whole old rectangle
  }
}

void moveStep(Plane* p, int key, int n, int start) {
  int drow, dcol;
  StepResult r = moveShift(p, key, drow, dcol);
  if (r == STEP_REFUSED) BEEP();
  if (r != STEP_DONE) return;
  const int T = p->top, L = p->left;
  SHIFTPL(p, drow, dcol);
  repaintRect(uncoveredStrip(p, key, T, L), n);
  repaintRect(rectOf(p), start);
}

// One resize key; the inside Plane changes first, then its border.
void shapeStep(Plane* p, Plane* o, int b, int key, int n, int grow) {
  switch (key) {
    case KEY_UP:
      if (p->height <= 1) { BEEP(); return; }
      --p->height;
      BORDERSTEP(o, b, -1, 0);
      repaintRect({p->top + p->height - 1, p->left, 2, p->width}, n);
      break;
    case KEY_DOWN:
      if (p->top + p->height > LAST_PLANE_ROW) { BEEP(); return; }
      ++p->height;
      BORDERSTEP(o, b, +1, 0);
      repaintRect({p->top + p->height - 2, p->left, 2, p->width}, grow);
      break;
    case KEY_LEFT:
      if (p->width <= 1) { BEEP(); return; }
      --p->width;
      BORDERSTEP(o, b, -1, 1);
      repaintRect({p->top, p->left + p->width - 1, p->height, 2}, n);
      break;
    case KEY_RIGHT:
      if (p->left + p->width > LAST_PLANE_COL) { BEEP(); return; }
      ++p->width;
      BORDERSTEP(o, b, +1, 1);
      repaintRect({p->top, p->left + p->width - 2, p->height, 2}, grow);
      break;
  }
}

// The cells of an outline Plane in absolute row storage. Reading an
// unallocated row gives transparent; a row is allocated only when a visible
// character is written into it. Addresses are re-read on every access
// because an allocation may move the pool's blocks.
class OutlineCells {
 public:
  explicit OutlineCells(Plane* o) : o_(o) {}
  int get(int r, int c) const {
    const uint8_t* row = ROWPTR(o_, r);
    return row ? row[c] : CELL_TRANSPARENT;
  }
  void set(int r, int c, int v) {
    if (v == CELL_TRANSPARENT && o_->rows[r] == NULL_HANDLE) return;
    ensure(r);
    SPADDR(o_->rows[r])[c] = static_cast<uint8_t>(v);
  }
  void ensure(int r) {
    if (o_->rows[r] == NULL_HANDLE) o_->rows[r] = NEWROW(SCREEN_COLS, CELL_TRANSPARENT);
  }
  void release(int r) {
    if (o_->rows[r] != NULL_HANDLE) o_->rows[r] = FREEROW(o_->rows[r]);
  }
  // Row to takes row from's buffer; from becomes unallocated. A buffer still
  // held by row to is released first: a column shortened earlier in the same
  // shaping leaves its old bottom row allocated (holding only transparent
  // cells) below a frame, and taking it over would lose that block.
  void moveRow(int from, int to) {
    release(to);
    o_->rows[to] = o_->rows[from];
    o_->rows[from] = NULL_HANDLE;
  }

 private:
  Plane* o_;
};

void stepPoint(OutlineCells& cell, int T, int L, int horizontal) {
  if (horizontal) {
    cell.set(T, L, lineChars.horiz);
    cell.set(T, L + 1, lineChars.horiz);
  } else {
    cell.set(T, L, lineChars.vert);
    cell.ensure(T + 1);
    cell.set(T + 1, L, lineChars.vert);
  }
}

// A single row, width 2 or more.
void stepRow(OutlineCells& cell, int T, int L, int R, int delta, int horizontal) {
  if (horizontal) {
    cell.set(T, delta > 0 ? R + 1 : R, delta > 0 ? lineChars.horiz : CELL_TRANSPARENT);
    return;
  }
  cell.set(T, L, lineChars.tl);
  cell.set(T, R, lineChars.tr);
  cell.ensure(T + 1);
  cell.set(T + 1, L, lineChars.bl);
  for (int c = L + 1; c < R; ++c) cell.set(T + 1, c, lineChars.horiz);
  cell.set(T + 1, R, lineChars.br);
}

// A single column, height 2 or more.
void stepColumn(OutlineCells& cell, int T, int B, int L, int delta, int horizontal) {
  if (!horizontal) {
    if (delta > 0) {
      cell.ensure(B + 1);
      cell.set(B + 1, L, lineChars.vert);
    } else {
      cell.set(B, L, CELL_TRANSPARENT);
    }
    return;
  }
  cell.set(T, L, lineChars.tl);
  cell.set(T, L + 1, lineChars.tr);
  for (int r = T + 1; r < B; ++r) cell.set(r, L + 1, lineChars.vert);
  cell.set(B, L, lineChars.bl);
  cell.set(B, L + 1, lineChars.br);
}

// A frame of two or more rows and columns: its bottom edge moves.
void stepFrameHeight(OutlineCells& cell, int T, int B, int L, int R, int delta) {
  if (delta > 0) {
    cell.moveRow(B, B + 1);
    cell.ensure(B);
    cell.set(B, L, lineChars.vert);
    cell.set(B, R, lineChars.vert);
    return;
  }
  cell.moveRow(B, B - 1);
  if (B - 1 == T) {  // two rows become a horizontal line
    cell.set(T, L, lineChars.horiz);
    cell.set(T, R, lineChars.horiz);
  }
}

// A frame of two or more rows and columns: its right edge moves.
void stepFrameWidth(OutlineCells& cell, int T, int B, int L, int R, int delta) {
  if (delta > 0) {
    cell.set(T, R, lineChars.horiz);
    cell.set(T, R + 1, lineChars.tr);
    for (int r = T + 1; r < B; ++r) {
      cell.set(r, R + 1, cell.get(r, R));
      cell.set(r, R, CELL_TRANSPARENT);
    }
    cell.set(B, R, lineChars.horiz);
    cell.set(B, R + 1, lineChars.br);
    return;
  }
  const bool wide = R - L + 1 > 2;
  cell.set(T, R, CELL_TRANSPARENT);
  cell.set(T, R - 1, wide ? lineChars.tr : lineChars.vert);
  for (int r = T + 1; r < B; ++r) {
    cell.set(r, R - 1, cell.get(r, R));
    cell.set(r, R, CELL_TRANSPARENT);
  }
  cell.set(B, R, CELL_TRANSPARENT);
  cell.set(B, R - 1, wide ? lineChars.br : lineChars.vert);
}

// A box caught while shaping keeps the size it has, in relative rows.
void settleShape(void* record) {
  Box* b = static_cast<Box*>(record);
  RELPL(b->inside);
  if (b->border) RELPL(b->outline);
}

}  // namespace

int MOVEBOX(Box* record) {
  Plane* p = record->inside;
  showGuide(MOVE_GUIDE);
  const int before = COUNTPL();
  LIFTFIELDS(p);
  InFlight riding([](void*) { DROPFIELDS(); }, nullptr);
  const bool carried = COUNTPL() > before;  // the carrier went in at index 1
  MARKPL(p);
  if (carried) marks[1] = 1;
  const int k = FINDPL(p), n = COUNTPL();
  const int start = p->fill == CELL_TINT ? n : k;
  repaintRect(rectOf(p), start);
  for (;;) {
    SETPOS(p->top + 1, p->left + 1);
    int key = GETKEY();
    if (key == KEY_ESC) break;
    moveStep(p, key, n, start);
  }
  DROPFIELDS();
  TOPLINE();
  SETPOS(p->top + 1, p->left + 1);
  return 0;
}

int SHAPEBOX(Box* record) {
  Plane* p = record->inside;
  Plane* o = record->outline;
  const int b = record->border;
  showGuide(SHAPE_GUIDE);
  if (b) ABSPL(o);
  ABSPL(p);
  InFlight shaping(settleShape, record);
  const LineChars kept = lineChars;
  SETLINES(b);
  const int k = FINDPL(p), n = COUNTPL();
  const int grow = p->fill == CELL_TINT ? n : k;
  repaintRect(rectOf(p), grow);
  for (;;) {
    SETPOS(p->top + p->height, p->left + p->width);
    int key = GETKEY();
    if (key == KEY_ESC) break;
    shapeStep(p, o, b, key, n, grow);
  }
  TOPLINE();
  RELPL(p);
  if (b) RELPL(o);
  lineChars = kept;
  SETPOS(p->top + 1, p->left + 1);
  return 0;
}

void BORDERSTEP(Plane* o, int border, int delta, int horizontal) {
  if (border == 0 || !o) return;
  OutlineCells cell(o);
  const int T = o->top, B = o->top + o->height - 1;
  const int L = o->left, R = o->left + o->width - 1;
  if (o->height == 1 && o->width == 1)
    stepPoint(cell, T, L, horizontal);
  else if (o->height == 1)
    stepRow(cell, T, L, R, delta, horizontal);
  else if (o->width == 1)
    stepColumn(cell, T, B, L, delta, horizontal);
  else if (horizontal)
    stepFrameWidth(cell, T, B, L, R, delta);
  else
    stepFrameHeight(cell, T, B, L, R, delta);
  if (horizontal)
    o->width = static_cast<uint16_t>(o->width + delta);
  else
    o->height = static_cast<uint16_t>(o->height + delta);
}

}  // namespace pano
