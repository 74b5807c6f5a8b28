// Key reader and keystroke movies.
#include "core/movies.h"

#include "core/dispatch.h"
#include "core/display.h"

namespace pano {

void resetMovies() {}

KeyCode GETKEY() { return READKEY(); }

void MOVIEARG(char*) {}

void MOVIEEXIT() {}

}  // namespace pano
