// Reset of the design subsystem's state.
#include "core/session.h"
#include "design/boxes.h"
#include "design/draw.h"
#include "design/fields.h"
#include "design/tryform.h"

namespace pano {

void resetDesignState() {
  resetBoxes();
  resetDraw();
  resetFields();
  resetTryForm();
}

}  // namespace pano
