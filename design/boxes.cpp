// Boxes (F5 / Alt-B): the table of 15 slots, the rule that picks the box a
// command applies to, and the commands that create, restack, erase, unbox,
// fill and recolour boxes. Moving and reshaping are in moveshape.cpp.
#include "design/boxes.h"

#include <algorithm>
#include <cstdlib>

#include "core/display.h"
#include "core/screensave.h"
#include "core/undo.h"
#include "design/draw.h"
#include "design/moveshape.h"
#include "ui/colordlg.h"
#include "ui/menus.h"

namespace pano {

Box boxes[MAX_BOXES];
Plane boxInside[MAX_BOXES];
Plane boxOutline[MAX_BOXES];
Plane* previewPlane = nullptr;
int previewFrom = 0;

namespace {

constexpr const char* NO_BOXES = "No boxes on screen ";
constexpr const char* MAX_BOXES_TEXT = "Max number of boxes on screen";
constexpr const char* NO_OUTLINE = "Closest box has no outline...is this the right box?";
constexpr const char* BOX_COLOR_TITLE = "BOX COLOR";
constexpr const char* OUTLINE_COLOR_TITLE = "BOX OUTLINE COLOR";

// A box whose left edge is at or left of this column (0-based) has the
// colour dialog on the right half, from screen column 49; the preview then
// stops at column 48 (0-based 47).
constexpr int DIALOG_LEFT_LIMIT = 33;
constexpr int PREVIEW_RIGHT_END = 48;
constexpr int BLANK_FILL = 0x20;
// Distance from the cursor to a box's upper-left cell: a row counts 5, a
// column 2.
constexpr int ROW_WEIGHT = 5, COL_WEIGHT = 2;

enum BoxCommand {
  BOX_SINGLE, BOX_DOUBLE, BOX_PLAIN, BOX_MOVE, BOX_SHAPE, BOX_POP, BOX_PUSH,
  BOX_ERASE, BOX_UNBOX, BOX_FILL, BOX_OUTLINE_COLOR, BOX_INSIDE_COLOR
};

// Undo step names, by command.
constexpr const char* BOX_STEPS[] = {
    "single box", "double box", "colour box", "box move", "box shape", "box to top",
    "box to bottom", "box erase", "unbox", "box fill", "outline colour", "box colour"};

// The Planes taken off the top of smx down to and including a box's inside
// Plane, so that lookups see only what lies below the box.
struct TakenOff {
  Plane* planes[MAX_PLANES];
  int count = 0;
};

TakenOff takeOffDownTo(const Plane* inside) {
  TakenOff t;
  int k = FINDPL(inside);
  for (int i = 0; i <= k; ++i) {
    t.planes[t.count++] = smx[0];
    FREEPL(smx[0]);
  }
  return t;
}

// Puts taken-off Planes back in their order, leaving out the Planes of a
// removed box (nullptr leaves out nothing).
void putBack(const TakenOff& t, const Plane* without1, const Plane* without2) {
  for (int i = t.count - 1; i >= 0; --i) {
    Plane* p = t.planes[i];
    if (without1 && p == without1) continue;
    if (without2 && p == without2) continue;
    ADDPL(p, 0);
  }
}

void repaintPlane(const Plane* p, int from) { REPAINT(p->top, p->left, p->height, p->width, from); }

void freeAllRows(Plane* p) {
  for (Handle& h : p->rows)
    if (h != NULL_HANDLE) h = FREEROW(h);
}

Plane* topPlaneOf(const Box& b) { return b.border ? b.outline : b.inside; }

// The box whose inside or outline Plane is p, or nullptr.
Box* ownerBox(const Plane* p) {
  for (Box& b : boxes)
    if (b.inUse && p && (b.inside == p || (b.border && b.outline == p))) return &b;
  return nullptr;
}

void newPlane(Plane* p, int top, int left, uint16_t attr, uint8_t fill) {
  *p = Plane();
  p->top = static_cast<int16_t>(top);
  p->left = static_cast<int16_t>(left);
  p->height = 1;
  p->width = 1;
  p->attr = attr;
  p->fill = fill;
  p->relative = 1;
}

// Unbox of one row: the row's characters go onto whatever now shows each
// cell, except transparent and tint cells, and blanks over a box border.
void writeRowBelow(const Plane* inside, int i) {
  SETPOS(inside->top + i + 1, inside->left + 1);
  for (int j = 0; j < inside->width; ++j) {
    int ch = ROWPTR(inside, i)[j];
    Plane* shown = OWNERPL(curRow - 1, curCol - 1);
    bool keepBorder = ch == ' ' && ISOUTLINE(shown);
    if (ch != CELL_TRANSPARENT && ch != CELL_TINT && !keepBorder)
      PUTCELL(ch);
    else
      SETPOS(curRow, curCol + 1);
  }
}

// Fill of one row: the text lying below (not box borders) goes into the
// box; with keep 0 the source cells become blanks.
void liftRow(Plane* inside, int i, int keep) {
  if (inside->rows[i] == NULL_HANDLE) inside->rows[i] = NEWROW(inside->width, inside->fill);
  int row = inside->top + i;
  for (int c = inside->left; c < inside->left + inside->width; ++c) {
    uint8_t* source = GETCELL(row, c, 0);
    Plane* shown = OWNERPL(row, c);
    int ch = *source;
    if (ch == CELL_TRANSPARENT || ISOUTLINE(shown)) continue;
    // A cell of an unallocated row reads as its Plane's fill byte, which
    // must not be written; it is blank already.
    if (keep == 0 && shown && source != &shown->fill) *source = ' ';
    SPADDR(inside->rows[i])[c - inside->left] = static_cast<uint8_t>(ch);
  }
}

// Runs PICKBOX for a command; shows the no-boxes message when there is none.
int pickOrComplain() {
  int slot = PICKBOX();
  if (slot < 0) MESSAGE(1, NO_BOXES);
  return slot;
}

int previewWidth(const Plane* p) {
  if (p->left > DIALOG_LEFT_LIMIT) return p->width;
  return std::min<int>(PREVIEW_RIGHT_END - p->left, p->width);
}

int dialogSide(const Plane* p) { return p->left <= DIALOG_LEFT_LIMIT ? 1 : 0; }

void pickedBoxCommand(int index) {
  int slot = pickOrComplain();
  if (slot < 0) return;
  Box* b = &boxes[slot];
  switch (index) {
    case BOX_MOVE: MOVEBOX(b); break;
    case BOX_SHAPE: SHAPEBOX(b); break;
    case BOX_POP: POPBOX(slot); break;
    case BOX_PUSH: PUSHBOX(slot); break;
    case BOX_ERASE: DROPBOX(b, 0); break;
    case BOX_UNBOX: DROPBOX(b, 1); break;
    case BOX_FILL: LIFTBOX(b, 0); break;
  }
}

void runBoxCommand(int index) {
  switch (index) {
    case BOX_SINGLE: NEWBOX(STYLE_SINGLE); break;
    case BOX_DOUBLE: NEWBOX(STYLE_DOUBLE); break;
    case BOX_PLAIN: NEWBOX(STYLE_NONE); break;
    case BOX_OUTLINE_COLOR: BOXCOLOR(1); break;
    case BOX_INSIDE_COLOR: BOXCOLOR(0); break;
    case KEY_F1: BEEP(); break;
    default:
      // Esc in the pull-down is silent; the letter prompt has sounded the
      // error tone already for a key that is none of its letters.
      if (index >= BOX_MOVE && index <= BOX_FILL) pickedBoxCommand(index);
      break;
  }
}

}  // namespace

void resetBoxes() {
  for (int i = 0; i < MAX_BOXES; ++i) {
    boxes[i] = Box();
    boxInside[i] = Plane();
    boxOutline[i] = Plane();
  }
  previewPlane = nullptr;
  previewFrom = 0;
}

void FREEALLBOXES() {
  for (auto& b : boxes) b.inUse = 0;
}

bool ISOUTLINE(const Plane* plane) {
  for (const Box& b : boxes)
    if (b.inUse && b.border && plane && b.outline == plane) return true;
  return false;
}

int BOXMENU(int flag) {
  int pos = GETPOS();
  SAVSCREEN();
  int index = flag ? PULLDOWN(boxMenu) : QUICKMENU(boxQuick);
  RESTSCREEN();
  RESTPOS(pos);
  runBoxCommand(index);
  if (index >= BOX_SINGLE && index <= BOX_INSIDE_COLOR) NAMESTEP(BOX_STEPS[index]);
  return 1;
}

int ALLOCBOX() {
  for (int slot = 0; slot < MAX_BOXES; ++slot) {
    if (boxes[slot].inUse) continue;
    boxes[slot].inside = &boxInside[slot];
    boxes[slot].outline = &boxOutline[slot];
    boxes[slot].inUse = 1;
    return slot;
  }
  return -1;
}

void NEWBOX(int border) {
  int slot = ALLOCBOX();
  if (slot < 0) {
    MESSAGE(1, MAX_BOXES_TEXT);
    return;
  }
  Box& b = boxes[slot];
  b.border = static_cast<uint16_t>(border);
  newPlane(b.inside, curRow - 1, curCol - 1, NEW_BOX_ATTR, BLANK_FILL);
  ADDPL(b.inside, 1);
  if (border) {
    newPlane(b.outline, curRow - 1, curCol - 1, NEW_BOX_ATTR, CELL_TRANSPARENT);
    b.outline->rows[0] = NEWROW(1, CROSSCHAR(border));
    ADDPL(b.outline, 1);
  } else {
    previewPlane = b.inside;
    previewFrom = FINDPL(b.inside);
    b.inside->attr = PICKCOLOR(BOX_COLOR_TITLE, NEW_BOX_ATTR, BOXPREVIEW, dialogSide(b.inside));
  }
  SHAPEBOX(&b);
  if (b.inside->height == 1 && b.inside->width == 1) DROPBOX(&b, 0);
}

int PICKBOX() {
  const int r = curRow - 1, c = curCol - 1;
  int best = -1, topIndex = -1, bestDist = 0;
  for (int slot = 0; slot < MAX_BOXES; ++slot) {
    if (!boxes[slot].inUse) continue;
    const Plane* in = boxes[slot].inside;
    int k = FINDPL(in);
    if ((topIndex == -1 || topIndex > k) && INPL(in, r, c)) {
      topIndex = k;
      best = slot;
      continue;
    }
    if (topIndex != -1) continue;
    int d = ROW_WEIGHT * std::abs(r - in->top) + COL_WEIGHT * std::abs(c - in->left);
    if (best == -1 || d < bestDist) {
      bestDist = d;
      best = slot;
    }
  }
  return best;
}

int POPBOX(int slot) {
  Box& b = boxes[slot];
  int pos = GETPOS();
  Plane* p = ABOVEPL(topPlaneOf(b));
  if (!p || p == &fieldPlane) return 0;
  Box* above = ownerBox(p);
  if (above && above->border && p == above->inside) p = above->outline;
  RESTACKPL(b.inside, FINDPL(p));
  if (b.border) RESTACKPL(b.outline, FINDPL(b.inside));
  repaintPlane(b.inside, COUNTPL());
  RESTPOS(pos);
  return 1;
}

int PUSHBOX(int slot) {
  Box& b = boxes[slot];
  int pos = GETPOS();
  Plane* p = BELOWPL(b.inside);
  if (!p || p == &screenPlane) return 0;
  Box* below = ownerBox(p);
  if (below && below->border && p == below->outline) p = below->inside;
  FREEPL(b.inside);
  ADDPL(b.inside, FINDPL(p) + 1);
  if (b.border) {
    FREEPL(b.outline);
    ADDPL(b.outline, FINDPL(b.inside));
  }
  repaintPlane(b.inside, COUNTPL());
  RESTPOS(pos);
  return 1;
}

int DROPBOX(Box* box, int keep) {
  Plane* in = box->inside;
  Plane* out = box->border ? box->outline : nullptr;
  TakenOff t = takeOffDownTo(in);
  const int top = in->top, left = in->left, height = in->height, width = in->width;
  for (int i = 0; i < in->height; ++i) {
    if (in->rows[i] == NULL_HANDLE) continue;
    if (keep == 1) writeRowBelow(in, i);
    in->rows[i] = FREEROW(in->rows[i]);
  }
  if (out) freeAllRows(out);
  // Rows of absolute storage below the rectangle are released as well, so
  // that a record's Planes never leak pool space.
  freeAllRows(in);
  putBack(t, in, out);
  box->inUse = 0;
  REPAINT(top, left, height, width, COUNTPL());
  SETPOS(top + 1, left + 1);
  return 1;
}

int LIFTBOX(Box* box, int keep) {
  Plane* in = box->inside;
  TakenOff t = takeOffDownTo(in);
  for (int i = 0; i < in->height; ++i) liftRow(in, i, keep);
  putBack(t, nullptr, nullptr);
  repaintPlane(in, in->fill == CELL_TINT ? COUNTPL() : FINDPL(in));
  return 1;
}

void BOXPREVIEW(uint16_t attr) {
  Plane* p = previewPlane;
  if (!p) return;
  p->attr = attr;
  REPAINT(p->top, p->left, p->height, previewWidth(p), previewFrom);
}

void BOXCOLOR(int outline) {
  int slot = pickOrComplain();
  if (slot < 0) return;
  Box& b = boxes[slot];
  if (outline && b.border == 0) {
    MESSAGE(1, NO_OUTLINE);
    return;
  }
  int pos = GETPOS();
  Plane* target = outline ? b.outline : b.inside;
  previewPlane = target;
  previewFrom = (!outline && b.inside->fill == CELL_TINT) ? COUNTPL() : FINDPL(b.inside);
  target->attr = PICKCOLOR(outline ? OUTLINE_COLOR_TITLE : BOX_COLOR_TITLE, target->attr,
                           BOXPREVIEW, dialogSide(target));
  repaintPlane(b.inside, previewFrom);
  RESTPOS(pos);
}

}  // namespace pano
