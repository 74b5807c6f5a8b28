// A character the code page lacks is refused where keys are read, for every
// reader alike; the top line is given back exactly as it was, since the
// reader may be a prompt on it.
#include "core/foreignchar.h"

#include <cstdio>
#include <cstring>

#include "core/display.h"
#include "platform/backend.h"
#include "platform/textchars.h"

namespace pano {

namespace {
constexpr int NOTE_MS = 1500;
constexpr int LOOK_MS = 10;  // how often the wait looks for a key
}  // namespace

void REFUSEFOREIGN(const std::string& utf8) {
  BEEP();
  int length = 0;
  const auto* b = reinterpret_cast<const unsigned char*>(utf8.data());
  const long cp = utf8.empty() ? -1 : UTF8AT(b, utf8.size(), 0, length);
  char text[SCREEN_COLS + 1];
  std::snprintf(text, sizeof text, "Not in code page 437: U+%04lX", cp < 0 ? 0xFFFDL : cp);
  uint16_t row[SCREEN_COLS];
  std::memcpy(row, videoMem, sizeof row);
  const int pos = GETPOS();
  const AttrWord attr = curAttr;
  curAttr = messageAttr;
  SETPOS(1, 1);
  CLREOL();
  PUTSTR(text);
  curAttr = attr;
  RESTPOS(pos);
  Backend& keys = backend();
  keys.flush();
  for (const int64_t until = keys.nowMs() + NOTE_MS; !keys.keyWaiting() && keys.nowMs() < until;)
    keys.sleepMs(LOOK_MS);
  std::memcpy(videoMem, row, sizeof row);
}

}  // namespace pano
