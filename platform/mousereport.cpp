// SGR (1006) mouse reports. The button number's bits: 0-1 the button (3 for
// none), 4 Shift, 8 Alt, 16 Ctrl, 32 motion, 64 the wheel (0 up, 1 down).
#include "platform/mousereport.h"

#include <cstring>

namespace pano {

namespace {
constexpr unsigned MOTION = 32, WHEEL = 64, SHIFT = 4, ALT = 8, CTRL = 16;
constexpr unsigned MAX_NUMBER = 10000;
}  // namespace

bool MOUSEREPORT(const std::string& seq, MouseReport& r) {
  // The shortest report that can pass is nine bytes, such as Esc [ < 0 ; 1 ; 1 M.
  if (seq.size() < 9 || seq.compare(0, 3, "\x1b[<") != 0) return false;
  char final = seq.back();
  if (final != 'M' && final != 'm') return false;
  unsigned n[3] = {0, 0, 0};
  int field = 0;
  bool digit = false;
  for (size_t i = 3; i + 1 < seq.size(); ++i) {
    char c = seq[i];
    if (c == ';') {
      // A field without digits fails here, and so does a third semicolon, before field could index
      // past n[2].
      if (!digit || ++field > 2) return false;
      digit = false;
    } else if (c >= '0' && c <= '9') {
      n[field] = n[field] * 10 + static_cast<unsigned>(c - '0');
      // Checked after every digit, so the next step reaches at most 10000 * 10 + 9 and cannot
      // overflow.
      if (n[field] > MAX_NUMBER) return false;
      digit = true;
    } else {
      return false;
    }
  }
  if (field != 2 || !digit || n[1] < 1 || n[2] < 1) return false;
  unsigned b = n[0];
  // From here on r is overwritten even if a later check returns false. Example: 36;10;5M gives a
  // Shift drag of button 0 at column 10, row 5.
  r = MouseReport{};
  r.col = static_cast<int>(n[1]);
  r.row = static_cast<int>(n[2]);
  r.shift = b & SHIFT;
  r.alt = b & ALT;
  r.ctrl = b & CTRL;
  r.button = static_cast<int>(b & 3);
  // Tested before release and motion because bit 0 now means direction: 65 is WHEEL_DOWN, not
  // button 1.
  if (b & WHEEL) {
    if (final == 'm') return false;
    r.kind = (b & 1) ? MouseReport::WHEEL_DOWN : MouseReport::WHEEL_UP;
    r.button = 0;
  } else if (final == 'm') {
    r.kind = MouseReport::RELEASE;
  } else if (b & MOTION) {
    if (r.button == 3) return false;  // motion without a button: not asked for
    r.kind = MouseReport::DRAG;
  } else {
    if (r.button == 3) return false;
    r.kind = MouseReport::PRESS;
  }
  return true;
}

std::string MOUSEON() { return "\x1b[?1002h\x1b[?1006h"; }
std::string MOUSEOFF() { return "\x1b[?1006l\x1b[?1002l"; }

bool MOUSEWANTED(const char* panoMouse, bool terminalHasMouse) {
  // Only the exact string "0" refuses; nullptr, empty or "00" leave the choice to
  // terminalHasMouse.
  if (panoMouse && std::strcmp(panoMouse, "0") == 0) return false;
  return terminalHasMouse;
}

}  // namespace pano
