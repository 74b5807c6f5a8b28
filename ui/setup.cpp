// Setup (F7 / Alt-S).
#include "core/dispatch.h"

namespace pano {

void SETUP() {}

}  // namespace pano
