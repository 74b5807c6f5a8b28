// Shared by the benchmarks: the editing loop's set-up without its title, on
// whatever backend is selected, and the loop's step for one key.
#pragma once
#include "core/dispatch.h"
#include "core/display.h"
#include "core/editloop.h"
#include "core/planes.h"
#include "core/pool.h"
#include "core/session.h"
#include "core/undo.h"
#include "platform/backend.h"

namespace pano::bench {

inline void startEditor() {
  RESETSESSION();
  VIDEOINIT();
  SETCOLORS();
  STARTEDITOR();
}

// What the loop does while it waits for its next key (the terminal backend
// runs it before it blocks), for benchmarks that time a key from its arrival.
inline void idle() {
  SETIDLEWORK(UNDOIDLE);
  RUNIDLEWORK();
}

// One turn of the loop; false when the exit question was answered yes.
inline bool loopStep() {
  int key = GETKEY();
  if (!DISPATCHKEY(key)) return false;
  SHOWPOS();
  return true;
}

}  // namespace pano::bench
