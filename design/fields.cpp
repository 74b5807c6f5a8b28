// Fields (F4 / Alt-F).
#include "core/dispatch.h"

namespace pano {

int FIELDMENU(int) { return 0; }

}  // namespace pano
