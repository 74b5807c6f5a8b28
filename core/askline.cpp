// The line prompt.
#include "core/screensave.h"

namespace pano {

int ASKLINE(const char*, void*, int, char, int, int, const char*) { return 0x1B; }

}  // namespace pano
