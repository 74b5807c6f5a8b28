// DOS names (see dosname.h).
#include "files/dosname.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/display.h"

namespace pano {

namespace {

constexpr int NAME_FIELD = 8;
constexpr int EXT_FIELD = 3;
const char* const deviceNames[] = {"CON", "COM1", "COM2", "AUX", "LPT1", "LPT2", "LPT3", "PRN", "NUL"};
const char* const deviceMessage = " contains a DOS device name -- cannot open. Type any key..";

bool endOfName(int c) { return c == 0 || c == ' ' || c == '\t'; }

// One run of name characters up to a period or the end: its length, or -1
// when a character is not a DOS one.
int runLength(const char*& p) {
  int n = 0;
  for (; !endOfName(*p) && *p != '.'; ++p, ++n)
    if (!DOSNAMECHAR(UPCASE(static_cast<unsigned char>(*p)))) return -1;
  return n;
}

}  // namespace

bool DOSNAMECHAR(int c) {
  return (c >= 0x30 && c <= 0x5A) || (c != 0 && std::strchr("!$#%&@-_", c) != nullptr);
}

bool DOSFILEPART(const char* p) {
  int name = runLength(p);
  if (name < 1 || name > NAME_FIELD) return false;
  if (*p != '.') return true;
  ++p;
  int ext = runLength(p);
  return ext >= 0 && ext <= EXT_FIELD && endOfName(*p);
}

bool DOSDEVICENAME(const char* nameField) {
  for (const char* word : deviceNames) {
    char padded[NAME_FIELD];
    std::memset(padded, ' ', NAME_FIELD);
    std::memcpy(padded, word, std::strlen(word));
    if (std::memcmp(padded, nameField, NAME_FIELD) == 0) return true;
  }
  return false;
}

void REPORTDEVICENAME(const char* filePart) {
  int pos = GETPOS();
  AttrWord saved = curAttr;
  // The row it covers is put back afterwards: it shows the design (or a
  // dialog), which an export or a screen image would otherwise miss.
  uint16_t covered[SCREEN_COLS];
  VIDEOIN(covered, (SCREEN_ROWS - 1) * ROW_BYTES, SCREEN_COLS);
  SETPOS(SCREEN_ROWS, 1);
  curAttr = 0x0F00;
  // The line and the cursor after it stay within row 25: a cursor past
  // column 80 would scroll the whole screen up while the key is awaited.
  // A long name gives way so that the request stays readable.
  char typed[SCREEN_COLS + 1];
  size_t room = static_cast<size_t>(SCREEN_COLS - 1) - std::strlen(deviceMessage);
  size_t n = std::min(std::strcspn(filePart, " \t"), room);
  std::snprintf(typed, sizeof typed, "%.*s", static_cast<int>(n), filePart);
  PUTSTR(typed);
  PUTSTR(deviceMessage);
  if (curCol <= SCREEN_COLS) CLREOL();
  GETKEY();
  VIDEOOUT(covered, (SCREEN_ROWS - 1) * ROW_BYTES, SCREEN_COLS);
  curAttr = saved;
  RESTPOS(pos);
}

}  // namespace pano
