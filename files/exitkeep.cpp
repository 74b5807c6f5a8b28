// The exit keep: the exit question stays as it is, and a changed design goes
// where a design caught by a hangup goes, through the same writer (its
// names, its directories, its atomic write). The start note looks for those
// names in the current directory.
#include "files/exitkeep.h"

#include <strings.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <utility>

#include "core/display.h"
#include "core/savedstate.h"
#include "core/session.h"
#include "files/recovery.h"

namespace pano {

namespace {

constexpr long long KEPT_NOTE_SECONDS = 24 * 60 * 60;

std::string report;

// The directory's own name for a path in it, the whole path elsewhere.
std::string shownPath(const std::string& path) {
  std::error_code ec;
  std::filesystem::path p(path);
  if (std::filesystem::equivalent(p.parent_path(), std::filesystem::current_path(ec), ec))
    return p.filename().string();
  return path;
}

// The place of a file name in the recovery names (any letter case), or -1.
int recoveryNumber(const std::string& name) {
  for (int n = 0; n < RECOVERY_NAMES; ++n)
    if (strcasecmp(name.c_str(), RECOVERYNAME(n).c_str()) == 0) return n;
  return -1;
}

}  // namespace

void resetExitKeep() { report.clear(); }

void KEEPONEXIT() {
  report.clear();
  if (!DESIGNCHANGED()) return;
  PanelImage image;
  SNAPSHOTRECOVERY(image);
  if (EMPTYDESIGN(image)) return;  // nothing that could be lost
  std::string why;
  std::string path = RECOVERDESIGN(&why);
  if (!path.empty()) {
    report = "The design was not saved; it is kept in " + shownPath(path) + " (F2 L loads it).\n";
    return;
  }
  size_t colon = why.find(": ");
  report = "The design was not saved, and it could not be kept: " +
           (colon == std::string::npos ? why : why.substr(colon + 2)) + "\n";
}

std::string EXITKEEPREPORT() { return report; }

std::string RECENTKEPTDESIGN(const std::string& dir, long long notBefore) {
  // Written at the same moment, the later name of the list is the newer.
  std::string newest;
  std::pair<long long, long> newestTime{notBefore, -1};
  int newestNumber = -1;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    int n = recoveryNumber(entry.path().filename().string());
    struct stat st;
    if (n < 0 || stat(entry.path().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    std::pair<long long, long> t{st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
    if (t > newestTime || (t == newestTime && n > newestNumber)) {
      newestTime = t;
      newestNumber = n;
      newest = RECOVERYNAME(n);
    }
  }
  return newest;
}

void KEPTDESIGNNOTE() {
  std::string name = RECENTKEPTDESIGN(".", static_cast<long long>(std::time(nullptr)) - KEPT_NOTE_SECONDS);
  if (name.empty()) return;
  INFONOTE("A design was kept in ", name.c_str(), ": F2 L loads it");
  SHOWPOS();
}

}  // namespace pano
