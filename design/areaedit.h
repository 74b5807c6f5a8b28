// Area edit (F3 / Alt-E): marking a rectangle of the painted screen and
// moving, copying or deleting the text under it, with the boxes and fields
// that lie wholly on it.
#pragma once
#include <cstdint>

namespace pano {

enum AreaMode { AREA_MOVE = 0, AREA_COPY = 1, AREA_DELETE = 2 };

// 1 while an area edit runs; the field carrier then blinks in bright white.
extern uint16_t areaActive;

void resetAreaEdit();
int AREAMENU(int flag);
void AREAEDIT(int mode);

}  // namespace pano
