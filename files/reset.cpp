// Reset of the file subsystem's state: open files and their buffers, and the
// main menu's name buffers.
#include "core/session.h"
#include "files/atomicwrite.h"
#include "files/exitkeep.h"
#include "files/filelayer.h"
#include "files/mainmenu.h"
#include "files/screenfile.h"

namespace pano {

void resetFilesState() {
  resetFileLayer();
  resetAtomicWrite();
  resetMainMenuState();
  resetScreenFile();
  resetExitKeep();
}

}  // namespace pano
