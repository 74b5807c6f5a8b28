// Shortening a name to the room a line has for it: the one way every message,
// note and remark that shows a file or directory name keeps within its line.
#pragma once
#include <string>

namespace pano {

// name when it has at most room characters; otherwise ".." and the last
// room - 2 characters (the end holds the file's own name). room is at least 3.
std::string FITNAME(const char* name, int room);

}  // namespace pano
