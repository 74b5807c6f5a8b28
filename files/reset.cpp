// Reset of the file subsystem's state: open files and their buffers, and the
// main menu's name buffers.
#include "core/session.h"
#include "files/filelayer.h"
#include "files/mainmenu.h"

namespace pano {

void resetFilesState() {
  resetFileLayer();
  resetMainMenuState();
}

}  // namespace pano
