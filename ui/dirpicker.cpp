// The file lists over host directories (see dirpicker.h). Names longer
// than a list cell are shown shortened by FITNAME; the entry chosen is
// always the real name behind it.
#include "ui/dirpicker.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/display.h"
#include "core/fittext.h"
#include "core/keys.h"
#include "files/atomicwrite.h"
#include "files/filelayer.h"
#include "files/hostname.h"
#include "ui/listchooser.h"

namespace pano {

namespace {

constexpr int LIST_CELL_WIDTH = 15;              // five columns across the screen
constexpr int NAME_ROOM = LIST_CELL_WIDTH - 1;   // a blank between two names
constexpr int TITLE_ROOM = SCREEN_COLS - 4;      // inside the window's corners
const char* const PARENT = "..";

bool byName(const std::string& a, const std::string& b) {
  int c = strcasecmp(a.c_str(), b.c_str());
  return c != 0 ? c < 0 : a < b;
}

bool hasExtension(const std::string& name, const char* ext) {
  size_t n = std::strlen(ext);
  return name.size() > n && strcasecmp(name.c_str() + name.size() - n, ext) == 0;
}

// The host directory of a setup prefix.
std::string prefixDirectory(const char* prefix) {
  if (!*prefix) return ".";
  char path[HOST_PATH_SIZE];
  std::string probe = std::string(prefix) + "X";
  return HOSTPATH(probe.c_str(), path, sizeof path) ? directoryOf(path) : ".";
}

// The prefix as the title shows it: without its closing backslash (the
// root and a drive alone stay as they are).
std::string prefixTitle(const std::string& prefix) {
  if (prefix.size() > 1 && (prefix.back() == '\\' || prefix.back() == '/'))
    return prefix.substr(0, prefix.size() - 1);
  return prefix;
}

// rel with one step taken: into a subdirectory, or up (back out of the
// last subdirectory entered, when there is one).
std::string stepInto(const std::string& rel, const std::string& entry) {
  if (entry != PARENT) return rel + entry;
  bool upAlready = rel == "../" || (rel.size() > 3 && rel.compare(rel.size() - 4, 4, "/../") == 0);
  if (rel.empty() || upAlready) return rel + "../";
  size_t prev = rel.find_last_of('/', rel.size() - 2);
  return rel.substr(0, prev == std::string::npos ? 0 : prev + 1);
}

std::string joined(const std::string& dir, const std::string& rel) {
  if (rel.empty()) return dir;
  return dir == "." ? rel.substr(0, rel.size() - 1) : (dir == "/" ? dir : dir + "/") + rel.substr(0, rel.size() - 1);
}

}  // namespace

DirListing LISTDIR(const std::string& dir, const char* ext) {
  DirListing out;
  std::string where = dir.empty() ? "." : dir;
  DIR* d = opendir(where.c_str());
  if (!d) return out;
  std::vector<std::string> files, dirs;
  while (dirent* e = readdir(d)) {
    std::string name = e->d_name;
    if (name == "." || name == PARENT) continue;
    struct stat st;
    if (stat((where + "/" + name).c_str(), &st) != 0) continue;
    if (S_ISDIR(st.st_mode))
      dirs.push_back(name + "/");
    else if (S_ISREG(st.st_mode) && hasExtension(name, ext))
      files.push_back(name);
  }
  closedir(d);
  std::sort(files.begin(), files.end(), byName);
  std::sort(dirs.begin(), dirs.end(), byName);
  char real[HOST_PATH_SIZE];
  if (!realpath(where.c_str(), real) || std::strcmp(real, "/") != 0) out.entries.push_back(PARENT);
  out.files = static_cast<int>(files.size());
  out.dirs = static_cast<int>(dirs.size());
  out.entries.insert(out.entries.end(), files.begin(), files.end());
  out.entries.insert(out.entries.end(), dirs.begin(), dirs.end());
  return out;
}

int PICKDIRFILE(const char* prefix, const char* ext, const char* titleHead, char* chosen, int size) {
  const std::string base = prefixDirectory(prefix);
  std::string rel;  // the subdirectories walked into, each with its "/"
  for (;;) {
    DirListing listing = LISTDIR(joined(base, rel), ext);
    if (rel.empty() && listing.files == 0 && listing.dirs == 0) return 0;
    // A directory that cannot be read still has its way back.
    if (listing.entries.empty()) listing.entries.push_back(PARENT);
    std::vector<std::string> shown;
    for (const std::string& e : listing.entries) shown.push_back(FITNAME(e.c_str(), NAME_ROOM));
    std::vector<const char*> items;
    for (const std::string& s : shown) items.push_back(s.c_str());
    std::string where = rel.empty() ? prefixTitle(prefix) : joined(base, rel);
    std::string title = titleHead + FITNAME(where.c_str(), TITLE_ROOM - static_cast<int>(std::strlen(titleHead)));
    ListDef list;
    INITLIST(list, title.c_str(), items.data(), static_cast<int>(items.size()), LIST_CELL_WIDTH, SCREEN_COLS, 0, 0);
    // The first file is chosen by Enter, as in a list of files only.
    bool parent = !listing.entries.empty() && listing.entries[0] == PARENT;
    if (parent && static_cast<int>(listing.entries.size()) > 1) list.start = 1;
    int picked = PICKLIST(list);
    if (listEndKey == KEY_F1) return KEY_F1;
    if (listEndKey == KEY_ESC || picked < 0) return -1;
    const std::string& entry = listing.entries[static_cast<size_t>(picked)];
    if (entry == PARENT || entry.back() == '/') {
      rel = stepInto(rel, entry);
      continue;
    }
    std::string name;
    if (rel.empty() && entry.find_first_of(" \t") == std::string::npos)
      name = prefix + entry;
    else
      name = HOSTNAMEOF(*prefix ? joined(base, rel) + "/" + entry : rel + entry);
    if (name.size() >= static_cast<size_t>(size)) {
      MESSAGE(1, "Name too long: ", name.c_str(), ", please re-specify");
      return -1;
    }
    std::snprintf(chosen, static_cast<size_t>(size), "%s", name.c_str());
    return 1;
  }
}

}  // namespace pano
