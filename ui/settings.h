// The 44-byte settings record kept in the program's initialised data (and,
// through setup, in its executable file).
#pragma once
#include <cstdint>

namespace pano {

struct Settings {
  char screenDir[21];  // directory prefix of screen files: 20 chars + NUL
  char dbfDir[21];     // directory prefix of .DBF files
  char colorMode[2];   // "C" colour, anything else monochrome
};
static_assert(sizeof(Settings) == 44, "Settings is stored byte for byte");

// The record as the executable file holds it: a marker that setup checks
// before it rewrites the record, then the record. It lives in a section of
// its own (SETTINGS_SECTION) of initialised data, so the file really contains
// it and a new start loads it with the program image. It is never changed at
// run time; `settings` is the working copy taken from it.
constexpr int SETTINGS_MARKER_BYTES = 16;
struct SettingsArea {
  char marker[SETTINGS_MARKER_BYTES];
  Settings record;
};
extern SettingsArea settingsArea;
constexpr const char* SETTINGS_SECTION = ".pano_settings";

extern Settings settings;

// Puts the record back to the value the program image was loaded with.
void resetSettings();
// Start-up step: trims blanks and tabs from both directory prefixes in place.
void TRIMSETTINGS();
// Removes leading and trailing blanks and tabs of a text in place.
void TRIMBLANKS(char* s);

}  // namespace pano
