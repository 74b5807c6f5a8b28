// Area edit (F3 / Alt-E): the area is a border-less Box record of its own,
// marked with the shaping keys as a tint, then filled with the text below it
// and moved, or discarded. Boxes and fields lying wholly on it travel with it
// through the move machinery; it never takes a box border's characters.
#include "design/areaedit.h"

#include "core/display.h"
#include "core/inflight.h"
#include "core/mouse.h"
#include "core/planes.h"
#include "core/screensave.h"
#include "core/undo.h"
#include "design/boxes.h"
#include "design/fields.h"
#include "design/moveshape.h"
#include "ui/menus.h"

namespace pano {

uint16_t areaActive = 0;

namespace {

constexpr AttrWord AREA_COLOR = 0x7000;
constexpr AttrWord MARKING_FIELD_COLOR = 0x0F00;

// Static so that they outlive an edit that a test script ends half-way.
Plane areaPlane;
Box areaBox;

void makeAreaPlane() {
  Plane& a = areaPlane;
  a = Plane();
  a.top = static_cast<int16_t>(curRow - 1);
  a.left = static_cast<int16_t>(curCol - 1);
  a.height = 1;
  a.width = 1;
  a.attr = AREA_COLOR;
  a.fill = CELL_TINT;
  a.relative = 1;
  areaBox = Box{&a, nullptr, 0, 1};
}

bool whollyOnArea(const Plane* p) {
  return INPL(&areaPlane, p->top, p->left) &&
         INPL(&areaPlane, p->top + p->height - 1, p->left + p->width - 1);
}

// Restacks the area directly below the lowest Plane lying wholly on it, so
// that every box lying wholly on it is above it and moves with it.
void sinkBelowContainedPlanes() {
  int lowest = 1;
  for (int i = 1; i < COUNTPL() - 1; ++i)
    if (whollyOnArea(smx[i])) lowest = i;
  if (lowest <= 1) return;
  Plane* q = smx[lowest + 1];
  FREEPL(&areaPlane);
  ADDPL(&areaPlane, FINDPL(q));
}

}  // namespace

void resetAreaEdit() {
  areaActive = 0;
  areaPlane = Plane();
  areaBox = Box();
}

void AREAEDIT(int mode) {
  areaActive = 1;
  makeAreaPlane();
  ADDPL(&areaPlane, 1);
  AttrWord fieldColor = fieldPlane.attr;
  fieldPlane.attr = MARKING_FIELD_COLOR;
  {
    InFlight marking([](void* c) { fieldPlane.attr = *static_cast<AttrWord*>(c); }, &fieldColor);
    MOUSEAREAKEYS();  // an area marked with the mouse, as its marking keys
    SHAPEBOX(&areaBox);
  }
  fieldPlane.attr = fieldColor;
  // Shrinking the marking repainted the fields it left in the marking colour.
  REDRAWFIELDS();
  areaPlane.fill = ' ';
  sinkBelowContainedPlanes();
  LIFTBOX(&areaBox, mode == AREA_COPY ? 1 : 0);
  if (mode == AREA_DELETE) {
    DROPBOX(&areaBox, 0);
  } else {
    // A lifted area is put down where it is.
    InFlight lifted([](void*) { DROPBOX(&areaBox, 1); }, nullptr);
    MOVEBOX(&areaBox);
    DROPBOX(&areaBox, 1);
  }
  areaActive = 0;
}

int AREAMENU(int flag) {
  int pos = GETPOS();
  SAVSCREEN();
  int k = flag ? PULLDOWN(editMenu) : QUICKMENU(editQuick);
  RESTSCREEN();
  RESTPOS(pos);
  // Esc at the letter prompt has had its error tone there; F1 does nothing.
  if (k >= AREA_MOVE && k <= AREA_DELETE) {
    AREAEDIT(k);
    NAMESTEP(k == AREA_MOVE ? "area move" : k == AREA_COPY ? "area copy" : "area delete");
  }
  return 0;
}

}  // namespace pano
