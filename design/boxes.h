// Boxes: the box record, the table of 15, and the F5 box commands.
#pragma once
#include <cstdint>

#include "core/limits.h"
#include "core/planes.h"

namespace pano {

struct Box {
  Plane* inside = nullptr;
  Plane* outline = nullptr;
  uint16_t border = 0;  // 0 colour box, 2 single line, 3 double line
  uint16_t inUse = 0;
};

extern Box boxes[MAX_BOXES];
// The Plane records each slot owns for its whole life.
extern Plane boxInside[MAX_BOXES];
extern Plane boxOutline[MAX_BOXES];
// Colour preview state shared with the screen-colour command.
extern Plane* previewPlane;
extern int previewFrom;

void resetBoxes();
void FREEALLBOXES();  // every slot marked free (RESETPL)

int BOXMENU(int flag);

}  // namespace pano
