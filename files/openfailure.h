// Why a file cannot be opened for reading, in the system's own words
// ("Permission denied", "No such file or directory"), for the messages that
// report a file that would not open. The reason takes the place of
// ", please re-specify" in them: a waiting message has 59 characters, and
// the name needs the room more than the request.
#pragma once
#include <string>

namespace pano {

std::string WHYNOTOPEN(const char* name);

// Why a file cannot be created or written under NAME, asked without
// creating anything: the missing or unwritable directory, a directory of
// that name, a file that may not be written.
std::string WHYNOTCREATE(const char* name);

}  // namespace pano
