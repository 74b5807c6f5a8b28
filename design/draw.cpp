// Line drawing and junction joining (F6 / Alt-D).
#include "core/dispatch.h"

namespace pano {

LineChars lineChars;

int DRAWMENU(int) { return 0; }
void DRAWTOEDGE(int) {}

}  // namespace pano
