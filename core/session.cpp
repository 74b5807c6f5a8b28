/*
 * Brings the program to its starting state, core first, design last.
 */
#include "core/session.h"

namespace pano {

void RESETSESSION() {
  resetCoreState();
  resetUiState();
  resetFilesState();
  resetDesignState();
}

}  // namespace pano
