// Area edit (F3 / Alt-E).
#include "design/areaedit.h"

#include "core/dispatch.h"

namespace pano {

uint16_t areaActive = 0;

void resetAreaEdit() { areaActive = 0; }

int AREAMENU(int) { return 0; }
void AREAEDIT(int) {}

}  // namespace pano
