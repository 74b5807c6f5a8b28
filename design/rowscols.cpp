// Inserting and deleting whole rows and columns. Everything at or past the
// cursor's row (column) along the axis moves by one: the screen text by its
// row storage, the boxes by their Planes' origins, the fields by their
// records and their placeholders in fieldPlane. The checks come first and
// refuse the whole command, so that a command either moves everything or
// changes nothing.
#include "design/rowscols.h"

#include <cstring>
#include <string>

#include "core/display.h"
#include "core/keys.h"
#include "core/planes.h"
#include "core/pool.h"
#include "core/undo.h"
#include "design/boxes.h"
#include "design/fields.h"

namespace pano {

namespace {

constexpr int FIRST_ROW = 1;  // 0-based: row 0 is the top line
constexpr int LAST_ROW = SCREEN_ROWS - 1;
constexpr int LAST_COL = SCREEN_COLS - 1;

struct OpText {
  const char* stepName;
  const char* refused;   // starts every refusal
  const char* edgeText;  // the text at the edge that an insert would push off
};
const OpText TEXTS[] = {
    {"row insert", "Row not inserted: ", "text on the last row would be lost"},
    {"row delete", "Row not deleted: ", ""},
    {"column insert", "Column not inserted: ", "text in the last column would be lost"},
    {"column delete", "Column not deleted: ", ""},
};

bool isRows(int op) { return op == ROW_INSERT || op == ROW_DELETE; }
bool isInsert(int op) { return op == ROW_INSERT || op == COLUMN_INSERT; }

// A stretch of the axis, first and last row (or column), inclusive.
struct Span {
  int a, b;
};

Span boxSpan(const Box& box, bool rows) {
  const Plane& p = *box.inside;
  return rows ? Span{p.top, p.top + p.height - 1} : Span{p.left, p.left + p.width - 1};
}

Span fieldSpan(const FieldDef& f, bool rows) {
  return rows ? Span{f.row, f.row} : Span{f.col, f.col + (f.length ? f.length : 1) - 1};
}

// What the command would do to a thing of this span: nullptr when nothing
// is wrong with it, else the reason in words.
const char* spanTrouble(const Span& s, int op, int at, bool rows, const char* cut, const char* off) {
  int edge = rows ? LAST_ROW : LAST_COL;
  if (isInsert(op)) {
    if (s.a < at && at <= s.b) return cut;
    if (s.a >= at && s.b >= edge) return off;
  } else if (s.a <= at && at <= s.b) {
    return cut;
  }
  return nullptr;
}

bool edgeHasText(bool rows) {
  if (rows) {
    const uint8_t* r = ROWPTR(&screenPlane, LAST_ROW);
    if (!r) return false;
    for (int c = 0; c < SCREEN_COLS; ++c)
      if (r[c] != ' ') return true;
    return false;
  }
  for (int row = FIRST_ROW; row <= LAST_ROW; ++row) {
    const uint8_t* r = ROWPTR(&screenPlane, row);
    if (r && r[LAST_COL] != ' ') return true;
  }
  return false;
}

void release(Handle& row) {
  if (row) row = FREEROW(row);
}

// Moves the row storage of a full-screen Plane (screenPlane, fieldPlane) by
// one along the axis from `at`; what is freed takes the Plane's fill.
void shiftStorage(Plane& p, int op, int at) {
  if (isRows(op)) {
    if (isInsert(op)) {
      release(p.rows[LAST_ROW]);
      for (int r = LAST_ROW; r > at; --r) p.rows[r] = p.rows[r - 1];
    } else {
      release(p.rows[at]);
      for (int r = at; r < LAST_ROW; ++r) p.rows[r] = p.rows[r + 1];
      p.rows[LAST_ROW] = NULL_HANDLE;
    }
    if (isInsert(op)) p.rows[at] = NULL_HANDLE;
    return;
  }
  for (int row = FIRST_ROW; row <= LAST_ROW; ++row) {
    uint8_t* r = ROWPTR(&p, row);
    if (!r) continue;
    size_t n = static_cast<size_t>(LAST_COL - at);
    if (isInsert(op)) {
      std::memmove(r + at + 1, r + at, n);
      r[at] = p.fill;
    } else {
      std::memmove(r + at, r + at + 1, n);
      r[LAST_COL] = p.fill;
    }
  }
}

void shiftPlane(Plane* p, bool rows, int delta) {
  if (!p) return;
  if (rows)
    p->top = static_cast<int16_t>(p->top + delta);
  else
    p->left = static_cast<int16_t>(p->left + delta);
}

// Whether a thing starting at `a` lies past the cursor and moves.
bool moves(int a, int op, int at) { return isInsert(op) ? a >= at : a > at; }

void apply(int op, int at) {
  const bool rows = isRows(op);
  const int delta = isInsert(op) ? 1 : -1;
  shiftStorage(screenPlane, op, at);
  shiftStorage(fieldPlane, op, at);
  for (Box& b : boxes) {
    if (!b.inUse || !moves(boxSpan(b, rows).a, op, at)) continue;
    shiftPlane(b.inside, rows, delta);
    if (b.border) shiftPlane(b.outline, rows, delta);
  }
  for (int i = 0; i < fieldCount; ++i) {
    FieldDef f = GETFIELDDEF(fields[i]);
    if (!moves(fieldSpan(f, rows).a, op, at)) continue;
    if (rows)
      f.row = static_cast<uint16_t>(f.row + delta);
    else
      f.col = static_cast<uint16_t>(f.col + delta);
    PUTFIELDDEF(fields[i], f);
  }
}

}  // namespace

int ROWCOLKEY(int key) {
  switch (key) {
    case KEY_ALT_I: return ROW_INSERT;
    case KEY_ALT_O: return ROW_DELETE;
    case KEY_ALT_K: return COLUMN_INSERT;
    case KEY_ALT_L: return COLUMN_DELETE;
    default: return -1;
  }
}

const char* ROWCOLREFUSAL(int op, int row, int col) {
  const bool rows = isRows(op);
  const int at = rows ? row : col;
  for (const Box& b : boxes) {
    if (!b.inUse) continue;
    if (const char* t = spanTrouble(boxSpan(b, rows), op, at, rows, "it would cut a box", "a box would leave the screen"))
      return t;
  }
  for (int i = 0; i < fieldCount; ++i) {
    const char* cut = isInsert(op) ? "it would cut a field" : "a field is on it";
    if (const char* t = spanTrouble(fieldSpan(GETFIELDDEF(fields[i]), rows), op, at, rows, cut,
                                    "a field would leave the screen"))
      return t;
  }
  if (isInsert(op) && edgeHasText(rows)) return TEXTS[op].edgeText;
  return nullptr;
}

int ROWCOLCMD(int op, int row, int col) {
  if (const char* why = ROWCOLREFUSAL(op, row, col)) {
    BEEP();
    INFONOTE((std::string(TEXTS[op].refused) + why).c_str());
    return 0;
  }
  int pos = GETPOS();
  apply(op, isRows(op) ? row : col);
  REPAINT(FIRST_ROW, 0, SCREEN_ROWS - FIRST_ROW, SCREEN_COLS, COUNTPL());
  RESTPOS(pos);
  NAMESTEP(TEXTS[op].stepName);
  return 1;
}

}  // namespace pano
