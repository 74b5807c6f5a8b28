// Main menu commands (F2 / Alt-M).
#include "core/dispatch.h"

namespace pano {

int MAINMENU(int) { return 0; }

}  // namespace pano
