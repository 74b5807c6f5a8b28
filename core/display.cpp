// Display layer: every write to the screen goes through here into videoMem;
// the backend mirrors videoMem. Nothing in this file knows about terminals.
#include "core/display.h"

#include <cstring>
#include <string>

#include "core/fittext.h"
#include "core/foreignchar.h"
#include "core/mouse.h"
#include "core/paste.h"
#include "platform/backend.h"
#include "ui/settings.h"

namespace pano {

int curRow = 1, curCol = 1;
int videoOffset = 0;
AttrWord curAttr = 0x0700;
bool insertMode = false;
AttrWord frameAttr, textAttr, hiliteAttr, messageAttr, promptAttr;
uint16_t drawMode = 0;
char topLineText[5][80];

namespace {
AttrWord savedAttr = 0x0700;
// An INFONOTE is on the top line and the loop's next key is to put the key
// guide back; any other top-line write takes its place and clears it.
bool infoNoteShown = false;

constexpr const char* GUIDE_NORMAL =
    " F1:Help  F2:MAIN  F3:Edit  F4:Field  F5:Box  F6:Draw  F7:Setup  ESC:Exit ";
constexpr const char* GUIDE_DRAW_TAIL =
    "\x18 \x19 \x1A \x1B PgUp PgDn ^Home ^End to draw, ESC when done";

void setMonochrome() {
  frameAttr = 0x0700;
  textAttr = 0x0700;
  hiliteAttr = 0x7000;
  messageAttr = 0x0900;
  promptAttr = 0x7000;
}

void setGuide(int mode, const char* head) {
  std::strcpy(topLineText[mode], head);
  std::strcat(topLineText[mode], GUIDE_DRAW_TAIL);
}

// Stores one word at a byte offset; writes that fall outside the screen
// (POKECHR runs past row 25) are dropped instead of corrupting memory.
inline void storeCell(int offset, uint16_t word) {
  if (offset >= 0 && offset < SCREEN_BYTES) videoMem[offset / 2] = word;
}

constexpr const char* WAIT_TEXT = "(any key to continue)";
constexpr int WAIT_TEXT_LEN = static_cast<int>(std::char_traits<char>::length(WAIT_TEXT));

int textLength(const char* s) { return s ? static_cast<int>(std::strlen(s)) : 0; }

// Writes s from the cursor up to column limit of its row, every byte as its
// glyph (a line feed in a name does not move the message onto row 2).
void putClipped(const char* s, int limit) {
  if (!s) return;
  for (; *s && curCol <= limit; ++s) {
    POKECHR(static_cast<unsigned char>(*s));
    ++curCol;
  }
}
}  // namespace

void resetDisplay() {
  curRow = curCol = 1;
  videoOffset = 0;
  curAttr = savedAttr = 0x0700;
  insertMode = false;
  infoNoteShown = false;
  drawMode = 0;
  setMonochrome();
  std::strcpy(topLineText[0], GUIDE_NORMAL);
  setGuide(1, "BLANKS: ");
  setGuide(2, "SINGLE LINES: ");
  setGuide(3, "DOUBLE LINES: ");
  setGuide(4, "SPECIAL CHAR( ): ");
  for (auto& c : videoMem) c = 0x0720;
}

void VIDEOINIT() {
  // The program starts writing at the top left; the screen is taken over
  // whole, so there is no inherited cursor to continue from.
  SETPOS(1, 1);
  curAttr = 0x0700;
}

void SETPOS(int row, int col) {
  curRow = row;
  curCol = col;
  videoOffset = ((row - 1) * SCREEN_COLS + (col - 1)) * 2;
}

int GETPOS() { return curRow * 256 + (curCol & 0xFF); }

void RESTPOS(int pos) { SETPOS(pos / 256, pos & 0xFF); }

void PUTCHR(int ch) {
  ch &= 0xFF;
  if (ch == 0x0A) {
    LINEFEED();
    return;
  }
  if (curCol > SCREEN_COLS) LINEFEED();
  storeCell(videoOffset, static_cast<uint16_t>(ch | curAttr));
  videoOffset += 2;
  ++curCol;
}

void PUTSTR(const char* s) {
  if (!s) return;
  while (*s) PUTCHR(static_cast<unsigned char>(*s++));
}

void POKECHR(int ch) {
  storeCell(videoOffset, static_cast<uint16_t>((ch & 0xFF) | curAttr));
  videoOffset += 2;
}

void TTYCHR(int ch) {
  switch (ch & 0xFF) {
    case 0x09:
      do PUTCHR(' ');
      while (videoOffset % 16 != 0);
      break;
    case 0x0D:
      // POKECHR moves the video offset without curCol, so the start of the
      // row is taken from the row, not from curCol.
      SETPOS(curRow, 1);
      break;
    case 0x08:
      if (curCol > 1)
        SETPOS(curRow, curCol - 1);
      else if (curRow > 1)
        SETPOS(curRow - 1, SCREEN_COLS);
      break;
    case 0x07:
      BELL();
      break;
    default:
      PUTCHR(ch);
  }
}

void LINEFEED() {
  int row = curRow + 1;
  if (row > SCREEN_ROWS) {
    SCROLLUP();
    row = SCREEN_ROWS;
  }
  SETPOS(row, 1);
}

void CLREOL() {
  int saved = videoOffset;
  for (int c = curCol; c <= SCREEN_COLS; ++c) POKECHR(' ');
  videoOffset = saved;
}

void CLRSCR() {
  for (auto& c : videoMem) c = 0x0720;
  SETPOS(1, 1);
}

void SCROLLUP() {
  std::memmove(videoMem, videoMem + SCREEN_COLS, (SCREEN_CELLS - SCREEN_COLS) * 2);
  for (int c = 0; c < SCREEN_COLS; ++c) videoMem[SCREEN_CELLS - SCREEN_COLS + c] = 0x0720;
}

void SHOWCUR() {
  if (videoOffset >= SCREEN_BYTES) LINEFEED();
  int off = videoOffset < 0 ? 0 : videoOffset;
  backend().setCursor(off / ROW_BYTES, (off % ROW_BYTES) / 2);
}

void SAVEATTR() { savedAttr = curAttr; }
void RESTATTR() { curAttr = savedAttr; }
void NORMATTR() { curAttr = 0x0700; }
void BRIGHTATTR() { curAttr = 0x0F00; }
void REVATTR() { curAttr = 0x7000; }
void MASKATTR() { curAttr &= 0x0900; }
void BLINKATTR() { curAttr |= 0x8000; }

void VIDEOOUT(const uint16_t* source, int offset, int count) {
  if (count <= 0) return;
  if (offset >= 0 && offset + 2 * (count - 1) < SCREEN_BYTES) {  // all of it on the screen
    std::memmove(videoMem + offset / 2, source, sizeof(uint16_t) * static_cast<size_t>(count));
    return;
  }
  for (int i = 0; i < count; ++i) storeCell(offset + 2 * i, source[i]);
}

void VIDEOIN(uint16_t* destination, int offset, int count) {
  for (int i = 0; i < count; ++i) {
    int o = offset + 2 * i;
    destination[i] = (o >= 0 && o < SCREEN_BYTES) ? videoMem[o / 2] : 0;
  }
}

int VIDEOPEEK(int offset) {
  if (offset < 0 || offset >= SCREEN_BYTES) return 0;
  uint16_t w = videoMem[offset / 2];
  return (offset & 1) ? (w >> 8) : (w & 0xFF);
}

void FARCOPY(void* destination, int offset, int count) {
  auto* d = static_cast<unsigned char*>(destination);
  for (int i = 0; i < count; ++i) d[i] = static_cast<unsigned char>(VIDEOPEEK(offset + i));
}

void BEEP() { backend().beep(); }
void BELL() { backend().bell(); }

namespace {
// The keys that bring a text: a paste leaves it in pasteText; a character
// without a code page 437 glyph is refused here, for every reader alike
// (0: read on). A mouse report goes to the mouse layer, which gives the keys
// it stands for. Kept out of the loop that every key takes.
[[gnu::noinline]] int keyWithText(Backend& keys, int k) {
  if (k == KEY_MOUSE) {
    MOUSEINPUT(keys.lastMouse());
    return 0;
  }
  if (k == KEY_PASTE) {
    pasteText = keys.keyText();
    return KEY_PASTE;
  }
  if (k == KEY_FOREIGN) {
    REFUSEFOREIGN(keys.keyText());
    SHOWCUR();
  }
  return 0;
}
}  // namespace

KeyCode READKEY() {
  SHOWCUR();
  Backend& keys = backend();
  for (;;) {
    if (MOUSEKEYWAITING()) return MOUSENEXTKEY();  // the keys a mouse gesture stands for come first
    const int k = keys.readKey();
    if (k > 0 && (k <= 0xFF || ISTEXT(k))) return static_cast<KeyCode>(k);
    if (const int t = keyWithText(keys, k)) return static_cast<KeyCode>(t);
  }
}

void SETCOLORS() {
  if (settings.colorMode[0] == 'C' && settings.colorMode[1] == 0) {
    frameAttr = 0x3F00;
    textAttr = 0x3F00;
    hiliteAttr = 0x1F00;
    messageAttr = 0x1F00;
    promptAttr = 0x3F00;
  } else {
    setMonochrome();
  }
}

void TOPLINE() { MESSAGE(0, topLineText[drawMode <= 4 ? drawMode : 0]); }

// A message keeps to row 1, so that nothing of it is left on the painted
// area: a middle text (the name in "Can't open file NAME, ...") too long for
// the room the others leave is shortened with FITNAME, and whatever still
// does not fit is cut, the wait request keeping its room at the end.
void MESSAGE(int wait, const char* s1, const char* s2, const char* s3) {
  infoNoteShown = false;
  int pos = GETPOS();
  SAVEATTR();
  curAttr = messageAttr;
  SETPOS(1, 1);
  CLREOL();
  const int limit = SCREEN_COLS - (wait ? WAIT_TEXT_LEN : 0);
  std::string fitted;
  if (s2 && textLength(s2) > limit - textLength(s1) - textLength(s3)) {
    fitted = FITNAME(s2, limit - textLength(s1) - textLength(s3));
    s2 = fitted.c_str();
  }
  putClipped(s1, limit);
  putClipped(s2, limit);
  putClipped(s3, limit);
  if (wait) {
    BEEP();
    putClipped(WAIT_TEXT, SCREEN_COLS);
    GETKEY();
    TOPLINE();
  }
  RESTATTR();
  RESTPOS(pos);
}

void NOTE(const char* s1, const char* s2, const char* s3) {
  MESSAGE(0, s1, s2, s3);
  PAUSESEC(2);
  TOPLINE();
}

void INFONOTE(const char* s1, const char* s2, const char* s3) {
  MESSAGE(0, s1, s2, s3);
  infoNoteShown = true;
}

void ENDNOTE() {
  if (infoNoteShown) TOPLINE();
}

void PAUSESEC(int n) {
  Backend& b = backend();
  b.flush();
  int last = b.clockSecond();
  while (n > 0) {
    b.sleepMs(10);
    int now = b.clockSecond();
    if (now != last) {
      --n;
      last = now;
    }
  }
}

// The indicator's six cells for a row and column below 100, written
// straight into video memory: what the general path below writes for them.
static void showSmallPos(unsigned row, unsigned col) {
  constexpr uint16_t rev = 0x7000;
  uint16_t* cell = &videoMem[SCREEN_COLS - 6];
  cell[0] = rev | '@';
  cell[1] = rev | (row >= 10 ? '0' + row / 10 : ' ');
  cell[2] = rev | ('0' + row % 10);
  cell[3] = rev | ',';
  cell[4] = rev | (col >= 10 ? '0' + col / 10 : ' ');
  cell[5] = rev | ('0' + col % 10);
}

void SHOWPOS() {
  SHOWCUR();
  int pos = GETPOS();
  SAVEATTR();
  int row = curRow - 1, col = curCol - 1;
  const unsigned r16 = static_cast<unsigned>(row) & 0xFFFF, c16 = static_cast<unsigned>(col) & 0xFFFF;
  if (r16 < 100 && c16 < 100) {
    showSmallPos(r16, c16);
    RESTPOS(pos);
    return;
  }
  REVATTR();
  SETPOS(1, 75);
  PUTSTR("@  ,  ");
  char buf[8];
  SETPOS(1, UTOA(buf, static_cast<unsigned>(row) & 0xFFFF) >= 2 ? 76 : 77);
  PUTSTR(buf);
  SETPOS(1, UTOA(buf, static_cast<unsigned>(col) & 0xFFFF) >= 2 ? 79 : 80);
  PUTSTR(buf);
  RESTATTR();
  RESTPOS(pos);
}

int ASKYN(const char* question) {
  int pos = GETPOS();
  SAVEATTR();
  curAttr = promptAttr;
  SETPOS(1, 1);
  CLREOL();
  PUTSTR(question);
  PUTSTR("(Y/N) ");
  const int answerCol = static_cast<int>(std::strlen(question)) + 7;
  int cell = 'N';
  auto show = [&](int ch) {
    AttrWord a = curAttr;
    curAttr = hiliteAttr;
    SETPOS(1, answerCol);
    PUTCHR(ch);
    curAttr = a;
    SETPOS(1, answerCol);
  };
  show(cell);
  for (;;) {
    KeyCode k = GETKEY();
    int u = UPCASE(k);
    if (k < 0x80 && (u == 'Y' || u == 'N' || u == 'T' || u == 'F')) {
      cell = u;
      show(cell);
      break;
    }
    if (k == KEY_ENTER || k == KEY_UP || k == KEY_DOWN || k == KEY_CTRL_W || k == KEY_ESC ||
        k == KEY_CTRL_J || k == KEY_LEFT || k == KEY_BS || k == KEY_RIGHT)
      break;
    if (k == KEY_DEL) {
      cell = ' ';
      show(cell);
    } else if (k == KEY_INS) {
      insertMode = !insertMode;
    } else {
      BEEP();
    }
  }
  int yes = (cell == 'Y' || cell == 'T');
  show(yes ? 'Y' : 'N');
  RESTATTR();
  RESTPOS(pos);
  return yes;
}

int UTOA(char* buffer, unsigned n) {
  n &= 0xFFFF;
  char tmp[6];
  int len = 0;
  do {
    tmp[len++] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n);
  for (int i = 0; i < len; ++i) buffer[i] = tmp[len - 1 - i];
  buffer[len] = 0;
  return len;
}

int ATOI(const char* s) {
  while (*s == ' ') ++s;
  bool neg = false;
  if (*s == '-') {
    neg = true;
    ++s;
  }
  uint16_t v = 0;
  for (; *s && *s != ' '; ++s) {
    if (*s < '0' || *s > '9') return 0x8000;
    v = static_cast<uint16_t>(v * 10 + (*s - '0'));
  }
  if (neg) v = static_cast<uint16_t>(-v);
  return static_cast<int16_t>(v);
}

int UPCASE(int ch) { return (ch >= 'a' && ch <= 'z') ? ch - 32 : ch; }

int LASTPOS(const char* s, int ch) {
  int found = 0;
  for (int i = 0; s[i]; ++i)
    if (static_cast<unsigned char>(s[i]) == ch) found = i + 1;  // a marked character never
  return found;
}

}  // namespace pano
