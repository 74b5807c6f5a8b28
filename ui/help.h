// The help screen: a framed window of text lines closed by any key.
#pragma once

#include "ui/menus.h"

namespace pano {

struct HelpDef : WindowDef {
  const char* lines[25];  // top to bottom; ends at the first null entry
};

// Draws the help window and waits for one key (not passed on). The caller
// saves and restores the screen.
void SHOWHELP(const HelpDef& help);

extern const HelpDef generalHelp;

}  // namespace pano
