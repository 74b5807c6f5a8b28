// Plane stack operations. Row buffers live in the handle pool; no address
// read through a Handle is kept across a call that may allocate.
#include "core/planes.h"

#include <algorithm>
#include <cstring>

#include "core/display.h"
#include "core/handedrows.h"
#include "design/boxes.h"

namespace pano {

// Planes fill the entries from index 0 without a gap, and the first nullptr ends the stack; a hole
// would hide the planes under it from the loops below.
Plane* smx[MAX_PLANES];
uint16_t marks[MAX_PLANES];
uint16_t cellAttr;
Plane fieldPlane;
Plane screenPlane;

namespace {
// The composition buffer of REPAINT, one screen of (char | attr << 8) words.
uint16_t composeBuffer[SCREEN_CELLS];
// Written through by callers of GETCELL for a cell no plane covers.
uint8_t scratchCell;

void makeBasePlane(Plane& p, uint16_t attr, uint8_t fill) {
  p = Plane();
  p.top = 0;
  p.left = 0;
  p.height = SCREEN_ROWS;
  p.width = SCREEN_COLS;
  p.attr = attr;
  p.fill = fill;
  p.relative = 1;
}
}  // namespace

void resetPlanes() {
  std::fill(std::begin(smx), std::end(smx), nullptr);
  std::fill(std::begin(marks), std::end(marks), 0);
  cellAttr = 0;
  handedOutRows = 0;
  fieldPlane = Plane();
  screenPlane = Plane();
}

void INITBASEPLANES() {
  makeBasePlane(fieldPlane, FRESH_FIELD_ATTR, CELL_TRANSPARENT);
  makeBasePlane(screenPlane, FRESH_SCREEN_ATTR, ' ');
  // The transparent field plane goes above the screen plane, whose blank fill is opaque and so
  // ends a cell search that found nothing higher.
  ADDPL(&fieldPlane, 0);
  ADDPL(&screenPlane, 1);
}

int COUNTPL() {
  int n = 0;
  while (n < MAX_PLANES && smx[n]) ++n;
  return n;
}

// The position is clamped to 0..n, so a large one appends at the bottom. Adding X at 1 to A B C
// gives A X B C.
int ADDPL(Plane* plane, int position) {
  int n = COUNTPL();
  if (n >= MAX_PLANES) FATAL("ADDPL: smx has max number of planes, bug");
  if (position < 0) position = 0;
  if (position > n) position = n;
  for (int i = n; i > position; --i) smx[i] = smx[i - 1];
  smx[position] = plane;
  return 1;
}

int FINDPL(const Plane* plane) {
  for (int i = 0; i < MAX_PLANES && smx[i]; ++i)
    if (smx[i] == plane) return i;
  return -1;
}

int FREEPL(Plane* plane) {
  int i = FINDPL(plane);
  if (i < 0) FATAL("FREEPL: plane not found in smx array, bug");
  for (; i < MAX_PLANES - 1; ++i) smx[i] = smx[i + 1];
  smx[MAX_PLANES - 1] = nullptr;
  return 1;
}

// The position counts the stack without the plane: moving A of A B C D to 2 gives B C A D.
int RESTACKPL(Plane* plane, int position) {
  FREEPL(plane);
  return ADDPL(plane, position);
}

int INPL(const Plane* p, int row, int col) {
  return p->top <= row && row <= p->top + p->height - 1 && p->left <= col &&
         col <= p->left + p->width - 1;
}

int OVERLAPPL(const Plane* a, const Plane* b) {
  return std::max(a->top, b->top) < std::min(a->top + a->height, b->top + b->height) &&
         std::max(a->left, b->left) < std::min(a->left + a->width, b->left + b->width);
}

Plane* ABOVEPL(const Plane* plane) {
  for (int i = FINDPL(plane) - 1; i >= 0; --i)
    if (OVERLAPPL(smx[i], plane)) return smx[i];
  return nullptr;
}

Plane* BELOWPL(const Plane* plane) {
  int i = FINDPL(plane);
  if (i < 0) return nullptr;
  for (++i; i < MAX_PLANES && smx[i]; ++i)
    if (OVERLAPPL(smx[i], plane)) return smx[i];
  return nullptr;
}

uint8_t* ROWPTR(const Plane* plane, int r) {
  if (r < 0 || r >= SCREEN_ROWS || plane->rows[r] == NULL_HANDLE) return nullptr;
  return SPADDR(plane->rows[r]);
}

// The storage indexes of a cell inside a plane, or false when outside.
static bool cellIndex(const Plane* p, int row, int col, int& r, int& c) {
  if (static_cast<unsigned>(row - p->top) >= p->height ||
      static_cast<unsigned>(col - p->left) >= p->width)
    return false;
  r = p->relative ? row - p->top : row;
  c = p->relative ? col - p->left : col;
  return r >= 0 && r < SCREEN_ROWS;
}

Plane* OWNERPL(int row, int col) {
  for (int i = 0; i < MAX_PLANES && smx[i]; ++i) {
    Plane* p = smx[i];
    int r, c;
    if (!cellIndex(p, row, col, r, c)) continue;
    uint8_t* rowp = ROWPTR(p, r);
    uint8_t v = rowp ? rowp[c] : p->fill;
    if (v != CELL_TRANSPARENT && v != CELL_TINT) return p;
  }
  return nullptr;
}

uint8_t* GETCELL(int row, int col, int create) {
  cellAttr = 0;
  MARKHANDEDOUT(row);  // the caller may write through what it gets
  for (int i = 0; i < MAX_PLANES && smx[i]; ++i) {
    Plane* p = smx[i];
    int r, c;
    if (!cellIndex(p, row, col, r, c)) continue;
    if (p->rows[r] == NULL_HANDLE) {
      if (p->fill == CELL_TRANSPARENT) continue;
      if (cellAttr == 0) cellAttr = p->attr;
      if (p->fill == CELL_TINT) continue;
      if (create) {
        p->rows[r] = NEWROW(p->relative ? p->width : SCREEN_COLS, p->fill);
        return SPADDR(p->rows[r]) + c;
      }
      return &p->fill;
    }
    uint8_t* v = SPADDR(p->rows[r]) + c;
    if (*v == CELL_TRANSPARENT) continue;
    if (cellAttr == 0) cellAttr = p->attr;
    if (*v == CELL_TINT) continue;
    return v;
  }
  // Only reachable for a cell outside the screen or without the base planes:
  // hand back a scratch byte rather than a null location.
  scratchCell = ' ';
  return &scratchCell;
}

void PUTCELL(int ch) {
  // GETCELL runs first because it leaves the colour in cellAttr, which curAttr takes over before
  // PUTCHR. The cursor counts from 1, the planes from 0.
  uint8_t* loc = GETCELL(curRow - 1, curCol - 1, 1);
  *loc = static_cast<uint8_t>(ch);
  curAttr = cellAttr;
  PUTCHR(ch);
}

// PUTCHR would break the line (and scroll the screen on row 25).
void PUTLINEFEEDGLYPH() {
  constexpr uint8_t LINE_FEED = 0x0A;
  *GETCELL(curRow - 1, curCol - 1, 1) = LINE_FEED;
  curAttr = cellAttr;
  POKECHR(LINE_FEED);
  SETPOS(curRow, curCol + 1);
}

namespace {

// One plane cell value over a cell of the buffer: a transparent cell shows
// what is below, a tint cell gives it the plane's colour, any other cell is
// the plane's own.
inline void paintCell(uint16_t& cell, uint8_t v, uint16_t a) {
  const uint16_t painted = static_cast<uint16_t>((v == CELL_TINT ? cell & 0x00FF : v) | a);
  cell = v == CELL_TRANSPARENT ? cell : painted;
}

// A row's cells over n cells of the buffer: blocks of 8 at once in a vector
// register (the same selection as paintCell), then the rest one by one.
constexpr int BLOCK = 8;
inline void paintRun(uint16_t* out, const uint8_t* cells, int n, uint16_t a) {
  using Wide = uint16_t __attribute__((vector_size(2 * BLOCK)));
  using Narrow = uint8_t __attribute__((vector_size(BLOCK)));
  int i = 0;
  for (; i + BLOCK <= n; i += BLOCK) {
    Narrow b;
    Wide c;
    std::memcpy(&b, cells + i, sizeof b);
    std::memcpy(&c, out + i, sizeof c);
    const Wide v = __builtin_convertvector(b, Wide);
    // Comparisons give all ones in a lane where they hold: masks to select with.
    const Wide tint = reinterpret_cast<Wide>(v == CELL_TINT), clear = reinterpret_cast<Wide>(v == CELL_TRANSPARENT);
    const Wide painted = ((c & 0x00FF & tint) | (v & ~tint)) | a;
    c = (c & clear) | (painted & ~clear);
    std::memcpy(out + i, &c, sizeof c);
  }
  for (; i < n; ++i) paintCell(out[i], cells[i], a);
}

}  // namespace

void PAINTPL(const Plane* p, int row, int col, int height, int width, uint16_t* buffer) {
  const uint16_t a = p->attr & 0xFF00;
  const uint8_t f = p->fill;
  const int R = std::max<int>(p->top, row), C = std::max<int>(p->left, col);
  const int E = std::min<int>(row + height, p->top + p->height);
  const int F = std::min<int>(col + width, p->left + p->width);
  if (R >= E || C >= F) return;
  const int n = F - C;
  uint16_t* out = buffer + (R - row) * width + (C - col);
  for (int sr = R; sr < E; ++sr, out += width) {
    const uint8_t* rowp = ROWPTR(p, p->relative ? sr - p->top : sr);
    if (!rowp) {  // the whole row is the fill
      if (f == CELL_TRANSPARENT) continue;
      for (int i = 0; i < n; ++i) paintCell(out[i], f, a);
      continue;
    }
    paintRun(out, rowp + (p->relative ? C - p->left : C), n, a);
  }
}

void REPAINT(int row, int col, int height, int width, int from) {
  // Callers rely on the bright attribute afterwards, even when the
  // rectangle turns out empty.
  curAttr = 0x0F00;
  // Clamp to the screen so that a caller's rectangle can never reach past
  // the composition buffer or video memory.
  if (row < 0) { height += row; row = 0; }
  if (col < 0) { width += col; col = 0; }
  height = std::min(height, SCREEN_ROWS - row);
  width = std::min(width, SCREEN_COLS - col);
  if (height <= 0 || width <= 0) return;
  std::memset(composeBuffer, 0, sizeof(uint16_t) * height * width);
  Plane rect;
  rect.top = static_cast<int16_t>(row);
  rect.left = static_cast<int16_t>(col);
  rect.height = static_cast<uint16_t>(height);
  rect.width = static_cast<uint16_t>(width);
  int n = COUNTPL();
  // Painting goes bottom up because each plane overwrites or tints what is already in the buffer.
  // Planes deeper than from are left out; a value past the end, such as COUNTPL(), takes in the
  // whole stack.
  for (int i = std::min(from, n - 1); i >= 0; --i)
    if (OVERLAPPL(smx[i], &rect)) PAINTPL(smx[i], row, col, height, width, composeBuffer);
  for (int r = 0; r < height; ++r)
    VIDEOOUT(composeBuffer + r * width, (row + r) * ROW_BYTES + col * 2, width);
}

Handle NEWROW(int width, int fillchar) {
  Handle h = GETSP(static_cast<uint32_t>(width));
  std::memset(SPADDR(h), fillchar, static_cast<size_t>(width));
  return h;
}

Handle FREEROW(Handle h) {
  FREESP(h);
  return NULL_HANDLE;
}

// Works from the last row up because rows move to higher indexes: with top 3, row 4 goes to 7
// before row 1 arrives at 4. The plane must lie wholly on the screen, since neither the target
// index nor the copy into the full-width row is clamped.
void ABSPL(Plane* p) {
  for (int r = p->height - 1; r >= 0; --r) {
    int target = p->top + r;
    if (p->rows[r] != NULL_HANDLE) {
      Handle row = NEWROW(SCREEN_COLS, p->fill);
      std::memcpy(SPADDR(row) + p->left, SPADDR(p->rows[r]), p->width);
      FREEROW(p->rows[r]);
      p->rows[target] = row;
    } else {
      p->rows[target] = NULL_HANDLE;
    }
    if (r != target) p->rows[r] = NULL_HANDLE;
  }
  p->relative = 0;
}

void RELPL(Plane* p) {
  for (int r = 0; r < p->height; ++r) {
    int source = p->top + r;
    if (source < SCREEN_ROWS && p->rows[source] != NULL_HANDLE) {
      Handle row = GETSP(p->width);
      std::memcpy(SPADDR(row), SPADDR(p->rows[source]) + p->left, p->width);
      // With top 0, source and r are the same entry, so the null has to be stored before the new
      // Handle goes in.
      p->rows[source] = FREEROW(p->rows[source]);
      p->rows[r] = row;
    } else {
      p->rows[r] = NULL_HANDLE;
    }
  }
  for (int r = p->height; r < SCREEN_ROWS; ++r)
    if (p->rows[r] != NULL_HANDLE) p->rows[r] = FREEROW(p->rows[r]);
  p->relative = 1;
}

void MARKPL(const Plane* plane) {
  int n = FINDPL(plane);
  std::fill(std::begin(marks), std::end(marks), 0);
  for (int i = 0; i <= n; ++i) {
    const Plane* q = smx[i];
    marks[i] = (INPL(plane, q->top, q->left) &&
                INPL(plane, q->top + q->height - 1, q->left + q->width - 1)) ||
               q == plane;
  }
  // Drops a marked plane that overlaps an unmarked one lying between it and plane. Going bottom up
  // makes the marks below i final, so the effect cascades: if 2 is unmarked and 1 overlaps it, 1
  // is cleared, and then 0 too if it overlaps 1.
  for (int i = n; i >= 0; --i) {
    if (!marks[i]) continue;
    for (int j = i + 1; j <= n; ++j)
      if (!marks[j] && OVERLAPPL(smx[j], smx[i])) {
        marks[i] = 0;
        break;
      }
  }
}

// Uses the marks of the last MARKPL by stack index, so the stack must not change in between.
// Stored rows stay put: a relative plane carries its contents along, while an absolute one slides
// over them.
void SHIFTPL(const Plane* plane, int drow, int dcol) {
  int n = FINDPL(plane);
  for (int i = 0; i <= n; ++i)
    if (marks[i]) {
      smx[i]->top = static_cast<int16_t>(smx[i]->top + drow);
      smx[i]->left = static_cast<int16_t>(smx[i]->left + dcol);
    }
}

void CLEARSTACK() {
  for (int i = COUNTPL() - 1; i >= 0; --i) {
    Plane* p = smx[i];
    for (auto& h : p->rows)
      if (h != NULL_HANDLE) h = FREEROW(h);
    FREEPL(p);
  }
  FREEALLBOXES();
}

// Clearing comes first because INITBASEPLANES overwrites both base planes, and row Handles they
// still held would be lost with their blocks allocated.
void RESETPL() {
  CLEARSTACK();
  INITBASEPLANES();
}

}  // namespace pano
