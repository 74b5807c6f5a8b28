// Every test runs with the undo history's row marks checked against a look
// at the whole design, so that a write the marks miss fails the test that
// makes it.
#include "core/undo.h"

namespace {
const bool marksChecked = (pano::undoCheckMarks = true);
}  // namespace
