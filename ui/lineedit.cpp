// The field-entry line editor: GETFIELD edits one value under a picture
// template, SHOWFIELD draws it formatted. Each call owns its editing text and
// effective template; only insertMode outlives it.
#include "ui/lineedit.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "core/display.h"
#include "core/mouse.h"
#include "core/paste.h"

namespace pano {

namespace {

constexpr const char TEMPLATE_CHARS[] = {'9', '#', 'A', 'L', 'N', 'X', '!', ' ', DIRECTORY_POSITION, 0};

bool isLetter(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isDigit(int c) { return c >= '0' && c <= '9'; }
bool isLogical(int c) { return std::strchr("YNTF", UPCASE(c)) != nullptr && c != 0; }
bool isHostDir(int first) { return first == '/' || first == '~'; }
bool isLiteral(char p) { return p == 0 || std::strchr(TEMPLATE_CHARS, p) == nullptr; }

// The character a template position makes of k, or 0 when it refuses k. A
// literal position always gives its own character. A directory position
// upper-cases a DOS directory and keeps a host one (hostDir: the text
// starts with "/" or "~") as typed.
int templateTest(int k, char p, bool hostDir = false) {
  switch (p) {
    case '9': return isDigit(k) ? k : 0;
    case '#': return (isDigit(k) || k == ' ' || k == 0x09 || k == 0x0A) ? k : 0;
    case 'A': return (isLetter(k) || k == ' ') ? k : 0;
    case 'L': return isLogical(k) ? k : 0;
    case 'N': return (isLetter(k) || isDigit(k) || k == ' ') ? k : 0;
    case 'X': case ' ': return k;
    case '!': return UPCASE(k);
    case DIRECTORY_POSITION: return hostDir ? k : UPCASE(k);
    default: return static_cast<unsigned char>(p);
  }
}

bool typeTest(char type, int k) {
  switch (type) {
    case 'N': case 'B': return isDigit(k);
    case 'L': return isLogical(k);
    default: return true;
  }
}

bool isNumber(char type) { return type == 'N' || type == 'B'; }

// Values may sit in packed records: words are copied, never dereferenced.
uint16_t loadWord(const void* p) {
  uint16_t w;
  std::memcpy(&w, p, sizeof w);
  return w;
}

void storeWord(void* p, uint16_t w) { std::memcpy(p, &w, sizeof w); }

// A logical value is one character whatever width the caller gives.
int fieldWidth(int width, char type) {
  if (type == 'L') return 1;
  if (width < 0) return 0;
  return width > FIELD_MAX ? FIELD_MAX : width;
}

void formatValue(char* text, const void* value, int width, char type) {
  std::memset(text, ' ', width);
  text[width] = 0;
  if (type == 'L') {
    text[0] = loadWord(value) ? 'Y' : 'N';
    return;
  }
  if (isNumber(type)) {
    unsigned n = type == 'B' ? *static_cast<const uint8_t*>(value) : loadWord(value);
    char digits[8];
    int len = UTOA(digits, n);
    // A number wider than its field keeps its last digits, within the buffer.
    int from = len > width ? len - width : 0;
    std::memcpy(text + width - (len - from), digits + from, len - from);
    return;
  }
  const char* s = static_cast<const char*>(value);
  for (int i = 0; i < width && s[i]; ++i) text[i] = s[i];
}

// The picture, completed from the type's default where it is short or absent.
void effectiveTemplate(char* tmpl, const char* picture, int width, char type) {
  const char fill = type == 'L' ? 'L' : isNumber(type) ? '9' : 'X';
  int given = picture ? static_cast<int>(std::strlen(picture)) : 0;
  for (int i = 0; i < width; ++i) tmpl[i] = i < given ? picture[i] : fill;
  tmpl[width] = 0;
}

void applyPicture(char* text, const char* picture, int width) {
  for (int i = 0; i < width && text[i] && picture[i]; ++i) {
    int r = templateTest(static_cast<unsigned char>(text[i]), picture[i], isHostDir(text[0]));
    if (r) text[i] = static_cast<char>(r);
  }
}

// A line feed shows as its glyph instead of breaking the line: it is typed
// as text (or, with the raw flag, as the Ctrl-J key).
void putFieldChar(int ch) {
  if (ch == 0x0A) {
    if (curCol > SCREEN_COLS) LINEFEED();
    POKECHR(ch);
    SETPOS(curRow, curCol + 1);
  } else {
    PUTCHR(ch);
  }
}

void putText(const char* text, int from, int to, int row, int col) {
  SETPOS(row, col + from);
  for (int i = from; i < to; ++i) putFieldChar(static_cast<unsigned char>(text[i]));
}

struct Edit {
  char text[FIELD_MAX + 1];
  char tmpl[FIELD_MAX + 1];
  int width, row, col, pos;
  char type;
  bool raw;
};

int nextPos(const Edit& e, int i) {
  int j = i + 1;
  while (j < e.width && isLiteral(e.tmpl[j])) ++j;
  return j;
}

// -1 when no template position lies to the left.
int prevPos(const Edit& e, int i) {
  int j = i - 1;
  while (j >= 0 && isLiteral(e.tmpl[j])) --j;
  return j;
}

// The run of i: positions from i up to the next literal or the field's end.
int runEnd(const Edit& e, int i) {
  int j = i + 1;
  while (j < e.width && !isLiteral(e.tmpl[j])) ++j;
  return j;
}

void redrawFrom(const Edit& e, int from) { putText(e.text, from, e.width, e.row, e.col); }

void deleteAt(Edit& e, int i) {
  if (isLiteral(e.tmpl[i])) return;  // a literal is never shifted away
  int end = runEnd(e, i);
  std::memmove(e.text + i, e.text + i + 1, end - i - 1);
  e.text[end - 1] = ' ';
  redrawFrom(e, i);
}

// On a literal position the character typed is the literal itself, and it is
// stored in place even in insert mode, so the run behind it never moves.
void storeChar(Edit& e, int c) {
  if (insertMode && !isLiteral(e.tmpl[e.pos])) {
    int end = runEnd(e, e.pos);
    std::memmove(e.text + e.pos + 1, e.text + e.pos, end - e.pos - 1);
    e.text[e.pos] = static_cast<char>(c);
    redrawFrom(e, e.pos);
  } else {
    e.text[e.pos] = static_cast<char>(c);
    putText(e.text, e.pos, e.pos + 1, e.row, e.col);
  }
}

void typeChar(Edit& e, int k) {
  int c = templateTest(k, e.tmpl[e.pos], isHostDir(e.pos == 0 ? k : e.text[0]));
  if (!c || !typeTest(e.type, k)) {
    BEEP();
    return;
  }
  storeChar(e, c);
  e.pos = nextPos(e, e.pos);
}

bool endsEdit(int k) { return k == KEY_ENTER || k == KEY_DOWN || k == KEY_UP; }
bool endsUnlessRaw(int k) { return k == KEY_CTRL_W || k == KEY_ESC || k == KEY_CTRL_J; }

// A click in the input is the Right or Left keys to the template position
// at or before the cell, short of a key that would end the edit.
// Any other report goes to the handler around the edit (a form's).
std::vector<KeyCode> clickKeys(const Edit& e, const MouseReport& m) {
  const int target = m.col - e.col;
  if (m.kind != MouseReport::PRESS || m.button != 0 || m.row != e.row || target < 0 || target >= e.width) {
    MOUSEPASS(m);
    return {};
  }
  std::vector<KeyCode> keys;
  for (int p = e.pos, n; p < target && (n = nextPos(e, p)) <= target && n < e.width; p = n) keys.push_back(KEY_RIGHT);
  for (int p = e.pos, n; p > target && (n = prevPos(e, p)) >= 0; p = n) keys.push_back(KEY_LEFT);
  return keys;
}

enum Step { GO_ON, END_EDIT };

// One key of the edit; END_EDIT when the key ends it.
Step handleKey(Edit& e, int k) {
  if (endsEdit(k) || (!e.raw && endsUnlessRaw(k))) return END_EDIT;
  if (!e.raw && k == KEY_INS) {
    insertMode = !insertMode;
    return GO_ON;
  }
  if (!e.raw && k == KEY_DEL) {
    deleteAt(e, e.pos);
    return GO_ON;
  }
  if ((!e.raw && k == KEY_BS) || k == KEY_LEFT) {
    int p = prevPos(e, e.pos);
    if (p < 0) return END_EDIT;
    e.pos = p;
    if (k == KEY_BS) deleteAt(e, p);
    return GO_ON;
  }
  if (k == KEY_RIGHT) e.pos = nextPos(e, e.pos);
  else typeChar(e, k & 0xFF);
  return e.pos >= e.width ? END_EDIT : GO_ON;
}

// A number's first key either ends the edit, edits the old text, or starts a
// new number on a blanked field.
bool numberFirstKey(Edit& e, int k) {
  static constexpr int ENDERS[] = {KEY_ENTER, KEY_DOWN, KEY_UP,  KEY_CTRL_W,
                                   KEY_ESC,   KEY_CTRL_J, KEY_BS, KEY_LEFT};
  for (int x : ENDERS)
    if (k == x) return true;
  if (k == KEY_RIGHT || k == KEY_DEL || k == KEY_INS) return false;
  std::memset(e.text, ' ', e.width);
  applyPicture(e.text, e.tmpl, e.width);
  redrawFrom(e, 0);
  e.pos = 0;
  return false;
}

void storeValue(const Edit& e, void* value) {
  switch (e.type) {
    case 'N': storeWord(value, static_cast<uint16_t>(ATOI(e.text))); break;
    case 'B': *static_cast<uint8_t*>(value) = static_cast<uint8_t>(ATOI(e.text)); break;
    case 'L': {
      int c = UPCASE(static_cast<unsigned char>(e.text[0]));
      storeWord(value, (c == 'Y' || c == 'T') ? 1 : 0);
      break;
    }
    default: std::memcpy(value, e.text, e.width + 1); break;
  }
}

}  // namespace

int TEMPLATETEST(int k, char p) { return templateTest(k, p); }
bool TEMPLATELITERAL(char p) { return isLiteral(p); }

void SHOWFIELD(const void* value, int width, char type, int row, int col, const char* picture,
               bool /*rawChars*/) {
  char text[FIELD_MAX + 1];
  width = fieldWidth(width, type);
  formatValue(text, value, width, type);
  if (picture) applyPicture(text, picture, width);
  putText(text, 0, width, row, col);
}

int GETFIELD(void* value, int width, char type, int row, int col, const char* picture,
             bool rawChars) {
  Edit e;
  e.width = fieldWidth(width, type);
  e.type = type;
  e.row = row;
  e.col = col;
  e.pos = 0;
  e.raw = rawChars;
  formatValue(e.text, value, e.width, type);
  effectiveTemplate(e.tmpl, picture, e.width, type);
  curAttr = hiliteAttr;
  applyPicture(e.text, e.tmpl, e.width);
  redrawFrom(e, 0);
  int key = 0;
  bool first = isNumber(type);
  // A number's first Left ends the edit: no click may stand for it.
  MouseScope mouse([&e, &first](const MouseReport& m) {
    std::vector<KeyCode> keys = clickKeys(e, m);
    if (!(first && !keys.empty() && keys[0] == KEY_LEFT)) MOUSEKEYS(keys);
  });
  // A paste types its first line, as far as the input takes it: its
  // characters are the next keys, the one that fills the input ends the
  // edit as a typed one does.
  std::vector<KeyCode> pasted;
  size_t next = 0;
  for (;;) {
    SETPOS(row, col + e.pos);
    if (next < pasted.size()) {
      key = pasted[next++] | KEY_TEXT;
    } else if ((key = GETKEY()) == KEY_PASTE) {
      pasted = PASTEFIRSTLINE();
      next = 0;
      continue;
    }
    if (first && numberFirstKey(e, key)) break;
    first = false;
    if (handleKey(e, key) == END_EDIT) break;
  }
  curAttr = textAttr;
  storeValue(e, value);
  curAttr = hiliteAttr;
  SHOWFIELD(value, e.width, type, row, col, e.tmpl, rawChars);
  curAttr = textAttr;
  return key;
}

}  // namespace pano
