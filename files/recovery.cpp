// Recovery of the design when the terminal goes away.
#include "core/session.h"

namespace pano {

std::string RECOVERDESIGN() { return std::string(); }

}  // namespace pano
