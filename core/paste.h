// Pastes: the text a terminal sends bracketed as one paste, read into lines
// of typed characters, landing as a block at the cursor of the editing loop
// (one undo step) or as its first line in a line editor.
#pragma once
#include <string>
#include <vector>

#include "core/keys.h"

namespace pano {

// The bytes of the paste GETKEY gave last (as the terminal sent them, or as
// a movie holds them).
extern std::string pasteText;
void resetPaste();

// A paste's lines, each character as it is typed (TEXTKEY), tabs as blanks
// to the line's next multiple of 8. UTF-8 is read character by character
// (a byte that is not UTF-8 is an 8-bit terminal's letter); CR, LF and
// CR LF end lines, other control bytes are dropped, and a character outside
// code page 437 becomes "?" and is counted in foreign.
struct PasteLines {
  std::vector<std::vector<KeyCode>> lines;
  bool endsWithLineEnd = false;
  int foreign = 0;
};
PasteLines PASTELINES(const std::string& bytes);

// The editing loop's paste: each line at the cursor's column, one row after
// the other, cut at column 80; rows past 25 are dropped with the error tone
// once. The cursor ends after the last character placed.
void PASTEBLOCK();
// What a line editor types of the paste: its first line.
std::vector<KeyCode> PASTEFIRSTLINE();

}  // namespace pano
