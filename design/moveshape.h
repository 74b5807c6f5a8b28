// Moving and reshaping a box-like rectangle under keyboard control: the
// Plane of a Box record slides with everything lying wholly on it, or its
// lower-right corner is dragged while the border is kept drawn.
#pragma once

#include "design/boxes.h"

namespace pano {

// Both are modal until Esc and return 0 then.
int MOVEBOX(Box* record);
int SHAPEBOX(Box* record);
// Keeps an outline Plane (absolute rows) drawn in the box's style after the
// inside changed by delta (+1 grow, -1 shrink) in width (horizontal 1) or
// height (horizontal 0). Reads the border characters from lineChars.
void BORDERSTEP(Plane* outline, int border, int delta, int horizontal);

}  // namespace pano
