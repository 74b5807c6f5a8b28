// File picker: the directory search over a host directory for a DOS
// wildcard pattern. Only regular files whose names are valid 8.3 DOS names
// are offered, matched case-insensitively and shown upper-cased.
#include "ui/filepicker.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/display.h"
#include "files/dosname.h"
#include "files/filelayer.h"
#include "ui/listchooser.h"

namespace pano {

namespace {

constexpr int NAME_PLACES = 8;
constexpr int EXT_PLACES = 3;
constexpr uint32_t LIST_RESERVE = 500;  // memory kept back from the file lists
constexpr int LIST_CELL_WIDTH = 15;     // five columns of names across the screen

// The 8-place name and 3-place extension pattern of a file part.
void buildPattern(const char* filePart, char* name, char* ext) {
  const char* p = *filePart ? filePart : "*";
  auto places = [&p](char* out, int n) {
    std::memset(out, ' ', n);
    for (int i = 0; i < n && *p && *p != '.'; ++i, ++p) {
      if (*p == '*') {
        std::memset(out + i, '?', n - i);
        break;
      }
      out[i] = *p;
    }
    while (*p && *p != '.') ++p;
  };
  places(name, NAME_PLACES);
  if (*p == '.') {
    ++p;
    places(ext, EXT_PLACES);
  } else {
    std::memset(ext, '?', EXT_PLACES);
  }
}

// A host name split into blank-filled DOS places, or false when it is no
// valid 8.3 DOS name.
bool dosPlaces(const char* host, char* name, char* ext) {
  std::memset(name, ' ', NAME_PLACES);
  std::memset(ext, ' ', EXT_PLACES);
  int n = 0, e = -1;
  for (const char* p = host; *p; ++p) {
    unsigned char c = static_cast<unsigned char>(UPCASE(static_cast<unsigned char>(*p)));
    if (c == '.' && e < 0) {
      e = 0;
      continue;
    }
    if (!DOSNAMECHAR(c)) return false;
    if (e < 0) {
      if (n == NAME_PLACES) return false;
      name[n++] = static_cast<char>(c);
    } else {
      if (e == EXT_PLACES) return false;
      ext[e++] = static_cast<char>(c);
    }
  }
  return n > 0;
}

bool matches(const char* pattern, const char* value, int n) {
  for (int i = 0; i < n; ++i)
    if (pattern[i] != '?' && pattern[i] != value[i]) return false;
  return true;
}

bool regularFile(const char* dir, const char* entry) {
  std::string path = std::string(dir) + "/" + entry;
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// NAME.EXT from the places (a file without extension keeps its dot).
int storeName(char* out, const char* name, const char* ext) {
  int n = 0;
  for (int i = 0; i < NAME_PLACES && name[i] != ' '; ++i) out[n++] = name[i];
  out[n++] = '.';
  for (int i = 0; i < EXT_PLACES && ext[i] != ' '; ++i) out[n++] = ext[i];
  out[n++] = 0;
  return n;
}

// Where the drive and directory part of an upper-cased pattern ends, and
// dirOut as the callers show it.
const char* splitPattern(const char* pattern, char* dirOut) {
  const char* p = pattern;
  if (p[0] && p[1] == ':') p += 2;
  const char* last = *p == '\\' ? std::strrchr(p, '\\') : nullptr;
  const char* filePart = last ? last + 1 : p;
  size_t keep = static_cast<size_t>(filePart - pattern);
  if (last && last != p) --keep;  // the closing backslash, except for the root
  std::memcpy(dirOut, pattern, keep);
  dirOut[keep] = 0;
  return filePart;
}

}  // namespace

int GETFILES(char* dirOut, char** names, char* pattern, int max) {
  for (char* p = pattern; *p; ++p) *p = static_cast<char>(UPCASE(static_cast<unsigned char>(*p)));
  char* filePart = const_cast<char*>(splitPattern(pattern, dirOut));
  char namePattern[NAME_PLACES], extPattern[EXT_PLACES];
  buildPattern(filePart, namePattern, extPattern);
  // The directory is resolved through the file layer with a dummy file name.
  char probe[HOST_PATH_SIZE];
  std::snprintf(probe, sizeof probe, "%.*sX", static_cast<int>(filePart - pattern), pattern);
  FileControl fcb;
  if (std::strchr(filePart, '\\') || PARSENAME(probe, &fcb) < 0) return 0;
  DIR* d = opendir(fcb.hostDir[0] ? fcb.hostDir : ".");
  if (!d) return 0;
  int found = 0;
  char* out = filePart;
  while (found < max) {
    dirent* e = readdir(d);
    if (!e) break;
    char name[NAME_PLACES], ext[EXT_PLACES];
    if (!dosPlaces(e->d_name, name, ext)) continue;
    if (!matches(namePattern, name, NAME_PLACES) || !matches(extPattern, ext, EXT_PLACES)) continue;
    if (!regularFile(fcb.hostDir[0] ? fcb.hostDir : ".", e->d_name)) continue;
    names[found++] = out;
    out += storeName(out, name, ext);
  }
  closedir(d);
  return found;
}

void SORTNAMES(char** names, int count) {
  std::sort(names, names + count, [](const char* a, const char* b) { return std::strcmp(a, b) < 0; });
}

int PICKFILE(const char* prefix, const char* ext, const char* titleHead, char* chosen, int size) {
  // The table holds pointers of the host's width, so both parts are sized
  // from the count of names the buffer can hold, not from a fixed ratio.
  uint32_t room = (MEMFREE() - LIST_RESERVE) / 2;
  auto* buffer = static_cast<char*>(ALLOC(room));
  std::snprintf(buffer, room, "%s*%s", prefix, ext);
  int max = static_cast<int>((room - std::strlen(buffer) - 1) / PICKED_NAME_BYTES);
  auto** table = static_cast<char**>(ALLOC(static_cast<uint32_t>(max * sizeof(char*))));
  std::string dirOut(std::strlen(buffer) + 1, '\0');
  int n = GETFILES(dirOut.data(), table, buffer, max);
  int result = 0;
  if (n > 0) {
    SORTNAMES(table, n);
    n = static_cast<int>(std::unique(table, table + n, [](const char* a, const char* b) {
                           return std::strcmp(a, b) == 0;
                         }) - table);
    std::string title = std::string(titleHead) + dirOut.c_str();
    ListDef list;
    INITLIST(list, title.c_str(), table, n, LIST_CELL_WIDTH, SCREEN_COLS, 0, 0);
    int picked = PICKLIST(list);
    result = listEndKey == KEY_F1 ? KEY_F1 : listEndKey == KEY_ESC ? -1 : 1;
    if (result == 1) std::snprintf(chosen, static_cast<size_t>(size), "%s%s", prefix, table[picked]);
  }
  FREE(table);
  FREE(buffer);
  return result;
}

}  // namespace pano
