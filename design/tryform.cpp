// Try mode: draws the form as the generated .PRG draws it (from the shared
// description in files/genform.h), then reads its GETs with READGET, the
// READ's own GET editor. Only the display, the screen save stack and this
// file's value list change.
#include "design/tryform.h"

#include <algorithm>
#include <cstring>

#include "core/display.h"
#include "core/planes.h"
#include "core/screensave.h"
#include "design/fields.h"
#include "design/readget.h"
#include "design/tryclauses.h"
#include "files/codegen.h"
#include "files/genform.h"
#include "ui/lineedit.h"
#include "ui/menus.h"

namespace pano {

const char* const TRY_GUIDE =
    " TRY: Enter/Tab/Up/Down between fields, ^W or PgDn to end, Esc to leave ";

namespace {

const char* const NO_GETS_GUIDE = " TRY: no GET fields on this screen; any key to leave ";
const char* const DONE_GUIDE = " TRY: READ ended; any key to leave ";
constexpr const char* DATE_TEMPLATE = "99/99/99";
constexpr int DATE_WIDTH = 8;
constexpr int LIST_LINES = 20;  // lines of the value window
constexpr int LIST_MIN_WIDTH = 22, LIST_MAX_WIDTH = 78;

// A field as the generated code shows and reads it: its dBASE type, its
// cells on screen, its full template and what its variable holds (a number
// as its text laid out in the template).
struct TryField {
  std::string name;
  char type;
  bool isGet, upper, blankZero;  // blankZero: "@Z", a zero shows as blanks
  int row, col, width;  // 1-based; width cut at column 80
  uint16_t attr;
  char tmpl[FIELD_MAX + 1];
  char value[FIELD_MAX + 1];
  TryClauses clauses;
};

std::vector<TryValue> lastValues;

// Cells the field takes in the generated code: a date always 8, a logical 1,
// the others their length; never past column 80.
int widthOf(const FieldDef& f) {
  int w = f.type == 'D' ? DATE_WIDTH : f.type == 'L' ? 1 : f.length;
  return std::min(w, SCREEN_COLS - f.col);
}

// Whether the picture's "@" functions hold the letter.
bool hasFunction(const std::string& picture, char letter) {
  return picture[0] == '@' && picture.substr(0, picture.find(' ')).find(letter) != std::string::npos;
}

// The template character of position i: a date's and a logical's own, else
// the picture's template completed with the type's default.
char templateChar(const TryField& t, const char* given, int n, int i) {
  if (t.type == 'D') return DATE_TEMPLATE[i];
  if (t.type == 'L') return 'L';
  if (i < n) return given[i];
  return t.type == 'N' ? '9' : 'X';
}

// The template the line editor applies, "@A" making free positions letters.
void buildTemplate(TryField& t, const std::string& picture) {
  const char* given = picture.empty() ? "" : PICTURETEMPLATE(picture.c_str());
  const bool letters = hasFunction(picture, 'A');
  const int n = static_cast<int>(std::strlen(given));
  for (int i = 0; i < t.width; ++i) {
    char c = templateChar(t, given, n, i);
    t.tmpl[i] = (letters && c == 'X') ? 'A' : c;
  }
  t.tmpl[t.width] = 0;
}

// The inner text of a STORE literal: a quoted text or a CTOD() argument;
// .T., .F. and numbers stand for themselves.
std::string literalText(const std::string& lit) {
  size_t open = lit.find('"'), close = lit.rfind('"');
  if (open != std::string::npos && close > open) return lit.substr(open + 1, close - open - 1);
  return lit;
}

// The value the field starts with, as its STORE line declares it, in the
// form the GET shows it.
void startValue(TryField& t, const FieldDef& f) {
  const std::string lit = STOREVALUE(f);
  std::string text = literalText(lit);
  if (t.type == 'L') text = lit == ".T." ? "T" : "F";
  if (t.type == 'D' && lit.rfind("CTOD", 0) != 0) text.clear();
  if (t.type == 'N' && text.empty()) text = "0";
  text.resize(t.width, ' ');
  std::memcpy(t.value, text.data(), t.width);
  t.value[t.width] = 0;
  if (t.type == 'N') NUMBERTEXT(t.value, t.tmpl, t.width);
}

std::string trimmed(const char* text) {
  std::string s(text);
  size_t first = s.find_first_not_of(' '), last = s.find_last_not_of(' ');
  return first == std::string::npos ? "" : s.substr(first, last - first + 1);
}

// A number under "@Z" that is zero shows as blanks; whether it blanked the
// value.
bool showZero(TryField& t) {
  if (!t.blankZero || trimmed(t.value).empty()) return false;
  for (int i = 0; i < t.width; ++i)
    if ((t.value[i] >= '1' && t.value[i] <= '9') || t.value[i] == '*') return false;
  std::memset(t.value, ' ', t.width);
  return true;
}

TryField tryField(const FieldDef& f) {
  TryField t{};
  t.name.assign(f.name, strnlen(f.name, FIELD_NAME_BYTES));
  t.type = static_cast<char>(f.type);
  t.isGet = f.isGet == 1;
  t.row = f.row + 1;
  t.col = f.col + 1;
  t.width = widthOf(f);
  t.attr = FIELDSHOWN(f);
  const std::string picture = GETPICTURE(f);
  t.upper = f.type == 'L' || hasFunction(picture, '!');
  t.blankZero = f.type == 'N' && hasFunction(picture, 'Z');
  buildTemplate(t, picture);
  startValue(t, f);
  t.clauses = TRYCLAUSES(f);
  if (t.clauses.coloured) t.attr = t.clauses.unselected;
  showZero(t);
  return t;
}

// The fields in the order of their @ lines, without those that show nothing.
std::vector<TryField> formFields() {
  std::vector<TryField> list;
  for (const FieldDef& f : FIELDORDER())
    if (f.row >= 1 && f.row < SCREEN_ROWS && f.col < SCREEN_COLS && widthOf(f) > 0)
      list.push_back(tryField(f));
  return list;
}

// The display part of the program: CLEAR in the screen colour, then every
// SAY run in its colour. Row 0 stays for the key guide.
void drawDisplay() {
  uint16_t screen[SCREEN_CELLS];
  DISPLAYIMAGE(screen);
  VIDEOOUT(screen + SCREEN_COLS, ROW_BYTES, SCREEN_CELLS - SCREEN_COLS);
}

void drawFields(const std::vector<TryField>& list) {
  for (const TryField& t : list) {
    curAttr = t.attr;
    SHOWFIELD(t.value, t.width, 'C', t.row, t.col, t.tmpl);
  }
}

// The line editor draws the field being edited in hiliteAttr: during the
// READ that is the GET colour.
struct HiliteAs {
  AttrWord saved;
  explicit HiliteAs(AttrWord a) : saved(hiliteAttr) { hiliteAttr = a; }
  ~HiliteAs() { hiliteAttr = saved; }
};

enum ReadEnd { READ_DONE, READ_ESC };

int readOne(TryField& t) {
  HiliteAs hilite(t.clauses.coloured ? t.clauses.selected : t.attr);
  // "@Z" blanks a zero only while the GET is not being edited.
  if (t.blankZero) NUMBERTEXT(t.value, t.tmpl, t.width);
  ReadGet g{t.type, t.upper, t.row, t.col, t.width, t.tmpl, t.value};
  const int key = READGET(g);
  if (showZero(t)) {
    curAttr = t.attr;
    SHOWFIELD(t.value, t.width, 'C', t.row, t.col, t.tmpl);
    curAttr = textAttr;
  }
  return key;
}

int twoDigits(const char* p) {
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  return digit(p[0]) && digit(p[1]) ? (p[0] - '0') * 10 + (p[1] - '0') : -1;
}

// A date GET holds the empty date or a real MM/DD/YY of the 1900s, as the
// generated program's READ would accept it.
bool validDate(const TryField& t) {
  if (t.type != 'D' || t.width < DATE_WIDTH) return true;
  if (std::strcmp(t.value, "  /  /  ") == 0) return true;
  static constexpr int DAYS[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const int m = twoDigits(t.value), d = twoDigits(t.value + 3), y = twoDigits(t.value + 6);
  if (m < 1 || m > 12 || d < 1 || y < 0 || d > DAYS[m - 1]) return false;
  const bool leap = y % 4 == 0 && y != 0;  // 1900 was no leap year
  return !(m == 2 && d == 29 && !leap);
}

ReadEnd readGets(std::vector<TryField*>& gets, bool anyMessage) {
  size_t i = 0, visited = gets.size();
  std::string start;  // the value the GET had when this visit began
  for (;;) {
    if (i != visited) start = gets[visited = i]->value;
    TRYENTER(gets[i]->clauses, gets[i]->name, anyMessage);
    const int key = readOne(*gets[i]);
    TRYLEAVE(anyMessage);
    if (key != KEY_ESC && !validDate(*gets[i])) {
      BEEP();  // an impossible date keeps the cursor in its GET
      continue;
    }
    if (key != KEY_ESC && !TRYACCEPTS(gets[i]->clauses, gets[i]->type, gets[i]->value,
                                      start != gets[i]->value, gets[i]->tmpl))
      continue;
    switch (key) {
      case KEY_ESC: return READ_ESC;
      case KEY_CTRL_W: case KEY_PGUP: case KEY_PGDN: return READ_DONE;
      case KEY_UP: case KEY_SHIFT_TAB: case KEY_LEFT: case KEY_BS:
        if (i > 0) --i;
        break;
      default:
        if (i + 1 == gets.size()) return READ_DONE;
        ++i;
        break;
    }
  }
}


std::string shownValue(const TryField& t) {
  switch (t.type) {
    case 'L': return UPCASE(t.value[0]) == 'Y' || UPCASE(t.value[0]) == 'T' ? ".T." : ".F.";
    case 'N': return t.value[0] && trimmed(t.value).empty() ? "0" : trimmed(t.value);
    case 'D': return trimmed(t.value);
    default: {
      std::string s(t.value);
      return "\"" + s.substr(0, s.find_last_not_of(' ') + 1) + "\"";
    }
  }
}

// The values in a window over the form, one "NAME = value" per line.
void showValues() {
  std::vector<std::string> lines;
  for (const TryValue& v : lastValues) lines.push_back(v.name + " = " + v.value);
  if (lines.size() > LIST_LINES) {
    size_t more = lines.size() - (LIST_LINES - 1);
    lines.resize(LIST_LINES - 1);
    lines.push_back("... and " + std::to_string(more) + " more");
  }
  int width = LIST_MIN_WIDTH;
  for (const std::string& l : lines) width = std::max(width, static_cast<int>(l.size()) + 4);
  width = std::min(width, LIST_MAX_WIDTH);
  const int height = static_cast<int>(lines.size()) + 2;
  WindowDef win{"VALUES ENTERED", static_cast<int16_t>(2 + (SCREEN_ROWS - 1 - height) / 2),
                static_cast<int16_t>(1 + (SCREEN_COLS - width) / 2), static_cast<int16_t>(height),
                static_cast<int16_t>(width)};
  OPENWIN(win, frameAttr);
  curAttr = textAttr;
  for (size_t i = 0; i < lines.size(); ++i) {
    WINPOS(win, static_cast<int>(i) + 1, 2);
    PUTSTR(lines[i].substr(0, width - 4).c_str());
  }
}

void runRead(std::vector<TryField>& list) {
  std::vector<TryField*> gets;
  for (TryField& t : list)
    if (t.isGet) gets.push_back(&t);
  if (gets.empty()) {
    MESSAGE(0, NO_GETS_GUIDE);
    GETKEY();
    return;
  }
  // A GET whose WHEN is .F. is never entered, but keeps its value.
  std::vector<TryField*> entered;
  bool anyMessage = false;
  for (TryField* t : gets) {
    if (!t->clauses.skipped) entered.push_back(t);
    anyMessage |= t->clauses.hasMessage;
  }
  MESSAGE(0, TRY_GUIDE);
  TRYREADBEGIN(anyMessage);
  if (!entered.empty() && readGets(entered, anyMessage) == READ_ESC) return;
  lastValues.clear();
  for (const TryField* t : gets) lastValues.push_back({t->name, shownValue(*t)});
  MESSAGE(0, DONE_GUIDE);
  showValues();
  GETKEY();
}

}  // namespace

void resetTryForm() { lastValues.clear(); }

const std::vector<TryValue>& TRYVALUES() { return lastValues; }

void TRYFORM() {
  const int pos = GETPOS();
  const AttrWord attr = curAttr;
  SAVSCREEN();
  std::vector<TryField> list = formFields();
  drawDisplay();
  drawFields(list);
  runRead(list);
  RESTSCREEN();
  curAttr = attr;
  RESTPOS(pos);
}

}  // namespace pano
