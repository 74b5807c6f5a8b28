// Area edit (F3 / Alt-E).
#include "core/dispatch.h"

namespace pano {

int AREAMENU(int) { return 0; }

}  // namespace pano
