// Why a file cannot be opened for reading, in the system's own words
// ("Permission denied", "No such file or directory"), for the messages that
// report a file that would not open.
#pragma once
#include <string>

namespace pano {

std::string WHYNOTOPEN(const char* name);

}  // namespace pano
