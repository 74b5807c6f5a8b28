// A fresh editor session for each fuzz input: every subsystem reset, the
// pool and the base planes created, keys from an empty headless script.
#pragma once
#include "core/dispatch.h"
#include "core/display.h"
#include "core/planes.h"
#include "core/pool.h"
#include "core/session.h"
#include "platform/headless.h"

namespace pano::fuzz {

inline void freshEditor() {
  setBackend(nullptr);
  RESETSESSION();
  headless().clear();
  VIDEOINIT();
  SETCOLORS();
  INITSP(EDITOR_POOL_BYTES, EDITOR_POOL_SLOTS);
  INITBASEPLANES();
  BUILDMENUS();
  CLRSCR();
}

}  // namespace pano::fuzz
