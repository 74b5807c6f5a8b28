// Try mode (Alt-T): the painted screen run as its generated program would
// run it, the GET fields read in the order of the generated code with the
// field-entry line editor, and the values entered listed at the end. It
// works on the display and on its own copies; the design, the files and the
// undo history are never touched.
#pragma once
#include <string>
#include <vector>

namespace pano {

extern const char* const TRY_GUIDE;  // the top line while the READ runs

// One GET as the last READ left it: its name and its value as xBase shows
// it (a C value in double quotes, a number, a date, .T. or .F.).
struct TryValue {
  std::string name, value;
};

void resetTryForm();

// Runs try mode to its end: Esc during the READ, or any key after the
// values are shown. The screen and the cursor are restored.
void TRYFORM();
// The values of the last READ that ended (not by Esc); empty before one.
const std::vector<TryValue>& TRYVALUES();

}  // namespace pano
