// The report of a failed write. See writereport.h.
#include "files/writereport.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "core/display.h"
#include "core/fittext.h"
#include "files/filelayer.h"
#include "files/newfile.h"

namespace pano {

namespace {

constexpr int TOP_MESSAGE_ROOM = 58;  // row 1 less "(any key to continue)"
constexpr int LEAST_NAME_ROOM = 3;
constexpr int KEPT_NAME_ROOM = 30;  // room the kept message leaves on row 1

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
  std::string kept = TAKEKEPTVERSION();
  if (!writeReports) return;
  MESSAGE(1, WRITEFAILURETEXT(error, name).c_str());
  // The replaced version that could be put back nowhere: where it is.
  if (!kept.empty()) MESSAGE(1, "The old version is kept as ", FITNAME(kept.c_str(), KEPT_NAME_ROOM).c_str(), " ");
}

}  // namespace pano
