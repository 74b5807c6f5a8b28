// Setup (F7 / Alt-S): the setup form over a work copy of the settings, and
// storing the accepted record into the program's own executable file.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/dispatch.h"  // SETUP
#include "ui/settings.h"

namespace pano {

// The directory check of the two directory inputs: completes the value in
// place to a prefix (NORMALDIR, "~" being $HOME). A text that cannot be a
// directory, or names one that does not exist, is refused with a message;
// one whose completed form does not fit in 20 characters, or that was typed
// into all 20 places (the rest of it would go to the next input), gets the
// old value back after a message, the cursor staying in the input.
int CHECKDIRECTORY(void* value, const char* kept);

// The executable being patched: its bytes, where the record lies in them,
// and its file name for messages.
struct ExeFile {
  std::string path;
  std::string name;
  std::vector<uint8_t> bytes;
  size_t recordOffset = 0;
};

// Reads the executable and finds the record; returns the place of the record
// inside exe.bytes, or nullptr after showing why not (with MESSAGE, waiting).
uint8_t* OPENINIT(ExeFile& exe);
// Writes a complete copy beside the executable, flushes it and renames it over
// the original with the original's mode. 1 on success; 0 after a message.
int WRITEINIT(ExeFile& exe);

// The file setup writes: empty means the running program's own executable.
// Tests point it at a copy.
extern std::string setupExecutable;
void resetSetup();

}  // namespace pano
