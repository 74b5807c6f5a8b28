// The help screen (F1 / Alt-H).
#include "core/dispatch.h"

namespace pano {

void HELPCMD() {}

}  // namespace pano
