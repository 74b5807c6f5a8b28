// Key input and keystroke movies: GETKEY with playback, recording and the
// F8 movie menu.
#pragma once
#include "core/keys.h"

namespace pano {

void resetMovies();

}  // namespace pano
