// The design as last saved, loaded or started, kept in the screen file's
// image form; asking whether it changed takes the design once and compares.
// Nothing here runs per key: only Save, Load, the start and the exit ask.
#include "core/savedstate.h"

#include "files/screenfile.h"

namespace pano {

namespace {

struct SavedState {
  PanelImage design;
  bool known = false;
};

SavedState saved;

}  // namespace

void resetSavedState() { saved = SavedState(); }

void MARKSAVED() { saved.known = SNAPSHOTDESIGN(saved.design); }

bool DESIGNCHANGED() {
  if (!saved.known) return true;
  PanelImage now;
  return !SNAPSHOTDESIGN(now) || !(now == saved.design);
}

}  // namespace pano
