// The settings record: its place in the executable's initialised data, the
// working copy, and the start-up trimming.
#include "ui/settings.h"

#include <cstring>

namespace pano {

// Initial value as delivered: 20 blanks, 20 blanks, "C". Setup rewrites
// these bytes in the executable file only.
__attribute__((section(".pano_settings"), used)) SettingsArea settingsArea = {
    {'P', 'A', 'N', 'O', '-', 'S', 'E', 'T', 'T', 'I', 'N', 'G', 'S', 0x1A, 0x5A, 0x4D},
    {"                    ", "                    ", "C"}};

namespace {

// Read through a volatile view so that the compiler never folds the record
// into the code: its value is whatever the file held at load time.
Settings loadedSettings() {
  Settings s;
  const volatile unsigned char* from = reinterpret_cast<const volatile unsigned char*>(&settingsArea.record);
  auto* to = reinterpret_cast<unsigned char*>(&s);
  for (size_t i = 0; i < sizeof s; ++i) to[i] = from[i];
  return s;
}

}  // namespace

Settings settings = loadedSettings();

void resetSettings() { settings = loadedSettings(); }

void TRIMBLANKS(char* s) {
  size_t start = 0, len = std::strlen(s);
  while (start < len && (s[start] == ' ' || s[start] == '\t')) ++start;
  while (len > start && (s[len - 1] == ' ' || s[len - 1] == '\t')) --len;
  std::memmove(s, s + start, len - start);
  s[len - start] = 0;
}

void TRIMSETTINGS() {
  TRIMBLANKS(settings.screenDir);
  TRIMBLANKS(settings.dbfDir);
}

}  // namespace pano
