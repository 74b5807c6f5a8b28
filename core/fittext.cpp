// Shortening names for lines of a fixed width (see fittext.h).
#include "core/fittext.h"

namespace pano {

std::string FITNAME(const char* name, int room) {
  std::string s(name ? name : "");
  if (room < 3) room = 3;
  if (static_cast<int>(s.size()) <= room) return s;
  return ".." + s.substr(s.size() - (room - 2));
}

}  // namespace pano
