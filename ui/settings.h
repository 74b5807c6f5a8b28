// The 44-byte settings record kept in the program's initialised data (and,
// through setup, in its executable file).
#pragma once

namespace pano {

struct Settings {
  char screenDir[21];  // directory prefix of screen files: 20 chars + NUL
  char dbfDir[21];     // directory prefix of .DBF files
  char colorMode[2];   // "C" colour, anything else monochrome
};
static_assert(sizeof(Settings) == 44, "Settings is stored byte for byte");

extern Settings settings;

// Puts the record back to the value the program image was loaded with.
void resetSettings();
// Start-up step: trims blanks and tabs from both directory prefixes in place.
void TRIMSETTINGS();

}  // namespace pano
