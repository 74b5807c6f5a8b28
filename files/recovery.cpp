// Recovery of the design when the terminal goes away (hangup, termination).
// Runs with the terminal already restored and no display: it writes the
// design as a valid screen file under a name of its own and never replaces
// an existing file.
//
// The file is PANOSAVE.PN, or PANOSAV1.PN .. PANOSAV9.PN, PANOSA10.PN ..
// PANOSA99.PN when that name is taken (in any letter case), in the directory
// of the current screen file, or in the current directory when there is no
// screen file or its directory cannot be written.
#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/session.h"
#include "files/filelayer.h"
#include "files/mainmenu.h"
#include "files/screenfile.h"

namespace pano {

namespace {

constexpr int RECOVERY_NAMES = 100;

std::string recoveryName(int n) {
  if (n == 0) return "PANOSAVE.PN";
  std::string digits = std::to_string(n);
  return std::string("PANOSAVE").substr(0, 8 - digits.size()) + digits + ".PN";
}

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

bool writeAll(int fd, const Bytes& data) {
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = write(fd, data.data() + done, data.size() - done);
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return fsync(fd) == 0 || errno == EINVAL;
}

// Writes data under the first free recovery name of dir; the path or "".
std::string writeIn(const std::string& dir, const Bytes& data) {
  for (int n = 0; n < RECOVERY_NAMES; ++n) {
    std::string name = recoveryName(n);
    if (taken(dir, name)) continue;
    std::string path = dir + "/" + name;
    // O_EXCL: even a file that appeared since the look is never replaced.
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return "";
    }
    bool ok = writeAll(fd, data);
    if (close(fd) != 0) ok = false;
    if (ok) return path;
    unlink(path.c_str());
    return "";
  }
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

}  // namespace

std::string RECOVERDESIGN() {
  try {
    PanelImage image;
    SNAPSHOTRECOVERY(image);
    Bytes data = ENCODEPANEL(image);
    std::string dir = screenDirectory();
    std::string path = dir.empty() ? "" : writeIn(absolute(dir), data);
    if (path.empty()) path = writeIn(absolute("."), data);
    return path;
  } catch (...) {
    // A design too damaged to read is lost; the caller still exits cleanly.
    return "";
  }
}

}  // namespace pano
