// The GET editor of try mode's READ: the keys of an xBase READ over the line
// editor's template tests. Where dBASE III and other xBase READs differ, this
// follows dBASE III: Left and Backspace on the first position and Right on
// the last leave the GET; "#" takes no point; a point typed into a number
// without decimals is taken as typed and the number rounded when the GET is
// left. It changes only the GET's value and its cells on screen.
#include "design/readget.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/display.h"
#include "core/keys.h"

namespace pano {

namespace {

bool isDigit(int c) { return c >= '0' && c <= '9'; }
bool isSign(int c) { return c == '-' || c == '+'; }

struct Edit {
  explicit Edit(ReadGet& get) : g(get), fresh(get.type == 'N') {}
  ReadGet& g;
  char text[FIELD_MAX + 1] = {};
  int pos = 0;
  bool fresh;            // a number's first typed key starts a new number
  bool changed = false;  // the text differs from the value it started from
};

bool literalAt(const Edit& e, int i) { return TEMPLATELITERAL(e.g.tmpl[i]); }

int firstPos(const Edit& e) {
  int i = 0;
  while (i < e.g.width && literalAt(e, i)) ++i;
  return i;
}

int nextPos(const Edit& e, int i) {
  int j = i + 1;
  while (j < e.g.width && literalAt(e, j)) ++j;
  return j;
}

// -1 when no editable position lies to the left.
int prevPos(const Edit& e, int i) {
  int j = i - 1;
  while (j >= 0 && literalAt(e, j)) --j;
  return j;
}

// The end of i's run: the next literal or the end of the GET.
int runEnd(const Edit& e, int i) {
  int j = i + 1;
  while (j < e.g.width && !literalAt(e, j)) ++j;
  return j;
}

void redrawFrom(const Edit& e, int from) {
  SETPOS(e.g.row, e.g.col + from);
  for (int i = from; i < e.g.width; ++i) PUTCHR(static_cast<unsigned char>(e.text[i]));
}

// The text of a value under the template: literals in their places.
void showValue(Edit& e, const char* value) {
  std::memcpy(e.text, value, static_cast<size_t>(e.g.width));
  e.text[e.g.width] = 0;
  for (int i = 0; i < e.g.width; ++i)
    if (literalAt(e, i)) e.text[i] = e.g.tmpl[i];
  redrawFrom(e, 0);
}

void blankText(Edit& e) {
  for (int i = 0; i < e.g.width; ++i) e.text[i] = literalAt(e, i) ? e.g.tmpl[i] : ' ';
}

void edited(Edit& e, int from) {
  e.changed = true;
  e.fresh = false;
  redrawFrom(e, from);
}

void deleteAt(Edit& e, int i) {
  if (i >= e.g.width || literalAt(e, i)) return;
  const int end = runEnd(e, i);
  std::memmove(e.text + i, e.text + i + 1, static_cast<size_t>(end - i - 1));
  e.text[end - 1] = ' ';
  edited(e, i);
}

// ^Y: blanks from the cursor to the end of the GET.
void clearToEnd(Edit& e) {
  for (int i = e.pos; i < e.g.width; ++i)
    if (!literalAt(e, i)) e.text[i] = ' ';
  edited(e, e.pos);
}

// End: just past the last character that is not a blank, never past the
// last editable position.
int endPos(const Edit& e) {
  int last = e.g.width - 1;
  while (last >= 0 && (literalAt(e, last) || e.text[last] == ' ')) --last;
  int p = last < 0 ? firstPos(e) : nextPos(e, last);
  if (p >= e.g.width) p = last < 0 ? firstPos(e) : last;
  return p;
}

// What a template position makes of a typed character in a READ: "#" takes
// digits, blanks and signs; a number's digit positions take its sign and
// point; the rest as the line editor's template test.
int readTemplateTest(const Edit& e, int k) {
  const char p = e.g.tmpl[e.pos];
  if (p == '#') return (isDigit(k) || k == ' ' || isSign(k)) ? k : 0;
  if (e.g.type == 'N' && p == '9' && (isSign(k) || k == '.')) return k;
  return TEMPLATETEST(k, p);
}

bool typeTest(char type, int k) {
  switch (type) {
    case 'N': return isDigit(k) || isSign(k) || k == '.' || k == ' ';
    case 'D': return isDigit(k);
    default: return true;
  }
}

// A point typed into a number with decimals: what was typed so far becomes
// the whole part, right-aligned before the point, and the cursor goes to the
// first decimal.
bool jumpToDecimals(Edit& e) {
  const char* point = std::strchr(e.g.tmpl, '.');
  if (e.g.type != 'N' || !point) return false;
  if (e.fresh) blankText(e);
  const int at = static_cast<int>(point - e.g.tmpl);
  NUMBERTEXT(e.text, e.g.tmpl, e.g.width);
  e.pos = nextPos(e, at);
  edited(e, 0);
  return true;
}

void typeChar(Edit& e, int k) {
  if (k == '.' && jumpToDecimals(e)) return;
  int c = readTemplateTest(e, k);
  if (c && e.g.upper && !literalAt(e, e.pos)) c = UPCASE(c);
  if (!c || !typeTest(e.g.type, k)) {
    BEEP();  // a refused key changes nothing, not even a number's first key
    return;
  }
  const bool wasFresh = e.fresh;
  if (wasFresh) {
    blankText(e);
    e.pos = firstPos(e);
  }
  if (insertMode) {
    const int end = runEnd(e, e.pos);
    std::memmove(e.text + e.pos + 1, e.text + e.pos, static_cast<size_t>(end - e.pos - 1));
  }
  e.text[e.pos] = static_cast<char>(c);
  edited(e, wasFresh ? 0 : e.pos);
  e.pos = nextPos(e, e.pos);
}

// A key that is a command of the READ (text comes marked, and never equals
// one).
bool isCommand(int k, KeyCode command) { return k == command; }

bool leavesGet(int k) {
  static constexpr KeyCode LEAVERS[] = {KEY_ENTER, KEY_TAB,   KEY_CTRL_W, KEY_ESC, KEY_UP,
                                        KEY_DOWN,  KEY_SHIFT_TAB, KEY_PGUP, KEY_PGDN};
  for (KeyCode x : LEAVERS)
    if (isCommand(k, x)) return true;
  return false;
}

enum Step { GO_ON, LEAVE };

// Left and Backspace on the first position leave the GET backwards.
Step moveLeft(Edit& e, bool erase) {
  const int p = prevPos(e, e.pos);
  if (p < 0) return LEAVE;
  e.pos = p;
  e.fresh = false;
  if (erase) deleteAt(e, p);
  return GO_ON;
}

Step handleKey(Edit& e, int k) {
  if (leavesGet(k)) return LEAVE;
  if (isCommand(k, KEY_LEFT)) return moveLeft(e, false);
  if (isCommand(k, KEY_BS)) return moveLeft(e, true);
  if (isCommand(k, KEY_RIGHT)) {
    e.pos = nextPos(e, e.pos);
    e.fresh = false;
  } else if (isCommand(k, KEY_HOME)) {
    e.pos = firstPos(e);
    e.fresh = false;
  } else if (isCommand(k, KEY_END)) {
    e.pos = endPos(e);
    e.fresh = false;
  } else if (isCommand(k, KEY_INS)) {
    insertMode = !insertMode;
  } else if (isCommand(k, KEY_DEL)) {
    deleteAt(e, e.pos);
  } else if (isCommand(k, KEY_CTRL_Y)) {
    clearToEnd(e);
  } else if (isCommand(k, KEY_CTRL_U)) {
    showValue(e, e.g.value);  // back to the value the GET started with
    e.changed = false;
    e.fresh = e.g.type == 'N';
    e.pos = firstPos(e);
  } else if (ISTEXT(k) || (k >= 0x20 && k < 0x7F)) {
    typeChar(e, KEYCHAR(k));
  }
  // Control bytes, function and Alt keys, and the other keys no READ uses
  // type nothing.
  return e.pos >= e.g.width ? LEAVE : GO_ON;
}

}  // namespace

int READGET(ReadGet& g) {
  Edit e(g);
  curAttr = hiliteAttr;
  showValue(e, g.value);
  e.pos = firstPos(e);
  int key = 0;
  do {
    SETPOS(g.row, g.col + (e.pos < g.width ? e.pos : g.width - 1));
    key = GETKEY();
  } while (handleKey(e, key) == GO_ON);
  if (e.changed) {
    if (g.type == 'N') NUMBERTEXT(e.text, g.tmpl, g.width);
    std::memcpy(g.value, e.text, static_cast<size_t>(g.width));
  }
  showValue(e, g.value);
  curAttr = textAttr;
  return key;
}

// ---- numbers held as text ----

namespace {

struct NumberParts {
  std::string whole, fraction;
  bool negative = false;
};

// The digits of the number in text: a "." (typed, or the template's literal)
// starts the fraction, a "-" anywhere makes it negative, everything else
// (blanks, other literals) is passed over.
NumberParts readNumber(const char* text, const char* tmpl, int width) {
  NumberParts n;
  bool inFraction = false;
  for (int i = 0; i < width; ++i) {
    const bool literal = TEMPLATELITERAL(tmpl[i]);
    char c = literal ? tmpl[i] : text[i];
    if (isDigit(c)) (inFraction ? n.fraction : n.whole).push_back(c);
    else if (c == '.') inFraction = true;
    else if (c == '-' && !literal) n.negative = true;
  }
  return n;
}

// The whole and fraction digits rounded to the given number of decimals.
void roundTo(NumberParts& n, int decimals) {
  std::string frac = n.fraction;
  bool up = static_cast<int>(frac.size()) > decimals && frac[decimals] >= '5';
  frac.resize(decimals, '0');
  std::string digits = n.whole + frac;
  for (int i = static_cast<int>(digits.size()) - 1; up && i >= 0; --i) {
    up = digits[i] == '9';
    digits[i] = up ? '0' : static_cast<char>(digits[i] + 1);
  }
  if (up) digits.insert(digits.begin(), '1');
  n.whole = digits.substr(0, digits.size() - decimals);
  n.fraction = digits.substr(digits.size() - decimals);
  size_t lead = n.whole.find_first_not_of('0');
  n.whole = lead == std::string::npos ? "0" : n.whole.substr(lead);
  if (n.whole == "0" && n.fraction.find_first_not_of('0') == std::string::npos) n.negative = false;
}

}  // namespace

void NUMBERTEXT(char* text, const char* tmpl, int width) {
  int point = -1, decimals = 0, slots = 0;
  for (int i = 0; i < width; ++i)
    if (point < 0 && tmpl[i] == '.') point = i;
  for (int i = 0; i < width; ++i)
    if (!TEMPLATELITERAL(tmpl[i])) ++(point >= 0 && i > point ? decimals : slots);
  NumberParts n = readNumber(text, tmpl, width);
  roundTo(n, decimals);
  std::string whole = (n.negative ? "-" : "") + n.whole;
  if (static_cast<int>(whole.size()) > slots) {
    std::memset(text, '*', static_cast<size_t>(width));
    return;
  }
  // The fraction fills its positions from the point on, the whole part its
  // positions leftwards from the point; a literal shows only inside the number.
  const int end = point >= 0 ? point : width;
  for (int i = end + 1, f = 0; i < width; ++i)
    text[i] = TEMPLATELITERAL(tmpl[i]) ? tmpl[i] : n.fraction[f++];
  if (point >= 0) text[point] = '.';
  int left = static_cast<int>(whole.size());
  for (int i = end - 1; i >= 0; --i) {
    if (TEMPLATELITERAL(tmpl[i])) text[i] = left > 0 ? tmpl[i] : ' ';
    else text[i] = left > 0 ? whole[--left] : ' ';
  }
}

double NUMBERVALUE(const char* text, const char* tmpl, int width) {
  const NumberParts n = readNumber(text, tmpl, width);
  const std::string digits = (n.negative ? "-" : "") + (n.whole.empty() ? "0" : n.whole) + "." + n.fraction;
  return std::strtod(digits.c_str(), nullptr);
}

}  // namespace pano
