// The settings record and its start-up trimming.
#include "ui/settings.h"

#include <cstring>

namespace pano {

Settings settings;

void resetSettings() {
  std::memset(&settings, 0, sizeof settings);
  std::memset(settings.screenDir, ' ', 20);
  std::memset(settings.dbfDir, ' ', 20);
  settings.colorMode[0] = 'C';
}

static void trimInPlace(char* s) {
  size_t start = 0, len = std::strlen(s);
  while (start < len && (s[start] == ' ' || s[start] == '\t')) ++start;
  while (len > start && (s[len - 1] == ' ' || s[len - 1] == '\t')) --len;
  std::memmove(s, s + start, len - start);
  s[len - start] = 0;
}

void TRIMSETTINGS() {
  trimInPlace(settings.screenDir);
  trimInPlace(settings.dbfDir);
}

}  // namespace pano
