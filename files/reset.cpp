// Reset of the file subsystem's state.
#include "core/session.h"

namespace pano {

void resetFilesState() {}

}  // namespace pano
