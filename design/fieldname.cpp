// Names (see fieldname.h): the table of the characters a name takes, the
// checks built on it and the NEW FIELD form's name input.
#include "design/fieldname.h"

#include <cstring>

#include "core/display.h"
#include "core/keys.h"
#include "ui/forms.h"

namespace pano {

namespace {

// What a name takes: a letter anywhere, a digit or "_" after the first
// position, nothing else.
enum NameClass : unsigned char { NOT_IN_NAME, ANYWHERE, NOT_FIRST };

struct NameTable {
  NameClass of[256] = {};
  constexpr NameTable() {
    for (int c = 'A'; c <= 'Z'; ++c) of[c] = of[c + 'a' - 'A'] = ANYWHERE;
    for (int c = '0'; c <= '9'; ++c) of[c] = NOT_FIRST;
    of['_'] = NOT_FIRST;
  }
};
constexpr NameTable NAME_TABLE;

}  // namespace

bool NAMECHAR(int c, int i) {
  if (c < 0 || c > 0xFF || i < 0 || i >= NAME_MAX_CHARS) return false;
  const NameClass k = NAME_TABLE.of[c];
  return k == ANYWHERE || (k == NOT_FIRST && i > 0);
}

bool VALIDNAME(const char* name, size_t n) {
  size_t len = 0;
  while (len < n && name[len]) {
    if (!NAMECHAR(static_cast<unsigned char>(name[len]), static_cast<int>(len))) return false;
    ++len;
  }
  return len >= 1;
}

bool NAMEOK(char* text) {
  size_t n = std::strlen(text), from = 0;
  while (n > 0 && text[n - 1] == ' ') --n;
  while (from < n && text[from] == ' ') ++from;
  std::memmove(text, text + from, n - from);
  text[n - from] = 0;
  return VALIDNAME(text, NAME_MAX_CHARS + 1);
}

namespace {

// The name input's editor: the line editor's keys for a text of the input's
// width (typing upper-cases, Ins, Del, Backspace, Left and Right edit, Enter,
// Up, Down, ^W and Esc end, Left and Backspace on the first position and
// moving past the last end too); a key that is no character of a name at
// the cursor's position is refused with the error tone and changes nothing.
struct NameEdit {
  FormInput& in;
  char text[NAME_MAX_CHARS + 1] = {};
  int pos = 0;
  int width() const { return in.width < NAME_MAX_CHARS ? in.width : NAME_MAX_CHARS; }
  void show(int from) const {
    SETPOS(in.row, in.col + from);
    for (int i = from; i < width(); ++i) PUTCHR(static_cast<unsigned char>(text[i]));
  }
};

bool endsInput(int k) {
  return k == KEY_ENTER || k == KEY_UP || k == KEY_DOWN || k == KEY_CTRL_W || k == KEY_ESC ||
         k == KEY_CTRL_J;
}

void deleteAt(NameEdit& e, int i) {
  std::memmove(e.text + i, e.text + i + 1, static_cast<size_t>(e.width() - i - 1));
  e.text[e.width() - 1] = ' ';
  e.show(i);
}

// The character, upper-cased, at the cursor; false when the name refuses it.
bool typeName(NameEdit& e, int k) {
  if (!NAMECHAR(k, e.pos)) return false;
  if (insertMode) std::memmove(e.text + e.pos + 1, e.text + e.pos, static_cast<size_t>(e.width() - e.pos - 1));
  e.text[e.pos] = static_cast<char>(UPCASE(k));
  e.show(e.pos);
  ++e.pos;
  return true;
}

enum Step { GO_ON, END_INPUT };

Step nameKey(NameEdit& e, int k) {
  if (endsInput(k)) return END_INPUT;
  if (k == KEY_INS) {
    insertMode = !insertMode;
  } else if (k == KEY_DEL) {
    deleteAt(e, e.pos);
  } else if (k == KEY_LEFT || k == KEY_BS) {
    if (e.pos == 0) return END_INPUT;
    --e.pos;
    if (k == KEY_BS) deleteAt(e, e.pos);
  } else if (k == KEY_RIGHT) {
    ++e.pos;
  } else if (!typeName(e, k)) {
    BEEP();
  }
  return e.pos >= e.width() ? END_INPUT : GO_ON;
}

int editName(FormInput& in) {
  NameEdit e{in};
  char* value = static_cast<char*>(in.value);
  std::memset(e.text, ' ', static_cast<size_t>(e.width()));
  for (int i = 0; i < e.width() && value[i]; ++i) e.text[i] = value[i];
  curAttr = hiliteAttr;
  e.show(0);
  int key;
  do {
    SETPOS(in.row, in.col + e.pos);
    key = GETKEY();
  } while (nameKey(e, key) == GO_ON);
  std::memcpy(value, e.text, static_cast<size_t>(e.width()));
  value[e.width()] = 0;
  e.show(0);
  curAttr = textAttr;
  return key;
}

int checkName(void* value) {
  char text[NAME_MAX_CHARS + 1];
  std::memcpy(text, value, sizeof text);
  text[NAME_MAX_CHARS] = 0;
  return NAMEOK(text);
}

}  // namespace

void BINDNAMEINPUT(FormInput& input) {
  input.edit = editName;
  input.validate = checkName;
  input.escapeUnchecked = true;  // Esc abandons the whole form
}

}  // namespace pano
