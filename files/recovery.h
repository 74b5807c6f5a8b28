// Recovery of the design on the way out (RECOVERDESIGN, in core/session.h
// for the platform layer): what counts as a design with nothing to lose.
#pragma once

#include <string>

#include "files/screenfile.h"

namespace pano {

// The recovery file's names in the order they are tried: PANOSAVE.PN, then
// PANOSAV1.PN .. PANOSAV9.PN, PANOSA10.PN .. PANOSA99.PN.
constexpr int RECOVERY_NAMES = 100;
std::string RECOVERYNAME(int n);

// True when the image holds no field, no box, no character on the screen,
// and the field and screen colours of a fresh design: a recovery file would
// hold nothing the user could lose.
bool EMPTYDESIGN(const PanelImage& image);

}  // namespace pano
