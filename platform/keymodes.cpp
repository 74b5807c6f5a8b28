// Key reporting requests and the escape grace. A terminal that does not know
// a request ignores it (it is a well-formed CSI sequence); one that does sends
// Esc as CSI 27 u and Alt and Ctrl keys as CSI code;mods u, which the key
// decoder reads back into the usual KeyCodes.
#include "platform/keymodes.h"

#include <cstdlib>

#include "platform/keydecoder.h"

namespace pano {

namespace {
constexpr long MAX_GRACE_MS = 10000;
}

std::string KEYREPORTON() { return "\x1b[>1u"; }
std::string KEYREPORTOFF() { return "\x1b[<u"; }
std::string PASTEMODEON() { return "\x1b[?2004h"; }
std::string PASTEMODEOFF() { return "\x1b[?2004l"; }

int ESCAPEGRACE(const char* escDelay) {
  if (!escDelay || !*escDelay) return ESCAPE_GRACE_MS;
  char* end = nullptr;
  long ms = std::strtol(escDelay, &end, 10);
  if (*end || ms < 0) return ESCAPE_GRACE_MS;
  return static_cast<int>(ms > MAX_GRACE_MS ? MAX_GRACE_MS : ms);
}

}  // namespace pano
