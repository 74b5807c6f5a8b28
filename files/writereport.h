// The file layer's report of a failed write, on the top line: "DISC FULL."
// for a full disc or quota, otherwise the system's own reason, then the
// file's name, shortened to the room the line leaves so that the whole
// sentence always shows.
#pragma once
#include <string>

namespace pano {

// Shows the failure (with a key wait) unless reports are off (WRITEREPORTS).
void REPORTWRITEFAILURE(int error, const char* name);
// The text shown, without the key request.
std::string WRITEFAILURETEXT(int error, const char* name);

}  // namespace pano
