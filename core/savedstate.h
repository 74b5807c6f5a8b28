// Whether the design differs from the one last saved, loaded or started
// empty. The mark is the design itself, so that a change undone again (or
// typed over with what was there) counts as no change at all.
#pragma once

namespace pano {

void resetSavedState();

// The design as it is now is the one a file holds, or the fresh one.
void MARKSAVED();
// True when the design is not the one last marked (also when none was
// marked, or when the design cannot be taken: it is then not known to be
// safe on disk).
bool DESIGNCHANGED();

}  // namespace pano
