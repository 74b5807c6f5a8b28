// The report of a failed write. See writereport.h.
#include "files/writereport.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "core/display.h"
#include "core/fittext.h"
#include "files/filelayer.h"

namespace pano {

namespace {

constexpr int TOP_MESSAGE_ROOM = 58;  // row 1 less "(any key to continue)"
constexpr int LEAST_NAME_ROOM = 3;

bool writeReports = true;  // off while there is no screen to show a failure on

}  // namespace

void WRITEREPORTS(bool on) { writeReports = on; }

std::string WRITEFAILURETEXT(int error, const char* name) {
  std::string head = error == ENOSPC || error == EDQUOT ? "DISC FULL.  " : std::string(std::strerror(error)) + ": ";
  const std::string tail = " not fully written. ";
  int room = TOP_MESSAGE_ROOM - static_cast<int>(head.size() + tail.size());
  std::string text = head + FITNAME(name, room < LEAST_NAME_ROOM ? LEAST_NAME_ROOM : room) + tail;
  if (text.size() > static_cast<size_t>(TOP_MESSAGE_ROOM)) text.resize(TOP_MESSAGE_ROOM);
  return text;
}

void REPORTWRITEFAILURE(int error, const char* name) {
  if (!writeReports) return;
  MESSAGE(1, WRITEFAILURETEXT(error, name).c_str());
}

}  // namespace pano
