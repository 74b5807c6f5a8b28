// Mouse reports: what a terminal sends in the SGR form (CSI < b ; x ; y M,
// m on release) read into a plain record, and the requests that turn button
// and drag tracking on and off. Pure: bytes in, records and strings out.
#pragma once
#include <string>

namespace pano {

struct MouseReport {
  enum Kind { PRESS, RELEASE, DRAG, WHEEL_UP, WHEEL_DOWN };
  Kind kind = PRESS;
  int button = 0;  // 0 left, 1 middle, 2 right (for PRESS, RELEASE and DRAG)
  int row = 0, col = 0;  // 1-based cell, as the display layer counts
  bool shift = false, alt = false, ctrl = false;
  bool operator==(const MouseReport&) const = default;
};

// Reads a whole report (from Esc to its final M or m); false when the
// sequence is no SGR mouse report or its numbers are out of range.
bool MOUSEREPORT(const std::string& sequence, MouseReport& report);

// Button and drag tracking with SGR reports, and their end (sent after and
// before the key report requests).
std::string MOUSEON();
std::string MOUSEOFF();

// Whether to ask for the mouse: the terminal must know it (terminfo's kmous)
// and PANO_MOUSE must not be "0".
bool MOUSEWANTED(const char* panoMouse, bool terminalHasMouse);

}  // namespace pano
