// The exit keep: the exit question stays as it is, and a changed design goes
// where a design caught by a hangup goes, through the same writer (its
// names, its directories, its atomic write). The start note looks for those
// names in the current directory.
#include "files/exitkeep.h"

#include <strings.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>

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

bool isRecoveryName(const std::string& name, std::string* programName) {
  for (int n = 0; n < RECOVERY_NAMES; ++n)
    if (strcasecmp(name.c_str(), RECOVERYNAME(n).c_str()) == 0) {
      *programName = RECOVERYNAME(n);
      return true;
    }
  return false;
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
  std::string newest;
  long long newestTime = notBefore;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    std::string name;
    if (!isRecoveryName(entry.path().filename().string(), &name)) continue;
    struct stat st;
    if (stat(entry.path().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (static_cast<long long>(st.st_mtime) >= newestTime) {
      newestTime = st.st_mtime;
      newest = name;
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
