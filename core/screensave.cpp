// Screen save stack: copies of the display itself, not of the design.
#include "core/screensave.h"

#include "core/display.h"
#include "core/pool.h"

namespace pano {

int saveDepth = 0;

namespace {
uint16_t saved[SAVE_DEPTH][SCREEN_CELLS];
}

void resetScreenSave() { saveDepth = 0; }

void SAVSCREEN() {
  // A ninth nested save is a program error; it must never write past the stack.
  if (saveDepth >= SAVE_DEPTH) FATAL("SAVSCREEN: not enough memory to save image");
  VIDEOIN(saved[saveDepth], 0, SCREEN_CELLS);
  ++saveDepth;
}

void RESTSCREEN() {
  if (saveDepth <= 0) return;
  --saveDepth;
  VIDEOOUT(saved[saveDepth], 0, SCREEN_CELLS);
}

}  // namespace pano
