// Recovery of the design when the program is ended from outside (hangup,
// termination, an interrupt). Runs with the terminal already put back and no
// display: it finishes the commands caught in flight, then writes the design
// as a valid screen file under a name of its own and never replaces a file.
//
// The file is PANOSAVE.PN, or PANOSAV1.PN .. PANOSAV9.PN, PANOSA10.PN ..
// PANOSA99.PN when that name is taken (in any letter case). It goes into the
// first directory that takes it: the current screen file's, the current
// directory, $HOME, then the system's temporary directory. It is written
// through the atomic writer and only then takes its name, so a PANOSAVE file
// is always whole. An empty, untouched design writes nothing.
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/inflight.h"
#include "core/planes.h"
#include "core/session.h"
#include "files/atomicwrite.h"
#include "files/filelayer.h"
#include "files/mainmenu.h"
#include "files/recovery.h"
#include "files/screenfile.h"

namespace pano {

namespace {

bool sameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) !=
        std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// True when the directory holds an entry of that name in any letter case
// (the program finds files case-insensitively).
bool taken(const std::string& dir, const std::string& name) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
    if (sameName(entry.path().filename().string(), name)) return true;
  return false;
}

// Writes data under the first free recovery name of dir: the path, or ""
// with the failure's errno in *error.
std::string writeIn(const std::string& dir, const Bytes& data, int* error) {
  for (int n = 0; n < RECOVERY_NAMES; ++n) {
    std::string name = RECOVERYNAME(n);
    if (taken(dir, name)) continue;
    std::string path = dir + "/" + name;
    AtomicFile out;
    if (out.begin(path) && out.write(data.data(), data.size()) && out.commitNew()) return path;
    // A file that appeared since the look is never replaced: the next name.
    if (out.error() == EEXIST) continue;
    *error = out.error();
    return "";
  }
  *error = EEXIST;
  return "";
}

// The host directory of the current screen file, or "" when there is none.
std::string screenDirectory() {
  if (!nameKnown || !screenName[0]) return "";
  char path[HOST_PATH_SIZE];
  if (!HOSTPATH(screenName, path, sizeof path)) return "";
  std::filesystem::path dir = std::filesystem::path(path).parent_path();
  return dir.empty() ? "" : dir.string();
}

std::string absolute(const std::string& dir) {
  char real[PATH_MAX];
  return realpath(dir.c_str(), real) ? std::string(real) : dir;
}

// Where a recovery file may go, in order, each directory once.
std::vector<std::string> candidateDirectories() {
  std::vector<std::string> dirs;
  auto add = [&](const std::string& dir) {
    if (dir.empty()) return;
    std::string a = absolute(dir);
    for (const auto& d : dirs)
      if (d == a) return;
    dirs.push_back(a);
  };
  add(screenDirectory());
  add(".");
  if (const char* home = std::getenv("HOME")) add(home);
  const char* tmp = std::getenv("TMPDIR");
  add(tmp && *tmp ? tmp : "/tmp");
  return dirs;
}

bool allCells(const PanelPlane& p, uint8_t value) {
  for (const auto& row : p.rows)
    if (row)
      for (uint8_t c : *row)
        if (c != value) return false;
  return true;
}

}  // namespace

std::string RECOVERYNAME(int n) {
  if (n == 0) return "PANOSAVE.PN";
  std::string digits = std::to_string(n);
  return std::string("PANOSAVE").substr(0, 8 - digits.size()) + digits + ".PN";
}

bool EMPTYDESIGN(const PanelImage& image) {
  if (!image.fields.empty() || image.planes.size() != 2) return false;
  const PanelPlane& f = image.planes.front();
  const PanelPlane& s = image.planes.back();
  return f.tag == TAG_FIELDPLANE && f.attr == FRESH_FIELD_ATTR && allCells(f, CELL_TRANSPARENT) &&
         s.tag == TAG_SCREENPLANE && s.attr == FRESH_SCREEN_ATTR && allCells(s, ' ');
}

std::string RECOVERDESIGN(std::string* why) {
  std::string reason;
  std::string path;
  try {
    SETTLEINFLIGHT();
    PanelImage image;
    SNAPSHOTRECOVERY(image);
    if (EMPTYDESIGN(image)) {
      reason = "the design was empty: nothing needed saving";
    } else {
      Bytes data = ENCODEPANEL(image);
      std::vector<std::string> dirs = candidateDirectories();
      int error = 0;
      for (const auto& dir : dirs)
        if (!(path = writeIn(dir, data, &error)).empty()) break;
      if (path.empty()) {
        std::string tried;
        for (const auto& dir : dirs) tried += (tried.empty() ? "" : ", ") + dir;
        reason = std::string("the design could not be saved: ") + std::strerror(error) + " (tried " +
                 tried + ")";
      }
    }
  } catch (...) {
    // A design too damaged to read is lost; the caller still exits cleanly.
    reason = "the design could not be saved: it could not be read";
    path.clear();
  }
  if (why) *why = reason;
  return path;
}

}  // namespace pano
