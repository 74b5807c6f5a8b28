// The backup name of a host path (host names, as the converter uses them):
// the last extension of the file part replaced with .BAK.
#pragma once
#include <string>

namespace pano {

// NAME.EXT to NAME.BAK, NAME to NAME.BAK; empty when the path is its own
// backup name.
std::string HOSTBACKUPNAME(const std::string& name);

}  // namespace pano
