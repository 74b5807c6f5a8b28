// Refusing output names that are the current screen file (see outputname.h).
#include "files/outputname.h"

#include <cstring>

#include "core/display.h"
#include "files/filelayer.h"
#include "files/mainmenu.h"

namespace pano {

bool ISSCREENFILE(const char* name) {
  if (!nameKnown || !screenName[0]) return false;
  char out[HOST_PATH_SIZE], screen[HOST_PATH_SIZE];
  if (!HOSTPATH(name, out, sizeof out) || !HOSTPATH(screenName, screen, sizeof screen))
    return false;
  // Two host paths can still name one file (a link, a directory reached twice).
  return std::strcmp(out, screen) == 0 || SAMEFILE(name, screenName);
}

bool REFUSESCREENFILE(const char* name) {
  if (!ISSCREENFILE(name)) return false;
  MESSAGE(1, "That is the screen file ", name, ", please re-specify. ");
  return true;
}

}  // namespace pano
