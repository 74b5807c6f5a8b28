// Try mode's clauses: literals read from the clause texts, and what the READ
// shows for them. Nothing here evaluates an expression.
#include "design/tryclauses.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/display.h"
#include "core/movies.h"
#include "core/planes.h"
#include "design/getclauses.h"
#include "design/readget.h"
#include "design/tryform.h"

namespace pano {

namespace {

constexpr int MESSAGE_ROW = 25;  // 1-based: READ MSG AT 24, 0, 79
constexpr int RANGE_COL = 60;    // 0-based: where the READ shows a refused range

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string trimmed(const std::string& s) {
  const size_t first = s.find_first_not_of(' '), last = s.find_last_not_of(' ');
  return first == std::string::npos ? std::string() : s.substr(first, last - first + 1);
}

bool isFalse(const std::string& expr) {
  const std::string e = upper(trimmed(expr));
  return e == ".F." || e == ".N.";
}
bool isTrue(const std::string& expr) {
  const std::string e = upper(trimmed(expr));
  return e == ".T." || e == ".Y.";
}

// The text of a quoted literal ("..." or '...'), or false.
bool quoted(const std::string& expr, std::string& text) {
  const std::string e = trimmed(expr);
  if (e.size() < 2 || (e[0] != '"' && e[0] != '\'') || e.back() != e[0]) return false;
  if (e.find(e[0], 1) != e.size() - 1) return false;
  text = e.substr(1, e.size() - 2);
  return true;
}

// A numeric literal: its value and its text as the READ shows it
// (LTrim(Transform(x, ""))): no "+", no leading zeros, "0" before a point.
bool numberLiteral(const std::string& expr, double& value, std::string& shown) {
  std::string e = trimmed(expr);
  if (e.empty()) return false;
  size_t i = (e[0] == '-' || e[0] == '+') ? 1 : 0;
  int digits = 0, points = 0;
  for (size_t k = i; k < e.size(); ++k) {
    if (std::isdigit(static_cast<unsigned char>(e[k]))) ++digits;
    else if (e[k] == '.') ++points;
    else return false;
  }
  if (digits == 0 || points > 1) return false;
  value = std::strtod(e.c_str(), nullptr);
  std::string body = e.substr(i);
  while (body.size() > 1 && body[0] == '0' && body[1] != '.') body.erase(0, 1);
  if (body[0] == '.') body = "0" + body;
  shown = (e[0] == '-' ? "-" : "") + body;
  return true;
}

int digitsAt(const std::string& s, size_t at, size_t n) {
  if (at + n > s.size()) return -1;
  int v = 0;
  for (size_t k = at; k < at + n; ++k) {
    if (!std::isdigit(static_cast<unsigned char>(s[k]))) return -1;
    v = v * 10 + (s[k] - '0');
  }
  return v;
}

// mm/dd/yy or mm/dd/yyyy as yyyymmdd (a two-digit year in the 1900s, as
// try mode's dates are); 0 for the empty date; -1 when it is neither.
long dateOf(const std::string& text) {
  if (trimmed(text) == "/  /" || trimmed(text).find_first_not_of(" /") == std::string::npos) return 0;
  const int m = digitsAt(text, 0, 2), d = digitsAt(text, 3, 2);
  int y = text.size() >= 10 ? digitsAt(text, 6, 4) : digitsAt(text, 6, 2);
  if (m < 1 || d < 1 || y < 0 || text[2] != '/' || text[5] != '/') return -1;
  if (text.size() < 10) y += 1900;
  return y * 10000L + m * 100 + d;
}

// CTOD("mm/dd/yy") (any letter case, either quote) or 0dYYYYMMDD.
bool dateLiteral(const std::string& expr, double& value, std::string& shown) {
  const std::string e = trimmed(expr);
  long ymd = -1;
  std::string text;
  if (upper(e).rfind("CTOD(", 0) == 0 && e.back() == ')' && quoted(e.substr(5, e.size() - 6), text)) {
    ymd = dateOf(text);
  } else if (e.size() == 10 && upper(e).rfind("0D", 0) == 0 && digitsAt(e, 2, 8) >= 0) {
    ymd = digitsAt(e, 2, 8);
  }
  if (ymd <= 0) return false;
  value = static_cast<double>(ymd);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02ld/%02ld/%02ld", ymd / 100 % 100, ymd % 100, ymd / 10000 % 100);
  shown = buf;
  return true;
}

// The colour letters by colour number, each in both of its spellings (a
// blank is black, as N is).
constexpr const char* COLOUR_NAMES[8][2] = {{"N", ""},   {"B", "B"},   {"G", "G"},   {"BG", "GB"},
                                            {"R", "R"},  {"RB", "BR"}, {"GR", "RG"}, {"W", "W"}};

// One colour of a colour string ("W+/R", "*GR/B", " /W"): the attribute
// byte, or -1 for a colour try mode cannot show (U, I, X, numbers).
int colourOf(const std::string& colours) {
  const size_t slash = colours.find('/');
  int attr = 0;
  auto part = [&attr](std::string s, int shift) {
    std::string letters;
    for (char c : upper(s)) {
      if (c == '+') attr |= 0x08;
      else if (c == '*') attr |= 0x80;
      else if (c != ' ') letters += c;
    }
    for (int i = 0; i < 8; ++i)
      if (letters == COLOUR_NAMES[i][0] || letters == COLOUR_NAMES[i][1]) {
        attr |= i << shift;
        return true;
      }
    return false;
  };
  if (slash == std::string::npos) return part(colours, 0) ? attr : -1;
  return part(colours.substr(0, slash), 0) && part(colours.substr(slash + 1), 4) ? attr : -1;
}

// COLOR "unselected[,selected]" as a GET takes it: the selected colour is
// the unselected one when it is not given.
bool readColour(TryClauses& t, const std::string& expr) {
  std::string colours;
  if (!quoted(expr, colours)) return false;
  const size_t comma = colours.find(',');
  const int un = colourOf(colours.substr(0, comma));
  const int sel = comma == std::string::npos ? un : colourOf(colours.substr(comma + 1));
  if (un < 0 || sel < 0) return false;
  t.coloured = true;
  t.unselected = static_cast<uint16_t>(un << 8);
  t.selected = static_cast<uint16_t>(sel << 8);
  return true;
}

void addName(std::string& list, const char* name) { list += (list.empty() ? "" : ", ") + std::string(name); }

void readRange(TryClauses& t, const GetClauses& c, char type) {
  if (!c.hasRange()) return;
  std::string lowText, highText;
  const bool date = type == 'D';
  auto literal = date ? dateLiteral : numberLiteral;
  if ((type == 'N' || date) && literal(c.rangeLow, t.low, lowText) && literal(c.rangeHigh, t.high, highText)) {
    t.ranged = true;
    t.rangeText = "Range: " + lowText + " - " + highText;
  } else {
    addName(t.unevaluated, "RANGE");
  }
}

// Cells straight into video memory (1-based row and column): the message
// row ends in the screen's last cell, which a written string would scroll.
void showAt(int row, int col, const std::string& text, AttrWord attr) {
  std::vector<uint16_t> cells;
  for (unsigned char ch : text) cells.push_back(static_cast<uint16_t>(attr | ch));
  VIDEOOUT(cells.data(), ((row - 1) * SCREEN_COLS + col - 1) * 2, static_cast<int>(cells.size()));
}

// The top line while a GET is active: the guide, or the note of what try
// mode leaves unevaluated.
void topLine(const TryClauses& c, const std::string& name) {
  if (c.unevaluated.empty()) {
    MESSAGE(0, TRY_GUIDE);
    return;
  }
  const std::string note = " TRY: " + name + ": " + c.unevaluated + " not evaluated here ";
  MESSAGE(0, note.c_str());
}

}  // namespace

TryClauses TRYCLAUSES(const FieldDef& f) {
  TryClauses t;
  if (f.isGet != 1 || !HASCLAUSES(f)) return t;
  const GetClauses c = READCLAUSES(f);
  if (isFalse(c.when)) t.skipped = true;
  else if (!c.when.empty() && !isTrue(c.when)) addName(t.unevaluated, "WHEN");
  if (isFalse(c.valid)) t.refuses = true;
  else if (!c.valid.empty() && !isTrue(c.valid)) addName(t.unevaluated, "VALID");
  readRange(t, c, static_cast<char>(f.type));
  if (!c.message.empty()) {
    if (quoted(c.message, t.message)) t.hasMessage = true;
    else addName(t.unevaluated, "MESSAGE");
  }
  if (!c.color.empty() && !readColour(t, c.color)) addName(t.unevaluated, "COLOR");
  return t;
}

void TRYREADBEGIN(bool anyMessage) {
  if (anyMessage) showAt(MESSAGE_ROW, 1, std::string(SCREEN_COLS, ' '), screenPlane.attr);
}

void TRYENTER(const TryClauses& c, const std::string& name, bool anyMessage) {
  topLine(c, name);
  if (!anyMessage || !c.hasMessage || c.message.empty()) return;
  std::string line = c.message.substr(0, SCREEN_COLS);
  const size_t left = (SCREEN_COLS - line.size()) / 2;
  line = std::string(left, ' ') + line;
  line.resize(SCREEN_COLS, ' ');
  showAt(MESSAGE_ROW, 1, line, screenPlane.attr);
}

void TRYLEAVE(bool anyMessage) { TRYREADBEGIN(anyMessage); }

bool TRYACCEPTS(const TryClauses& c, char type, const char* value, bool changed, const char* tmpl) {
  if (c.refuses) {
    BEEP();
    return false;
  }
  if (!c.ranged || !changed) return true;
  const double v = type == 'D' ? static_cast<double>(dateOf(value))
                   : tmpl       ? NUMBERVALUE(value, tmpl, static_cast<int>(std::strlen(value)))
                                : std::strtod(value, nullptr);
  if (type == 'D' && v < 0) return true;  // an impossible date is refused elsewhere
  if (v >= c.low && v <= c.high) return true;
  const int pos = GETPOS();
  const std::string text = c.rangeText.substr(0, SCREEN_COLS - 1);
  const int col = std::min<int>(RANGE_COL, SCREEN_COLS - 1 - static_cast<int>(text.size()));
  showAt(1, col + 1, text, screenPlane.attr);
  RESTPOS(pos);
  // The READ gives the key that cleared the text to the GET.
  const KeyCode key = GETKEY();
  UNGETKEY(key);
  showAt(1, col + 1, std::string(text.size(), ' '), screenPlane.attr);
  RESTPOS(pos);
  return false;
}

}  // namespace pano
