// Boxes: the box record, the table of 15, the F5 box commands, and the
// removing and filling of a box that the area edit shares. A box is one
// inside Plane and, when bordered, an outline Plane directly above it.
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

// Colour of a new box, inside and outline.
constexpr uint16_t NEW_BOX_ATTR = 0x0F00;

void resetBoxes();
void FREEALLBOXES();  // every slot marked free (RESETPL)

int BOXMENU(int flag);

// Lowest free slot, linked to its own Planes and marked in use; -1 if none.
int ALLOCBOX();
// Creates a box of the given border style at the cursor and lets the user
// size it; a box left at one cell is removed again.
void NEWBOX(int border);
// Slot of the box a command applies to, or -1 when no slot is in use.
int PICKBOX();
int POPBOX(int slot);
int PUSHBOX(int slot);
// Removes a box (keep 0 erases its text, keep 1 writes it onto what lies
// below) and frees the record.
int DROPBOX(Box* box, int keep);
// Fills a box with the text lying below it (keep 0 moves it, keep 1 copies).
int LIFTBOX(Box* box, int keep);
// Recolours the picked box's outline (outline 1) or inside (outline 0).
void BOXCOLOR(int outline);
// The colour dialog's preview: previewPlane takes the attribute and its
// rectangle is repainted from previewFrom, stopping left of a dialog that
// stands on the right half.
void BOXPREVIEW(uint16_t attr);
// True when the Plane is the outline of a box in use.
bool ISOUTLINE(const Plane* plane);

}  // namespace pano
