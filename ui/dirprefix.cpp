// Directory prefixes of the setup form (see dirprefix.h). File names are
// written after the prefix, so it must be empty or end in ':' or '\', and
// the file layer takes only absolute directories.
#include "ui/dirprefix.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "files/filelayer.h"
#include "ui/settings.h"

namespace pano {

namespace {
constexpr size_t DIR_CHARS = sizeof(Settings::screenDir) - 1;  // 20

bool isDriveLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
}  // namespace

DirCheck NORMALDIR(char* text) {
  TRIMBLANKS(text);
  std::string s(text);
  // A host directory ("/tmp/Forms") is kept as typed, closed by its "/".
  if (s[0] == '/') {
    if (s.back() != '/') s += '/';
    if (s.size() > DIR_CHARS) return DirCheck::TooLong;
    std::memcpy(text, s.c_str(), s.size() + 1);
    return DirCheck::Ok;
  }
  std::replace(s.begin(), s.end(), '/', '\\');
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const bool drive = s.size() >= 2 && isDriveLetter(s[0]) && s[1] == ':';
  const std::string path = drive ? s.substr(2) : s;
  if (s.size() == 1 && isDriveLetter(s[0]))
    s += ':';
  else if (!path.empty() && path[0] != '\\')
    return DirCheck::NotADirectory;
  else if (!path.empty() && s.back() != '\\')
    s += '\\';
  if (s.size() > DIR_CHARS) return DirCheck::TooLong;
  std::memcpy(text, s.c_str(), s.size() + 1);
  return DirCheck::Ok;
}

bool EXPANDHOME(char* text) {
  TRIMBLANKS(text);
  if (text[0] != '~' || (text[1] && text[1] != '/')) return true;
  const char* home = std::getenv("HOME");
  std::string s = std::string(home ? home : "") + (text + 1);
  if (s.size() > DIR_CHARS) return false;
  std::memcpy(text, s.c_str(), s.size() + 1);
  return true;
}

bool PREFIXEXISTS(const char* prefix) {
  struct stat st;
  if (prefix[0] == '/') return stat(prefix, &st) == 0 && S_ISDIR(st.st_mode);
  // The directory is reached as the file layer reaches it, with a file name.
  std::string probe = std::string(prefix) + "X";
  FileControl fcb;
  return PARSEFILENAME(probe.c_str(), &fcb) == 0;
}

}  // namespace pano
