// Reset of the file subsystem's state.
#include "core/session.h"
#include "files/screenfile.h"

namespace pano {

void resetFilesState() {
  resetScreenFile();
}

}  // namespace pano
