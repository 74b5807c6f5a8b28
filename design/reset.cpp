// Reset of the design subsystem's state.
#include "core/session.h"
#include "design/boxes.h"

namespace pano {

void resetDesignState() {
  resetBoxes();
}

}  // namespace pano
