// Pop-up windows and pull-down menus.
#include "core/dispatch.h"

namespace pano {

void BUILDMENUS() {}

}  // namespace pano
