// The colour selection dialog: foreground, background and blink chosen from
// two lists of colour names, with a sample area and a live preview callback.
#pragma once
#include <functional>

#include "core/display.h"

namespace pano {

using ColorPreview = std::function<void(AttrWord)>;

// Returns the chosen AttrWord (Enter, Esc and Q all accept). preview, when
// set, is called with the attribute after every change while the dialog is
// shown. rightSide not 0 puts the window at column 49, 0 at column 1.
AttrWord PICKCOLOR(const char* title, AttrWord current, const ColorPreview& preview,
                   int rightSide);

// When set, PICKCOLOR draws nothing and calls no preview, with the same
// results; switched by the key reader on F10.
extern bool colorDialogHidden;

void resetColorDialog();

}  // namespace pano
