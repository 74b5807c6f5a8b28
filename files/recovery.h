// Recovery of the design on the way out (RECOVERDESIGN, in core/session.h
// for the platform layer): what counts as a design with nothing to lose.
#pragma once

#include "files/screenfile.h"

namespace pano {

// True when the image holds no field, no box, no character on the screen,
// and the field and screen colours of a fresh design: a recovery file would
// hold nothing the user could lose.
bool EMPTYDESIGN(const PanelImage& image);

}  // namespace pano
