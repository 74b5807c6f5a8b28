// Boxes: table and commands.
#include "design/boxes.h"

namespace pano {

Box boxes[MAX_BOXES];
Plane boxInside[MAX_BOXES];
Plane boxOutline[MAX_BOXES];
Plane* previewPlane = nullptr;
int previewFrom = 0;

void resetBoxes() {
  for (int i = 0; i < MAX_BOXES; ++i) {
    boxes[i] = Box();
    boxInside[i] = Plane();
    boxOutline[i] = Plane();
  }
  previewPlane = nullptr;
  previewFrom = 0;
}

void FREEALLBOXES() {
  for (auto& b : boxes) b.inUse = 0;
}

int BOXMENU(int) { return 0; }

}  // namespace pano
