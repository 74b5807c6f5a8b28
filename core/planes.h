// Plane stack: the painted screen as a stack of rectangular layers (smx),
// index 0 on top. Owns cell lookup, lazy row allocation from the pool, the
// composition of a rectangle into video memory, and the helpers used when
// boxes move and change shape. Coordinates are 0-based rows 0..24, cols 0..79.
#pragma once
#include <cstdint>

#include "core/limits.h"
#include "core/pool.h"

namespace pano {

struct Plane {
  int16_t top = 0;
  int16_t left = 0;
  uint16_t height = 0;
  uint16_t width = 0;
  Handle rows[SCREEN_ROWS] = {};
  uint16_t attr = 0;
  uint8_t fill = 0;
  uint8_t relative = 0;
};

extern Plane* smx[MAX_PLANES];
extern uint16_t marks[MAX_PLANES];
extern uint16_t cellAttr;
extern Plane fieldPlane;
extern Plane screenPlane;

void resetPlanes();  // empties the stack without touching the pool

int ADDPL(Plane* plane, int position);
int FREEPL(Plane* plane);
int FINDPL(const Plane* plane);
int COUNTPL();
int RESTACKPL(Plane* plane, int position);
int INPL(const Plane* plane, int row, int col);
int OVERLAPPL(const Plane* a, const Plane* b);
Plane* ABOVEPL(const Plane* plane);
Plane* BELOWPL(const Plane* plane);
Plane* OWNERPL(int row, int col);
uint8_t* GETCELL(int row, int col, int create);
void PUTCELL(int ch);
// PUTCELL that shows 0x0A as its glyph instead of breaking the line there:
// for a character typed as text.
void PUTLINEFEEDGLYPH();
inline void PUTGLYPH(int ch) {
  if (ch == 0x0A)
    PUTLINEFEEDGLYPH();
  else
    PUTCELL(ch);
}
void PAINTPL(const Plane* plane, int row, int col, int height, int width, uint16_t* buffer);
void REPAINT(int row, int col, int height, int width, int from);
Handle NEWROW(int width, int fillchar);
Handle FREEROW(Handle h);
void ABSPL(Plane* plane);
void RELPL(Plane* plane);
void MARKPL(const Plane* plane);
void SHIFTPL(const Plane* plane, int drow, int dcol);
void RESETPL();
// The first two steps of RESETPL: every Plane leaves the stack with its rows
// released and every box slot is freed; the base planes are not re-created.
void CLEARSTACK();
// Creates fieldPlane and screenPlane and stacks them (start of the loop).
void INITBASEPLANES();

// Byte c of row r of a plane's row storage, or nullptr when the row is not
// allocated (r and c as the plane's storage counts them).
uint8_t* ROWPTR(const Plane* plane, int r);

}  // namespace pano
