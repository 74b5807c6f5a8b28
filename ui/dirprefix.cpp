// Directory prefixes of the setup form (see dirprefix.h). File names are
// written after the prefix, so it must be empty or end in ':' or '\', and
// the file layer takes only absolute directories.
#include "ui/dirprefix.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "ui/settings.h"

namespace pano {

namespace {
constexpr size_t DIR_CHARS = sizeof(Settings::screenDir) - 1;  // 20

bool isDriveLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
}  // namespace

DirCheck NORMALDIR(char* text) {
  TRIMBLANKS(text);
  std::string s(text);
  std::replace(s.begin(), s.end(), '/', '\\');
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

}  // namespace pano
