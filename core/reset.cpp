// Reset of the editor core's state.
#include "core/display.h"
#include "core/editloop.h"
#include "core/inflight.h"
#include "core/mouse.h"
#include "core/movies.h"
#include "core/paste.h"
#include "core/planes.h"
#include "core/pool.h"
#include "core/savedstate.h"
#include "core/screensave.h"
#include "core/session.h"
#include "core/undo.h"
#include "platform/backend.h"

namespace pano {

// Puts the editor core back to its starting state: the pool is emptied, so no earlier Handle stays
// live, the other subsystems run their own resets, and the idle work is cleared.
void resetCoreState() {
  resetDisplay();
  RELEASESP();
  resetPlanes();
  resetScreenSave();
  resetEditLoop();
  resetMovies();
  resetMouse();
  resetInFlight();
  resetUndo();
  resetSavedState();
  resetPaste();
  SETIDLEWORK(nullptr);
}

}  // namespace pano
