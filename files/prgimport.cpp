// The full import of xBase screen code. The program is run in a small
// emulation of the screen commands (@ SAY, @ GET, @ TO, @ BOX, DispBox(),
// @ CLEAR, CLEAR, SET COLOR) up to its first READ, with constant
// coordinates only and nothing evaluated beyond literal text and small
// integer sums. The screen it leaves is then built as a design:
//
// - every box command becomes a box (the last fifteen that fit), its border
//   characters in its outline and its inside opaque in its colour;
// - a cell in the colour of what it lies on (the screen or a box) is written
//   into that layer;
// - cells of any other colour go into one colour box per colour, covering
//   the cells of that colour and transparent between them.
//
// Colour boxes are stacked in the order their colours were first set, so
// that a program of display runs (one SET COLOR line per colour, the screen
// colour last) is built with its colours in the order it lists them, and
// generating it again gives the same lines.
#include "files/prgimport.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>

#include "core/display.h"
#include "core/planes.h"
#include "core/screensave.h"
#include "design/dbf.h"
#include "design/fieldname.h"
#include "design/fields.h"
#include "design/getclauses.h"
#include "files/boxframes.h"
#include "files/filelayer.h"
#include "files/mainmenu.h"
#include "files/openfailure.h"
#include "files/outputname.h"
#include "files/textdecode.h"
#include "files/wholefile.h"
#include "files/xbaselex.h"
#include "platform/textchars.h"
#include "ui/settings.h"

namespace pano {

namespace {

// The colour of cells drawn before any colour was set: the screen colour,
// known only at the end. A real attribute word has a zero low byte.
constexpr uint16_t UNSET = 0x0001;
constexpr uint16_t DEFAULT_FIELD_ATTR = FRESH_FIELD_ATTR;
constexpr uint16_t DEFAULT_SCREEN_ATTR = FRESH_SCREEN_ATTR;
constexpr int MAX_DEPTH = 48;  // nesting of parentheses taken in an expression
constexpr int MAX_NAME = FIELD_FORM_NAME_CHARS;
constexpr int MAX_CLAUSE = MAX_TEXT_ITEM - 1;
constexpr int MAX_PICTURE = MAX_TEXT_ITEM - 1;
constexpr int DEFAULT_LENGTH = 10;
constexpr int DATE_LENGTH = 8;
constexpr int NAME_SIZE = 124;

// The border strings of the two line styles, clockwise from the top left.
constexpr const uint8_t* SINGLE_BORDER = BOX_FRAMES[0].cells;
constexpr const uint8_t* DOUBLE_BORDER = BOX_FRAMES[1].cells;
constexpr uint16_t BORDER_SINGLE = 2, BORDER_DOUBLE = 3;

struct Cell {
  uint8_t ch = ' ';
  uint16_t attr = UNSET;
};

struct BoxOp {
  int top, left, bottom, right;
  bool border;          // false: an area of one colour (CLEAR TO, a blank box)
  uint8_t chars[8];
  uint16_t attr;
  bool filled = false;      // the inside was filled in fillAttr
  uint16_t fillAttr = UNSET;
  uint16_t insideAttr = 0;  // of the cells within the border, once built
  bool edge(int y, int x) const { return border && (y == top || y == bottom || x == left || x == right); }
  // The border character of an edge cell, clockwise from the top left.
  uint8_t frameChar(int y, int x) const {
    const bool t = y == top, b = y == bottom, l = x == left, r = x == right;
    return chars[t ? (l ? 0 : r ? 2 : 1) : b ? (r ? 4 : l ? 6 : 5) : l ? 7 : 3];
  }
};

struct SayOp {
  int row, col, len;
  uint16_t attr;
  bool ownColor = false;  // a COLOR clause of its own, not the colour in effect
};

struct FieldOp {
  std::string name;
  bool isGet;
  bool aliased;  // ALIAS->NAME: a database field
  bool memvarAlias;
  int row, col;
  std::string picture;
  GetClauses clauses;
  int line;
};

struct Decl {
  char type = 0;  // 0: not known
  int length = 0;
  bool memvar = true;
  int order = 0;  // place among the declarations
  bool fromUse = false;  // a field of a .DBF, not declared by the program
};

using Range = std::pair<size_t, size_t>;  // tokens [first, second)

// ---- expressions --------------------------------------------------------------

bool isOpToken(const Token& t, const char* op) { return t.kind == TokenKind::Operator && t.text == op; }

// A name as the program's names are compared: in capitals.
std::string upperCased(std::string s) {
  for (char& c : s) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  return s;
}

class Expr {
 public:
  // numbers: the variables of known integer value, by upper-case name.
  Expr(const Statement& s, size_t from, size_t to, const std::map<std::string, long>* numbers = nullptr)
      : s_(s), pos_(from), end_(to), numbers_(numbers) {}

  bool atEnd() const { return pos_ >= end_; }
  const Token* peek() const { return pos_ < end_ ? &s_.tokens[pos_] : nullptr; }
  bool isOp(const char* op) const {
    const Token* t = peek();
    return t && isOpToken(*t, op);
  }
  bool takeOp(const char* op) {
    if (!isOp(op)) return false;
    ++pos_;
    return true;
  }
  bool isCall(const char* name) const {
    const Token* t = peek();
    return t && t->kind == TokenKind::Name && t->text == name && pos_ + 1 < end_ &&
           s_.tokens[pos_ + 1].kind == TokenKind::Operator && s_.tokens[pos_ + 1].text == "(";
  }

  // An integer: numbers, + - * /, parentheses, MaxRow() and MaxCol().
  bool integer(long& v) { return sum(v, 0) && atEnd(); }

  // Literal text: quoted pieces, CHR(n), SPACE(n), REPLICATE(text, n),
  // joined by "+".
  bool text(std::string& out) { return textSum(out, 0) && atEnd(); }

  // One term of text (for the pieces of a SAY followed by more).
  bool textSum(std::string& out, int depth) {
    if (depth > MAX_DEPTH || !textPiece(out, depth)) return false;
    while (takeOp("+"))
      if (!textPiece(out, depth)) return false;
    return true;
  }

 private:
  bool sum(long& v, int depth) {
    if (depth > MAX_DEPTH || !product(v, depth)) return false;
    for (;;) {
      long w;
      if (takeOp("+")) {
        if (!product(w, depth)) return false;
        v += w;
      } else if (takeOp("-")) {
        if (!product(w, depth)) return false;
        v -= w;
      } else {
        return true;
      }
      if (v < -100000 || v > 100000) return false;
    }
  }
  bool product(long& v, int depth) {
    if (!factor(v, depth)) return false;
    for (;;) {
      long w;
      if (takeOp("*")) {
        if (!factor(w, depth)) return false;
        v *= w;
      } else if (takeOp("/")) {
        if (!factor(w, depth) || w == 0) return false;
        v /= w;
      } else {
        return true;
      }
      if (v < -100000 || v > 100000) return false;
    }
  }
  bool factor(long& v, int depth) {
    if (depth > MAX_DEPTH) return false;
    if (takeOp("-")) {
      if (!factor(v, depth + 1)) return false;
      v = -v;
      return true;
    }
    if (takeOp("+")) return factor(v, depth + 1);
    if (takeOp("(")) return sum(v, depth + 1) && takeOp(")");
    if (isCall("MAXROW") || isCall("MAXCOL")) {
      v = peek()->text == "MAXROW" ? SCREEN_ROWS - 1 : SCREEN_COLS - 1;
      pos_ += 2;
      return takeOp(")");
    }
    const Token* t = peek();
    if (t && t->kind == TokenKind::Name && numbers_ && !isOp("(")) {
      auto known = numbers_->find(t->text);
      if (known == numbers_->end() || (pos_ + 1 < end_ && (isOpToken(s_.tokens[pos_ + 1], "(") ||
                                                          isOpToken(s_.tokens[pos_ + 1], "++") ||
                                                          isOpToken(s_.tokens[pos_ + 1], "--"))))
        return false;
      v = known->second;
      ++pos_;
      return true;
    }
    if (!t || t->kind != TokenKind::Number || t->text.find('.') != std::string::npos ||
        t->text.size() > 5)
      return false;
    v = std::stol(t->text);
    ++pos_;
    return true;
  }
  bool count(long& n, int depth) {
    return sum(n, depth + 1) && n >= 0 && n <= SCREEN_CELLS;
  }
  bool textPiece(std::string& out, int depth) {
    const Token* t = peek();
    if (!t) return false;
    if (t->kind == TokenKind::String) {
      if (!t->closed) return false;
      out += t->text;
      ++pos_;
      return true;
    }
    if (takeOp("(")) return textSum(out, depth + 1) && takeOp(")");
    for (const auto& [name, chars] : BOX_FRAMES)
      if (t->kind == TokenKind::Name && t->text == name) {
        out.append(reinterpret_cast<const char*>(chars), 8);
        ++pos_;
        return true;
      }
    if (isCall("CHR")) {
      pos_ += 2;
      long n;
      if (!sum(n, depth + 1) || n < 0 || n > 255 || !takeOp(")")) return false;
      out.push_back(static_cast<char>(n));
      return true;
    }
    if (isCall("SPACE")) {
      pos_ += 2;
      long n;
      if (!count(n, depth) || !takeOp(")")) return false;
      out.append(static_cast<size_t>(n), ' ');
      return true;
    }
    if (isCall("PADR") || isCall("PADL") || isCall("PADC")) {
      // PadR( text, n [, fill] ): the text cut or filled to n characters.
      const char side = peek()->text[3];
      pos_ += 2;
      std::string piece, fill = " ";
      long n;
      if (!textSum(piece, depth + 1) || !takeOp(",") || !count(n, depth)) return false;
      if (takeOp(",") && (!textSum(fill, depth + 1) || fill.size() < 2)) return false;
      if (fill.size() > 1) fill = fill.substr(1);
      if (!takeOp(")")) return false;
      const size_t width = static_cast<size_t>(n);
      if (piece.size() >= width) {
        out += piece.substr(0, width);  // a longer text is cut at the right, whatever the side
        return true;
      }
      const size_t pad = width - piece.size(), before = side == 'L' ? pad : side == 'C' ? pad / 2 : 0;
      out += std::string(before, fill[0]) + piece + std::string(pad - before, fill[0]);
      return true;
    }
    if (isCall("REPLICATE")) {
      pos_ += 2;
      std::string piece;
      long n;
      if (!textSum(piece, depth + 1) || !takeOp(",") || !count(n, depth) || !takeOp(")")) return false;
      if (piece.size() * static_cast<size_t>(n) > SCREEN_CELLS) return false;
      for (long i = 0; i < n; ++i) out += piece;
      return true;
    }
    return false;
  }

  const Statement& s_;
  size_t pos_, end_;
  const std::map<std::string, long>* numbers_;
};

bool opens(const Token& t) { return isOpToken(t, "(") || isOpToken(t, "[") || isOpToken(t, "{"); }
bool closes(const Token& t) { return isOpToken(t, ")") || isOpToken(t, "]") || isOpToken(t, "}"); }

// The first token of [from, to) outside brackets that wanted() takes, or to.
template <class Wanted>
size_t firstOutsideBrackets(const Statement& s, size_t from, size_t to, Wanted wanted) {
  int depth = 0;
  for (size_t i = from; i < to; ++i) {
    const Token& t = s.tokens[i];
    if (opens(t)) ++depth;
    else if (closes(t) && depth > 0) --depth;
    else if (depth == 0 && wanted(t)) return i;
  }
  return to;
}

// The ranges between the commas of [from, to) outside parentheses.
std::vector<Range> splitCommas(const Statement& s, size_t from, size_t to) {
  std::vector<Range> parts;
  for (size_t start = from;;) {
    const size_t comma = firstOutsideBrackets(s, start, to, [](const Token& t) { return isOpToken(t, ","); });
    parts.push_back({start, comma});
    if (comma >= to) return parts;
    start = comma + 1;
  }
}

bool hasMacro(const Statement& s) {
  for (const Token& t : s.tokens)
    if (t.kind == TokenKind::Macro) return true;
  return false;
}

bool hasOpenString(const Statement& s) {
  for (const Token& t : s.tokens)
    if (t.kind == TokenKind::String && !t.closed) return true;
  return false;
}

// ---- colours ------------------------------------------------------------------

// One colour of a colour string ("W+/B", "GR*/N", "15/1", "W/ "); false
// when it is not one.
bool parseColor(const std::string& text, uint16_t& attr) {
  int side = 0, value[2] = {0, 0};
  bool bright[2] = {false, false}, blink = false, number[2] = {false, false}, letters[2] = {false, false};
  for (char ch : text) {
    char c = static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 32 : ch);
    switch (c) {
      case ' ': break;
      case '/': if (++side > 1) return false; break;
      case '+': bright[side] = true; break;
      case '*': blink = true; break;
      case 'N': letters[side] = true; break;
      case 'B': value[side] |= 1; letters[side] = true; break;
      case 'G': value[side] |= 2; letters[side] = true; break;
      case 'R': value[side] |= 4; letters[side] = true; break;
      case 'W': value[side] |= 7; letters[side] = true; break;
      case 'U': value[side] |= 1; letters[side] = true; break;
      case 'X': letters[side] = true; break;
      case 'I': value[0] = 0; value[1] = 7; letters[side] = true; break;
      default:
        if (c < '0' || c > '9' || letters[side]) return false;
        value[side] = (number[side] ? value[side] * 10 : 0) + (c - '0');
        number[side] = true;
        if (value[side] > 15) return false;
    }
  }
  for (int i = 0; i < 2; ++i)
    if (value[i] > 7) {
      bright[i] = true;
      value[i] &= 7;
    }
  attr = static_cast<uint16_t>((value[0] << 8) | (bright[0] ? 0x0800 : 0) | (value[1] << 12) |
                               (bright[1] || blink ? 0x8000 : 0));
  return true;
}

// A colour setting: the standard and the enhanced colour. A part that is
// all blanks (or missing) keeps its colour; a whole setting of nothing
// gives the default colours. False when a part is not a colour.
bool parseColourString(const std::string& colours, std::optional<uint16_t>& standard,
                    std::optional<uint16_t>& enhanced) {
  auto blank = [](const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; };
  if (blank(colours)) {
    standard = DEFAULT_SCREEN_ATTR;
    enhanced = DEFAULT_FIELD_ATTR;
    return true;
  }
  size_t comma = colours.find(',');
  std::string first = colours.substr(0, comma), second;
  if (comma != std::string::npos) second = colours.substr(comma + 1, colours.find(',', comma + 1) - comma - 1);
  uint16_t a;
  if (!blank(first)) {
    if (!parseColor(first, a)) return false;
    standard = a;
  }
  if (!blank(second)) {
    if (!parseColor(second, a)) return false;
    enhanced = a;
  }
  return true;
}

// ---- the emulation --------------------------------------------------------------

class Program {
 public:
  Program(const std::string& dir, DbfLookup lookup, ImportReport& report)
      : dir_(dir), lookup_(lookup), report_(report) {}

  void run(const std::vector<Statement>& statements) {
    for (const Statement& s : statements) {
      if (s.comment) {
        const bool note = s.text.find("*** Note: Append USE statements") != std::string::npos;
        if (note && noteAt_ < 0) noteAt_ = declCount_;
        generated_ = generated_ || note || s.text.find("*** MEMORY VARIABLE DECLARATIONS") != std::string::npos;
        continue;
      }
      statement(s);
    }
    if (!read_) screenEnds();
  }

  void build(PanelImage& image);

  // At the first READ (or the end): without GETs, the colours set last are
  // those of the fields' SET COLOR line, which a format file writes after
  // its texts, unless something was drawn in them.
  void screenEnds() {
    if (enhancedAtGet_) return;
    enhancedAtGet_ = enhanced_;
    if (!colorUsed_) standardAtGet_ = standard_;
  }

 private:
  void skip(const Statement& s, const std::string& why) { report_.skipped.push_back({s.line, why}); }

  void statement(const Statement& s);
  void atCommand(const Statement& s);
  void say(const Statement& s, size_t from, size_t to, long row, long col);
  void get(const Statement& s, size_t from, size_t to, long row, long col, bool isGet);
  void boxCommand(const Statement& s, long t, long l, long b, long r, const uint8_t* chars, size_t n,
                  std::optional<uint16_t> color);
  void clearArea(long t, long l, long b, long r);
  void clearScreen();
  bool setColor(const Statement& s, const std::string& colours);
  void declare(const Statement& s, size_t from, size_t to, bool memvar);
  void use(const Statement& s);
  void dispBox(const Statement& s);
  bool colorClause(const Statement& s, size_t from, size_t to, std::optional<uint16_t>& color);
  void noteColor(uint16_t attr);
  void declareName(const std::string& name, char type, int length, bool memvar);
  bool valueType(const Statement& s, size_t from, size_t to, char& type, int& length);

  Expr expr(const Statement& s, size_t from, size_t to) const { return Expr(s, from, to, &numbers_); }
  // A variable's integer value, known while the program runs straight on.
  void setNumber(const std::string& written, const Statement& s, size_t from, size_t to) {
    const std::string name = upperCased(written);
    long v;
    if (depth_ == 0 && from < to && expr(s, from, to).integer(v)) numbers_[name] = v;
    else numbers_.erase(name);
  }

  void put(int row, int col, uint8_t ch, uint16_t attr) {
    if (row < 0 || row >= SCREEN_ROWS || col < 0 || col >= SCREEN_COLS) return;
    if (ch == CELL_TRANSPARENT || ch == CELL_TINT) ch = ' ';
    cells_[row][col] = {ch, attr};
  }
  uint16_t resolve(uint16_t a) const { return a == UNSET ? screen_ : a; }

  const std::string& dir_;
  DbfLookup lookup_;
  ImportReport& report_;
  Cell cells_[SCREEN_ROWS][SCREEN_COLS];
  std::vector<BoxOp> boxOps_;
  std::vector<SayOp> sayOps_;
  std::vector<FieldOp> fieldOps_;
  std::vector<uint16_t> colorOrder_;  // colours in the order first used
  std::vector<uint16_t> idleColors_;  // colours set and replaced without use
  bool colorUsed_ = true;
  uint16_t standard_ = UNSET, enhanced_ = UNSET;
  uint16_t screenAtClear_ = UNSET;
  std::optional<uint16_t> enhancedAtGet_, standardAtGet_;
  uint16_t screen_ = DEFAULT_SCREEN_ATTR;
  std::map<std::string, std::vector<Decl>> decls_;  // STORE and the like, in order
  std::map<std::string, Decl> known_;               // the latest of each name
  std::map<std::string, long> numbers_;             // integer variables of known value
  int declCount_ = 0;
  int noteAt_ = -1;
  // The declarations are those a display program writes: one STORE line per
  // memory variable field, so that a name has as many of them as fields.
  bool generated_ = false;
  int depth_ = 0;                // open control structures that skip
  std::vector<bool> control_;    // each open one: whether it skips
  bool read_ = false;
};

void Program::noteColor(uint16_t attr) {
  if (std::find(colorOrder_.begin(), colorOrder_.end(), attr) == colorOrder_.end())
    colorOrder_.push_back(attr);
}

void Program::declareName(const std::string& written, char type, int length, bool memvar) {
  const std::string name = upperCased(written);
  if (name == "GETLIST") return;
  Decl d{type, length, memvar, declCount_++};
  // PRIVATE x and then x := value: one variable, typed by its value.
  auto& list = decls_[name];
  if (memvar && !list.empty() && !list.back().type && type) {
    list.back().type = type;
    list.back().length = length;
  } else if (memvar) {
    list.push_back(d);
  }
  Decl& k = known_[name];
  if (type || !k.type) k = d;
  k.memvar = memvar;
}

bool Program::valueType(const Statement& s, size_t from, size_t to, char& type, int& length) {
  if (from >= to) return false;
  std::string text;
  if (expr(s, from, to).text(text)) {
    type = 'C';
    length = static_cast<int>(text.size());
    return true;
  }
  const Token& t = s.tokens[from];
  if (to - from == 1 && t.kind == TokenKind::Number) {
    type = 'N';
    length = std::max<int>(DEFAULT_LENGTH, static_cast<int>(t.text.size()));
    return true;
  }
  if (to - from == 1 && (t.text == ".T." || t.text == ".F." || t.text == ".Y." || t.text == ".N.")) {
    type = 'L';
    length = 1;
    return true;
  }
  if (t.kind == TokenKind::Name &&
      (t.text == "CTOD" || t.text == "STOD" || t.text == "DATE" || t.text == "HB_STOD")) {
    type = 'D';
    length = DATE_LENGTH;
    return true;
  }
  return false;
}

// LOCAL, PRIVATE, PUBLIC, STATIC, MEMVAR, FIELD: names with optional values.
void Program::declare(const Statement& s, size_t from, size_t to, bool memvar) {
  for (const Range& part : splitCommas(s, from, to)) {
    if (part.first >= part.second) continue;
    if (s.tokens[part.first].kind != TokenKind::Name) continue;
    // The name: its words up to ":=", "=", AS or IN (a generated name may
    // hold blanks).
    size_t valueAt = part.first;
    while (valueAt < part.second && s.tokens[valueAt].kind == TokenKind::Name &&
           s.tokens[valueAt].text != "AS" && s.tokens[valueAt].text != "IN")
      ++valueAt;
    if (valueAt == part.first) break;  // FIELD ... IN alias
    const std::string written = TOKENSOURCE(s, part.first, valueAt - 1);
    char type = 0;
    int length = 0;
    if (valueAt < part.second && (isOpToken(s.tokens[valueAt], ":=") || isOpToken(s.tokens[valueAt], "=")))
      valueType(s, valueAt + 1, part.second, type, length);
    // FIELD a, b IN alias: the last name carries the IN clause.
    declareName(written, type, length, memvar);
    setNumber(written, s, valueAt + 1, valueAt < part.second ? part.second : valueAt);
    if (!memvar) {
      for (size_t i = part.first + 1; i < part.second; ++i)
        if (s.tokens[i].kind == TokenKind::Name && s.tokens[i].text == "IN") return;
    }
  }
}

void Program::use(const Statement& s) {
  if (s.tokens.size() < 2 || !lookup_) return;
  const Token& t = s.tokens[1];
  if (t.kind != TokenKind::String && t.kind != TokenKind::Name) return;
  std::string upperName = upperCased(t.text);
  if (upperName.find('.') == std::string::npos) upperName += ".DBF";
  std::vector<uint8_t> bytes;
  if (!lookup_(dir_, upperName, bytes)) {
    skip(s, "USE: " + upperName + " not found beside the program");
    return;
  }
  DbfField found[DBF_MAX_FIELDS];
  int n = 0;
  PARSEDBF(bytes.data(), bytes.size(), found, &n);
  for (int i = 0; i < n; ++i) {
    auto it = known_.find(found[i].name);
    if (it != known_.end() && !it->second.memvar) {
      // Declared with FIELD: the .DBF gives the type, the declaration the order.
      it->second.type = static_cast<char>(found[i].type);
      it->second.length = found[i].length;
      continue;
    }
    known_[found[i].name] = Decl{static_cast<char>(found[i].type), found[i].length, false, declCount_, true};
  }
}

void Program::clearScreen() {
  for (auto& row : cells_)
    for (Cell& c : row) c = {' ', standard_};
  colorUsed_ = true;
  boxOps_.clear();
  sayOps_.clear();
  screenAtClear_ = standard_;
}

void Program::clearArea(long t, long l, long b, long r) {
  for (long y = t; y <= b; ++y)
    for (long x = l; x <= r; ++x) put(static_cast<int>(y), static_cast<int>(x), ' ', standard_);
}

bool Program::setColor(const Statement& s, const std::string& colours) {
  std::optional<uint16_t> st, en;
  if (!parseColourString(colours, st, en)) {
    skip(s, "colour not understood");
    return false;
  }
  if (!colorUsed_ && std::find(idleColors_.begin(), idleColors_.end(), standard_) == idleColors_.end())
    idleColors_.push_back(standard_);
  if (st) {
    standard_ = *st;
    colorUsed_ = false;
    noteColor(standard_);
  }
  if (en) enhanced_ = *en;
  return true;
}

bool Program::colorClause(const Statement& s, size_t from, size_t to, std::optional<uint16_t>& color) {
  std::string colours;
  if (!expr(s, from, to).text(colours)) return false;
  std::optional<uint16_t> en;
  return parseColourString(colours, color, en);
}

void Program::boxCommand(const Statement& s, long t, long l, long b, long r, const uint8_t* chars,
                         size_t n, std::optional<uint16_t> color) {
  if (t > b || l > r || t < 0 || l < 0 || b >= SCREEN_ROWS || r >= SCREEN_COLS) {
    skip(s, "box off the screen");
    return;
  }
  uint16_t attr = color ? *color : standard_;
  BoxOp op{static_cast<int>(t), static_cast<int>(l), static_cast<int>(b), static_cast<int>(r), true, {}, attr};
  for (size_t i = 0; i < 8; ++i) op.chars[i] = n == 0 ? ' ' : chars[std::min(i, n - 1)];
  // A frame one row high is a line of its top side, one column wide of its
  // left side.
  if (t == b) std::fill(op.chars, op.chars + 8, op.chars[1]);
  else if (l == r) std::fill(op.chars, op.chars + 8, op.chars[7]);
  const bool fill = n >= 9;
  op.border = !std::all_of(op.chars, op.chars + 8, [](uint8_t c) { return c == ' '; });
  noteColor(attr);
  colorUsed_ = true;
  // @ CLEAR TO and then a frame on the same rectangle in the same colour:
  // one box with its inside.
  bool cleared = false;
  if (op.border && !boxOps_.empty()) {
    const BoxOp& last = boxOps_.back();
    cleared = !last.border && last.top == op.top && last.left == op.left && last.bottom == op.bottom &&
              last.right == op.right && last.attr == op.attr;
    if (cleared) boxOps_.pop_back();
  }
  for (long y = t; y <= b; ++y)
    for (long x = l; x <= r; ++x) {
      const bool top = y == t, bottom = y == b, lft = x == l, rgt = x == r;
      int k = top ? (lft ? 0 : rgt ? 2 : 1) : bottom ? (rgt ? 4 : lft ? 6 : 5) : lft ? 7 : rgt ? 3 : -1;
      if (k >= 0) put(static_cast<int>(y), static_cast<int>(x), op.chars[k], attr);
      else if (fill) put(static_cast<int>(y), static_cast<int>(x), chars[8], attr);
    }
  // A frame without a fill and then a blank area just within it: one box
  // whose inside has the area's colour.
  if (!op.border && !boxOps_.empty()) {
    BoxOp& last = boxOps_.back();
    if (last.border && !last.filled && last.top + 1 == op.top && last.left + 1 == op.left &&
        last.bottom - 1 == op.bottom && last.right - 1 == op.right) {
      last.filled = true;
      last.fillAttr = op.attr;
      return;
    }
  }
  op.filled = fill || cleared;
  op.fillAttr = attr;
  boxOps_.push_back(op);
}

void Program::dispBox(const Statement& s) {
  // DispBox( t, l, b, r, [nType|cString], [cColor] )
  size_t close = s.tokens.size();
  if (close < 3 || !isOpToken(s.tokens[1], "(") || !isOpToken(s.tokens[close - 1], ")")) {
    skip(s, "DispBox() not understood");
    return;
  }
  std::vector<Range> args = splitCommas(s, 2, close - 1);
  long v[4];
  if (args.size() < 4) {
    skip(s, "DispBox() not understood");
    return;
  }
  for (int i = 0; i < 4; ++i)
    if (!expr(s, args[i].first, args[i].second).integer(v[i])) {
      skip(s, "coordinates that are not constants");
      return;
    }
  std::string chars(reinterpret_cast<const char*>(SINGLE_BORDER), 8);
  if (args.size() > 4 && args[4].first < args[4].second) {
    long type;
    std::string text;
    if (expr(s, args[4].first, args[4].second).integer(type))
      chars.assign(reinterpret_cast<const char*>(type == 2 ? DOUBLE_BORDER : SINGLE_BORDER), 8);
    else if (expr(s, args[4].first, args[4].second).text(text))
      chars = text;
    else {
      skip(s, "box string not understood");
      return;
    }
  }
  std::optional<uint16_t> color;
  if (args.size() > 5 && args[5].first < args[5].second && !colorClause(s, args[5].first, args[5].second, color)) {
    skip(s, "colour not understood");
    return;
  }
  boxCommand(s, v[0], v[1], v[2], v[3], reinterpret_cast<const uint8_t*>(chars.data()), chars.size(), color);
}

const char* const SAY_CLAUSES[] = {"PICTURE", "COLOR", "GET"};
const char* const GET_CLAUSES[] = {"PICTURE", "VALID", "WHEN", "RANGE", "COLOR", "MESSAGE", "SEND", "CAPTION"};

template <size_t N>
int clauseOf(const Token& t, const char* const (&list)[N]) {
  for (size_t i = 0; i < N; ++i)
    if (ISKEYWORD(t, list[i])) return static_cast<int>(i);
  return -1;
}

// The positions of the clause keywords of [from, to) at depth 0.
template <size_t N>
std::vector<size_t> clauseStarts(const Statement& s, size_t from, size_t to, const char* const (&list)[N]) {
  std::vector<size_t> at;
  for (size_t i = from;; ++i) {
    i = firstOutsideBrackets(s, i, to, [&list](const Token& t) { return clauseOf(t, list) >= 0; });
    at.push_back(i);
    if (i >= to) return at;
  }
}

void Program::say(const Statement& s, size_t from, size_t to, long row, long col) {
  std::vector<size_t> at = clauseStarts(s, from, to, SAY_CLAUSES);
  std::optional<uint16_t> color;
  size_t getAt = to;
  bool upper = false;
  for (size_t k = 0; k + 1 < at.size(); ++k) {
    int which = clauseOf(s.tokens[at[k]], SAY_CLAUSES);
    std::string picture;
    // PICTURE "@!" shows a text in capitals; other pictures leave it as it is.
    if (which == 0 && expr(s, at[k] + 1, at[k + 1]).text(picture) && picture[0] == '@')
      upper = picture.substr(0, picture.find(' ')).find('!') != std::string::npos;
    if (which == 1 && !colorClause(s, at[k] + 1, at[k + 1], color)) {
      skip(s, "colour not understood");
      return;
    }
    if (which == 2) {
      getAt = at[k];
      break;
    }
  }
  const size_t exprEnd = at.front();
  std::string text;
  long nextCol = col;
  if (expr(s, from, exprEnd).text(text)) {
    uint16_t attr = color ? *color : standard_;
    noteColor(attr);
    colorUsed_ = true;
    if (text.size() > static_cast<size_t>(SCREEN_COLS - col)) text.resize(static_cast<size_t>(SCREEN_COLS - col));
    if (upper) text = upperCased(text);
    for (size_t i = 0; i < text.size(); ++i)
      put(static_cast<int>(row), static_cast<int>(col + static_cast<long>(i)), static_cast<uint8_t>(text[i]), attr);
    sayOps_.push_back({static_cast<int>(row), static_cast<int>(col), static_cast<int>(text.size()), attr,
                       color.has_value()});
    nextCol = col + static_cast<long>(text.size());
  } else {
    size_t before = fieldOps_.size();
    get(s, from, getAt, row, col, false);
    if (fieldOps_.size() == before) return;
    const FieldOp& f = fieldOps_.back();
    auto k = known_.find(upperCased(f.name));
    nextCol = col + (k != known_.end() && k->second.length ? k->second.length : static_cast<long>(f.picture.size()));
  }
  if (getAt < to) get(s, getAt + 1, to, row, std::min<long>(nextCol + 1, SCREEN_COLS - 1), true);
}

void Program::get(const Statement& s, size_t from, size_t to, long row, long col, bool isGet) {
  std::vector<size_t> at = clauseStarts(s, from, to, GET_CLAUSES);
  const size_t nameEnd = at.front();
  if (nameEnd < from) return;
  FieldOp f{};
  f.isGet = isGet;
  f.row = static_cast<int>(row);
  f.col = static_cast<int>(col);
  f.line = s.line;
  const char* const notAName = isGet ? "GET of something that is not a name" : "SAY of an expression not resolved";
  // NAME, ALIAS->NAME, M->NAME; as written, since the code generator writes
  // a name as it stands in the field record.
  size_t first = from;
  for (size_t i = from; i + 1 < nameEnd; ++i)
    if (isOpToken(s.tokens[i + 1], "->") && s.tokens[i].kind == TokenKind::Name && i + 2 < nameEnd) {
      f.aliased = true;
      f.memvarAlias = s.tokens[i].text == "M" || s.tokens[i].text == "MEMVAR";
      first = i + 2;
    }
  for (size_t i = first; i < nameEnd; ++i) {
    const Token& t = s.tokens[i];
    if (t.kind != TokenKind::Name && t.kind != TokenKind::Number) {
      skip(s, notAName);
      return;
    }
  }
  if (first + 1 == nameEnd && s.tokens[first].kind == TokenKind::Number) {
    skip(s, notAName);
    return;
  }
  f.name = first < nameEnd ? TOKENSOURCE(s, first, nameEnd - 1) : "";
  if (f.name.size() > static_cast<size_t>(MAX_NAME)) {
    skip(s, "name longer than 10 characters");
    return;
  }
  // Words that are no clause run into the name ("NAME POK"): what is kept
  // must be a name the generated program can hold.
  if (!VALIDNAME(f.name.c_str(), f.name.size())) {
    skip(s, notAName);
    return;
  }
  for (size_t k = 0; k + 1 < at.size(); ++k) {
    const size_t a = at[k] + 1, b = at[k + 1];
    std::string value = a < b ? TOKENSOURCE(s, a, b - 1) : "";
    const char* fault = value.empty() ? "is empty" : CLAUSEFAULT(value);
    if (!fault && value.find('\0') != std::string::npos) fault = "holds a zero byte";
    if (!fault && value.size() > static_cast<size_t>(MAX_CLAUSE)) fault = "is too long";
    const std::string& word = s.tokens[at[k]].text;
    switch (clauseOf(s.tokens[at[k]], GET_CLAUSES)) {
      case 0:
        if (!expr(s, a, b).text(f.picture) || f.picture.size() > static_cast<size_t>(MAX_PICTURE) ||
            f.picture.find('\0') != std::string::npos) {
          skip(s, "PICTURE that is not literal text: not kept");
          f.picture.clear();
        }
        continue;
      case 1: if (!fault) f.clauses.valid = value; break;
      case 2: if (!fault) f.clauses.when = value; break;
      case 3:
        if (!fault && !SPLITRANGE(value, f.clauses.rangeLow, f.clauses.rangeHigh)) fault = "has no comma";
        // The bounds without the blanks around them, as the clause is written back.
        for (std::string* bound : {&f.clauses.rangeLow, &f.clauses.rangeHigh}) {
          bound->erase(0, bound->find_first_not_of(' '));
          bound->erase(bound->find_last_not_of(' ') + 1);
        }
        break;
      case 4: if (!fault) f.clauses.color = value; break;
      case 5: if (!fault) f.clauses.message = value; break;
      default: fault = "is not kept"; break;
    }
    if (fault) skip(s, word + " clause " + fault);
  }
  if (!isGet) f.clauses = GetClauses{};
  fieldOps_.push_back(std::move(f));
  if (!enhancedAtGet_) {
    enhancedAtGet_ = enhanced_;
    standardAtGet_ = standard_;
  }
}

void Program::atCommand(const Statement& s) {
  const size_t n = s.tokens.size();
  // The command word: the first of SAY, GET, TO, BOX, CLEAR, PROMPT outside
  // parentheses.
  const size_t k = firstOutsideBrackets(s, 1, n, [](const Token& t) {
    return t.kind == TokenKind::Name && (t.text == "SAY" || t.text == "GET" || t.text == "TO" || t.text == "BOX" ||
                                         t.text == "CLEAR" || t.text == "CLEA" || t.text == "PROMPT");
  });
  std::vector<Range> coords = splitCommas(s, 1, k);
  long v[4] = {0, 0, 0, 0};
  if (coords.size() < 2 || coords.size() > 4) {
    skip(s, "@ command not understood");
    return;
  }
  for (size_t i = 0; i < coords.size(); ++i)
    if (!expr(s, coords[i].first, coords[i].second).integer(v[i])) {
      skip(s, "coordinates that are not constants");
      return;
    }
  const std::string word = k < n ? s.tokens[k].text : "";
  const bool two = coords.size() == 2;
  if ((word != "BOX" && !two) || (word == "BOX" && coords.size() != 4)) {
    skip(s, "@ command not understood");
    return;
  }
  const long row = v[0], col = v[1];
  if (row < 0 || row >= SCREEN_ROWS || col < 0 || col >= SCREEN_COLS) {
    skip(s, "position off the screen");
    return;
  }
  if (word.empty()) {
    clearArea(row, col, row, SCREEN_COLS - 1);
  } else if (word == "SAY") {
    say(s, k + 1, n, row, col);
  } else if (word == "PROMPT") {
    // A menu prompt shows its text, up to its MESSAGE clause.
    size_t end = k + 1;
    while (end < n && !ISKEYWORD(s.tokens[end], "MESSAGE")) ++end;
    std::string text;
    if (!expr(s, k + 1, end).text(text)) return skip(s, "PROMPT of an expression not resolved");
    say(s, k + 1, end, row, col);
  } else if (word == "GET") {
    get(s, k + 1, n, row, col, true);
  } else if (word == "TO") {
    size_t end = k + 1;
    while (end < n && !ISKEYWORD(s.tokens[end], "DOUBLE") && !ISKEYWORD(s.tokens[end], "COLOR") &&
           !ISKEYWORD(s.tokens[end], "PANEL"))
      ++end;
    std::vector<Range> corner = splitCommas(s, k + 1, end);
    long b, r;
    if (corner.size() != 2 || !expr(s, corner[0].first, corner[0].second).integer(b) ||
        !expr(s, corner[1].first, corner[1].second).integer(r)) {
      skip(s, "coordinates that are not constants");
      return;
    }
    bool dbl = false;
    std::optional<uint16_t> color;
    for (size_t i = end; i < n; ++i) {
      if (ISKEYWORD(s.tokens[i], "DOUBLE")) dbl = true;
      if (ISKEYWORD(s.tokens[i], "COLOR") && !colorClause(s, i + 1, n, color)) {
        skip(s, "colour not understood");
        return;
      }
    }
    const uint8_t* chars = dbl ? DOUBLE_BORDER : SINGLE_BORDER;
    boxCommand(s, row, col, b, r, chars, 8, color);
  } else if (word == "BOX") {
    size_t end = k + 1;
    while (end < n && !ISKEYWORD(s.tokens[end], "COLOR")) ++end;
    std::string chars;
    if (!expr(s, k + 1, end).text(chars)) {
      skip(s, "box string not understood");
      return;
    }
    std::optional<uint16_t> color;
    if (end < n && !colorClause(s, end + 1, n, color)) {
      skip(s, "colour not understood");
      return;
    }
    boxCommand(s, v[0], v[1], v[2], v[3], reinterpret_cast<const uint8_t*>(chars.data()), chars.size(), color);
  } else {  // CLEAR [TO b, r]
    long b = SCREEN_ROWS - 1, r = SCREEN_COLS - 1;
    if (k + 1 < n) {
      std::vector<Range> corner = splitCommas(s, k + 2, n);
      if (!ISKEYWORD(s.tokens[k + 1], "TO") || corner.size() != 2 ||
          !expr(s, corner[0].first, corner[0].second).integer(b) ||
          !expr(s, corner[1].first, corner[1].second).integer(r)) {
        skip(s, "coordinates that are not constants");
        return;
      }
    }
    if (b < row || r < col || b >= SCREEN_ROWS || r >= SCREEN_COLS) {
      skip(s, "area off the screen");
      return;
    }
    colorUsed_ = true;
    noteColor(standard_);
    BoxOp op{static_cast<int>(row), static_cast<int>(col), static_cast<int>(b), static_cast<int>(r), false, {}, standard_};
    std::fill(op.chars, op.chars + 8, ' ');
    clearArea(row, col, b, r);
    boxOps_.push_back(op);
  }
}

bool isScreenWord(const std::string& w) {
  return w == "@" || w == "CLEAR" || w == "CLEA" || w == "CLS" || w == "SET" || w == "SETCOLOR" ||
         w == "DISPBOX" || w == "?" || w == "??" || w == "DEVOUT" || w == "DISPOUT" || w == "QOUT" ||
         w == "QQOUT" || w == "SCROLL" || w == "DEVPOS" || w == "SETPOS" || w == "RESTSCREEN" ||
         w == "!" || w == "RUN";
}

void Program::statement(const Statement& s) {
  const Token& first = s.tokens.front();
  const std::string& w = first.text;
  const std::string second = s.tokens.size() > 1 ? s.tokens[1].text : "";
  // Control structures: screen commands inside them depend on what the
  // program computes, and are skipped; but a loop on .T. around a whole
  // screen runs its first pass as the program shows it, up to its READ.
  if (w == "PROCEDURE" || w == "PROC" || w == "FUNCTION" || w == "FUNC" ||
      (w == "STATIC" && (second == "PROCEDURE" || second == "FUNCTION"))) {
    depth_ = 0;
    control_.clear();
    return;
  }
  if ((w == "DO" && (second == "WHILE" || second == "CASE")) || w == "WHILE" || w == "FOR" ||
      w == "IF" || (w == "BEGIN" && second == "SEQUENCE") || w == "SWITCH") {
    const size_t cond = w == "DO" ? 2 : 1;
    const bool forever = (w == "DO" || w == "WHILE") && s.tokens.size() == cond + 1 &&
                         s.tokens[cond].text == ".T.";
    control_.push_back(!forever);
    if (w == "FOR") numbers_.erase(second);
    if (!forever) ++depth_;
    return;
  }
  if (first.kind == TokenKind::Name && (w.rfind("END", 0) == 0 || w == "NEXT")) {
    if (!control_.empty()) {
      if (control_.back()) --depth_;
      control_.pop_back();
    }
    return;
  }
  const bool setColorWord = w == "SET" && (ISKEYWORD(s.tokens.size() > 1 ? s.tokens[1] : first, "COLOR") ||
                                           second == "COLOUR");
  const bool screen = isScreenWord(w) && (w != "SET" || setColorWord) &&
                      !(w == "CLEAR" && (second == "GETS" || second == "MEMORY" || second == "TYPEAHEAD"));
  if (screen) {
    if (read_) {
      // Colours set back after the READ draw nothing.
      if (w != "SET" && w != "SETCOLOR") skip(s, "after the first READ");
      return;
    }
    if (depth_ > 0) return skip(s, "inside a loop or condition");
    if (hasMacro(s)) return skip(s, "macro");
    if (hasOpenString(s)) return skip(s, "string without its closing quote");
  }
  if (w == "@") return atCommand(s);
  if ((w == "CLEAR" || w == "CLEA") && (second.empty() || second == "SCREEN" || second == "SCRE" || second == "ALL")) {
    clearScreen();
    if (second.empty() || second == "ALL") fieldOps_.clear();
    return;
  }
  if (w == "CLS") return clearScreen();
  if (setColorWord) {
    // SET COLOR TO takes its colours as written (W/ , /W) or as a string.
    size_t to = 2;
    if (to < s.tokens.size() && s.tokens[to].text == "TO") ++to;
    if (to >= s.tokens.size()) {
      setColor(s, "");
      return;
    }
    std::string colours;
    if (s.tokens[to].kind == TokenKind::String || isOpToken(s.tokens[to], "(")) {
      if (!expr(s, to, s.tokens.size()).text(colours)) return skip(s, "colour not understood");
    } else {
      colours = TOKENSOURCE(s, to, s.tokens.size() - 1);
    }
    setColor(s, colours);
    return;
  }
  if (w == "SETCOLOR") {
    std::string colours;
    if (s.tokens.size() < 4 || !isOpToken(s.tokens[1], "(") || !isOpToken(s.tokens.back(), ")") ||
        !expr(s, 2, s.tokens.size() - 1).text(colours))
      return skip(s, "colour not understood");
    setColor(s, colours);
    return;
  }
  if (w == "DISPBOX") return dispBox(s);
  if (screen) {
    if (w == "SET" || w == "CLEAR" || w == "CLEA") return;
    return skip(s, w == "!" || w == "RUN" ? "runs another program: its screen is not read" : "screen output not read");
  }
  if (w == "READ" && depth_ == 0) {
    if (!read_) screenEnds();
    read_ = true;
    return;
  }
  if (read_) return;
  if (w == "STORE") {
    const size_t to = firstOutsideBrackets(s, 1, s.tokens.size(),
                                           [](const Token& t) { return t.kind == TokenKind::Name && t.text == "TO"; });
    if (to >= s.tokens.size()) return;
    char type = 0;
    int length = 0;
    if (to == 1) type = '?';  // STORE  TO X: a type that has no value
    else valueType(s, 1, to, type, length);
    // A name as the code generator writes it may be empty or hold blanks.
    for (const Range& r : splitCommas(s, to + 1, s.tokens.size())) {
      bool plain = true;
      for (size_t i = r.first; i < r.second; ++i)
        plain = plain && (s.tokens[i].kind == TokenKind::Name || s.tokens[i].kind == TokenKind::Number);
      if (!plain) continue;
      const std::string name = r.first < r.second ? TOKENSOURCE(s, r.first, r.second - 1) : "";
      declareName(name, type, length, true);
      setNumber(name, s, 1, to);
    }
    return;
  }
  if (w == "LOCAL" || w == "PRIVATE" || w == "PUBLIC" || w == "STATIC" || w == "MEMVAR")
    return declare(s, 1, s.tokens.size(), true);
  if (w == "FIELD") return declare(s, 1, s.tokens.size(), false);
  if (w == "USE") return use(s);
  if (first.kind == TokenKind::Name && s.tokens.size() > 2 &&
      (isOpToken(s.tokens[1], ":=") || isOpToken(s.tokens[1], "="))) {
    // cOld := SetColor( "W+/B" ) sets the colours as SetColor() alone does.
    std::string colours;
    if (s.tokens[2].text == "SETCOLOR" && s.tokens.size() > 5 && isOpToken(s.tokens[3], "(") &&
        isOpToken(s.tokens.back(), ")")) {
      if (depth_ > 0) return;
      if (expr(s, 4, s.tokens.size() - 1).text(colours)) setColor(s, colours);
      else skip(s, "colour not understood");
      return;
    }
    char type = 0;
    int length = 0;
    valueType(s, 2, s.tokens.size(), type, length);
    declareName(TOKENSOURCE(s, 0, 0), type, length, true);
    setNumber(first.text, s, 2, s.tokens.size());
    return;
  }
  // n++, n--, n += k, n -= k on a variable of known value.
  if (first.kind == TokenKind::Name && s.tokens.size() >= 2 && s.tokens[1].kind == TokenKind::Operator) {
    const std::string& op = s.tokens[1].text;
    auto known = numbers_.find(first.text);
    if (op != "++" && op != "--" && op != "+=" && op != "-=" && op != "*=" && op != "/=") return;
    long k = 1;
    if (known == numbers_.end() || depth_ > 0 ||
        (s.tokens.size() > 2 ? !expr(s, 2, s.tokens.size()).integer(k) : op[0] != op[1]) ||
        (op == "/=" && k == 0)) {
      numbers_.erase(first.text);
      return;
    }
    long& v = known->second;
    v = op[0] == '+' ? v + k : op[0] == '-' ? v - k : op[0] == '*' ? v * k : v / k;
    if (v < -100000 || v > 100000) numbers_.erase(known);
  }
}

// ---- the design ---------------------------------------------------------------

// What a picture says of its field: the type and length of its template.
void pictureType(const std::string& picture, char& type, int& length) {
  const char* t = PICTURETEMPLATE(picture.c_str());
  std::string fn = picture[0] == '@' ? picture.substr(0, picture.find(' ')) : "";
  length = static_cast<int>(std::strlen(t));
  bool numeric = length > 0;
  for (const char* p = t; *p; ++p)
    if (!std::strchr("9#.,$*", *p)) numeric = false;
  bool logical = length == 1 && (*t == 'L' || *t == 'Y');
  if (fn.find('D') != std::string::npos) {
    type = 'D';
    if (!length) length = DATE_LENGTH;
  } else if (logical) {
    type = 'L';
  } else if (numeric) {
    type = 'N';
  } else {
    type = 'C';
  }
}

struct Layer {
  uint16_t attr;
  int top = SCREEN_ROWS, left = SCREEN_COLS, bottom = -1, right = -1;
  bool empty() const { return bottom < 0; }
};

PanelPlane basePlane(uint16_t tag, uint16_t attr, uint8_t fill) {
  PanelPlane p;
  p.tag = tag;
  p.height = SCREEN_ROWS;
  p.width = SCREEN_COLS;
  p.attr = attr;
  p.fill = fill;
  return p;
}

PanelPlane rectPlane(uint16_t tag, int top, int left, int bottom, int right, uint16_t attr, uint8_t fill) {
  PanelPlane p;
  p.tag = tag;
  p.top = static_cast<uint16_t>(top);
  p.left = static_cast<uint16_t>(left);
  p.height = static_cast<uint16_t>(bottom - top + 1);
  p.width = static_cast<uint16_t>(right - left + 1);
  p.attr = attr;
  p.fill = fill;
  return p;
}

void setCell(PanelPlane& p, int row, int col, uint8_t ch, uint8_t blank) {
  auto& r = p.rows[row - p.top];
  if (!r) r.emplace(p.width, blank);
  (*r)[static_cast<size_t>(col - p.left)] = ch;
}

void Program::build(PanelImage& image) {
  // The colours: the screen's is the one in effect at the last CLEAR, else
  // the standard colour of the GETs (a format file's SET COLOR line).
  screen_ = screenAtClear_ != UNSET ? screenAtClear_
            : standardAtGet_ && *standardAtGet_ != UNSET ? *standardAtGet_
            : DEFAULT_SCREEN_ATTR;
  uint16_t fieldAttr = enhancedAtGet_ && *enhancedAtGet_ != UNSET ? *enhancedAtGet_
                       : enhanced_ != UNSET ? enhanced_ : DEFAULT_FIELD_ATTR;
  for (auto& row : cells_)
    for (Cell& c : row) c.attr = resolve(c.attr);
  for (BoxOp& b : boxOps_) b.attr = resolve(b.attr);
  for (uint16_t& c : colorOrder_) c = resolve(c);
  for (uint16_t& c : idleColors_) c = resolve(c);
  // A run of the screen colour (in the colour in effect, not a COLOR clause
  // of its own) that the program ends before the cell after it, with more of
  // that colour further on its row, stood before a cell of another colour
  // with the screen's background: that cell keeps such a
  // colour (its blank looks the same), so that the run stays where it ended.
  std::vector<uint16_t> sameBack;
  for (uint16_t c : colorOrder_)
    if (c != screen_ && (c & 0x7000) == (screen_ & 0x7000)) sameBack.push_back(c);
  for (uint16_t c : idleColors_)
    if (c != screen_ && (c & 0x7000) == (screen_ & 0x7000) &&
        std::find(sameBack.begin(), sameBack.end(), c) == sameBack.end())
      sameBack.push_back(c);
  if (!sameBack.empty())
    for (const SayOp& op : sayOps_) {
      if (op.ownColor || resolve(op.attr) != screen_ || op.len == 0) continue;
      int after = op.col + op.len;
      if (after >= SCREEN_COLS) continue;
      Cell& next = cells_[op.row][after];
      if (next.ch != ' ' || next.attr != screen_) continue;
      bool more = false;
      for (int x = after + 1; x < SCREEN_COLS && !more; ++x)
        more = cells_[op.row][x].attr == screen_ && cells_[op.row][x].ch != ' ';
      if (more) next.attr = sameBack.front();
    }

  // Boxes: the last ones that fit, those at row 0 left to the cells. A
  // blank area in the screen colour is a box only when a BOX string filled
  // it (a CLEAR TO of the screen colour leaves the screen as it was).
  std::vector<BoxOp> boxes;
  for (const BoxOp& b : boxOps_)
    if (b.top >= 1 && (b.border || b.filled || b.attr != screen_)) boxes.push_back(b);
  std::vector<Layer> layers;
  std::vector<std::vector<int>> owner;  // per cell: index of the box, -1 the screen
  // Whether the boxes and the colour layers fit a design. Two colour layers
  // can share a box as its outline and its inside.
  auto fits = [&boxes, &layers] {
    size_t planes = 2 + layers.size();
    for (const BoxOp& b : boxes) planes += b.border ? 2 : 1;
    return boxes.size() + (layers.size() + 1) / 2 <= MAX_BOXES && planes <= MAX_PLANES;
  };
  // Whether a cell is shown by the layer it lies on (the screen or its box):
  // a cell in the inside colour on the border of a filled box is its inside
  // showing where the border has no character.
  auto shown = [&](int y, int x) {
    const Cell& c = cells_[y][x];
    const int o = owner[y][x];
    if (o < 0) return c.attr == screen_;
    const BoxOp& b = boxes[static_cast<size_t>(o)];
    if (!b.edge(y, x)) return c.attr == b.insideAttr;
    return c.attr == b.attr || (b.filled && c.attr == b.insideAttr);
  };
  for (;;) {
    owner.assign(SCREEN_ROWS, std::vector<int>(SCREEN_COLS, -1));
    for (size_t i = 0; i < boxes.size(); ++i)
      for (int y = boxes[i].top; y <= boxes[i].bottom; ++y)
        for (int x = boxes[i].left; x <= boxes[i].right; ++x) owner[y][x] = static_cast<int>(i);
    // A frame drawn around what was there keeps its inside in the colour
    // most of the cells within it have.
    for (size_t i = 0; i < boxes.size(); ++i) {
      BoxOp& b = boxes[i];
      b.insideAttr = b.filled ? resolve(b.fillAttr) : b.attr;
      if (!b.border || b.filled) continue;
      std::map<uint16_t, int> count;
      for (int y = b.top + 1; y < b.bottom; ++y)
        for (int x = b.left + 1; x < b.right; ++x)
          if (owner[y][x] == static_cast<int>(i)) ++count[cells_[y][x].attr];
      int best = 0;
      for (const auto& [a, n] : count)
        if (n > best || (n == best && a == b.attr)) {
          best = n;
          b.insideAttr = a;
        }
    }
    layers.clear();
    auto layerOf = [&layers](uint16_t attr) -> Layer& {
      for (Layer& l : layers)
        if (l.attr == attr) return l;
      layers.push_back(Layer{attr});
      return layers.back();
    };
    for (int y = 1; y < SCREEN_ROWS; ++y)
      for (int x = 0; x < SCREEN_COLS; ++x) {
        if (shown(y, x)) continue;
        Layer& l = layerOf(cells_[y][x].attr);
        l.top = std::min(l.top, y);
        l.bottom = std::max(l.bottom, y);
        l.left = std::min(l.left, x);
        l.right = std::max(l.right, x);
      }
    // Colours that a display program lists with nothing visible in them.
    for (uint16_t c : idleColors_)
      if (c != screen_) layerOf(c);
    if (fits() || boxes.empty()) break;
    boxes.pop_back();
  }
  // Layers in the order their colours were first used: the first on top.
  auto rank = [this](uint16_t a) {
    auto it = std::find(colorOrder_.begin(), colorOrder_.end(), a);
    if (it != colorOrder_.end()) return static_cast<int>(it - colorOrder_.begin());
    auto idle = std::find(idleColors_.begin(), idleColors_.end(), a);
    return static_cast<int>(colorOrder_.size() + (idle - idleColors_.begin()));
  };
  std::stable_sort(layers.begin(), layers.end(), [&rank](const Layer& a, const Layer& b) { return rank(a.attr) < rank(b.attr); });
  size_t dropped = 0;
  while (!layers.empty() && !fits()) {
    layers.pop_back();
    ++dropped;
  }
  if (dropped)
    report_.skipped.push_back({0, "text in " + std::to_string(dropped) + " more colours than the boxes can hold"});
  // Layers beyond the free boxes go in pairs, from the top: the upper one
  // as the outline of a box whose inside is the lower one.
  const size_t pairs = boxes.size() + layers.size() > MAX_BOXES ? boxes.size() + layers.size() - MAX_BOXES : 0;

  image = PanelImage{};
  image.planes.push_back(basePlane(TAG_FIELDPLANE, fieldAttr, CELL_TRANSPARENT));
  auto fillLayer = [&](PanelPlane& p, const Layer& l) {
    for (int y = p.top; y < p.top + p.height; ++y) {
      if (p.fill != CELL_TRANSPARENT) p.rows[y - p.top].emplace(p.width, CELL_TRANSPARENT);
      for (int x = p.left; x < p.left + p.width; ++x) {
        if (cells_[y][x].attr == l.attr && !shown(y, x)) setCell(p, y, x, cells_[y][x].ch, CELL_TRANSPARENT);
      }
    }
  };
  for (size_t i = 0; i < layers.size(); ++i) {
    const bool paired = i / 2 < pairs && i + 1 < layers.size();
    Layer area = layers[i];
    if (paired) {
      const Layer& b = layers[i + 1];
      area.top = std::min(area.top, b.top);
      area.left = std::min(area.left, b.left);
      area.bottom = std::max(area.bottom, b.bottom);
      area.right = std::max(area.right, b.right);
    }
    if (area.empty()) area.top = area.bottom = 1, area.left = area.right = 0;
    if (paired) {
      PanelPlane outline = rectPlane(BORDER_SINGLE, area.top, area.left, area.bottom, area.right, layers[i].attr,
                                     CELL_TRANSPARENT);
      fillLayer(outline, layers[i]);
      image.planes.push_back(std::move(outline));
      ++i;
    }
    // Transparent between its cells: a colour layer paints no fill.
    PanelPlane p = rectPlane(TAG_INSIDE, area.top, area.left, area.bottom, area.right, layers[i].attr,
                             CELL_TRANSPARENT);
    fillLayer(p, layers[i]);
    image.planes.push_back(std::move(p));
  }
  for (size_t i = boxes.size(); i-- > 0;) {
    const BoxOp& b = boxes[i];
    // A frame with no cell within it and no fill leaves its inside
    // transparent, as its BOX string did.
    const bool noInside = b.border && !b.filled && (b.bottom - b.top < 2 || b.right - b.left < 2);
    PanelPlane inside = rectPlane(TAG_INSIDE, b.top, b.left, b.bottom, b.right, b.insideAttr,
                                  noInside ? CELL_TRANSPARENT : ' ');
    PanelPlane outline = rectPlane(b.chars[1] == DOUBLE_BORDER[1] ? BORDER_DOUBLE : BORDER_SINGLE, b.top,
                                   b.left, b.bottom, b.right, b.attr, CELL_TRANSPARENT);
    for (int y = b.top; y <= b.bottom; ++y)
      for (int x = b.left; x <= b.right; ++x) {
        if (owner[y][x] != static_cast<int>(i)) {
          // Under a box drawn later the border keeps the characters its
          // command drew: hidden, but they tell which border string it was.
          if (b.edge(y, x)) setCell(outline, y, x, b.frameChar(y, x), CELL_TRANSPARENT);
          continue;
        }
        if (b.edge(y, x)) {
          if (cells_[y][x].attr == b.attr) setCell(outline, y, x, cells_[y][x].ch, CELL_TRANSPARENT);
          else if (b.filled && cells_[y][x].attr == b.insideAttr && cells_[y][x].ch != ' ')
            setCell(inside, y, x, cells_[y][x].ch, ' ');
        } else if (cells_[y][x].attr == b.insideAttr && cells_[y][x].ch != ' ') {
          setCell(inside, y, x, cells_[y][x].ch, ' ');
        }
      }
    if (b.border) {
      // An outline row with nothing of the border left is still the box's.
      if (!outline.rows[0]) outline.rows[0].emplace(outline.width, CELL_TRANSPARENT);
      image.planes.push_back(std::move(outline));
    }
    image.planes.push_back(std::move(inside));
  }
  PanelPlane screen = basePlane(TAG_SCREENPLANE, screen_, ' ');
  for (int y = 0; y < SCREEN_ROWS; ++y)
    for (int x = 0; x < SCREEN_COLS; ++x)
      if (owner[y][x] < 0 && cells_[y][x].attr == screen_ && cells_[y][x].ch != ' ')
        setCell(screen, y, x, cells_[y][x].ch, ' ');
  image.planes.push_back(std::move(screen));
  report_.boxes = static_cast<int>(boxes.size());

  // The texts: placed SAYs, and those of row 0 not in the screen's colour.
  for (const SayOp& op : sayOps_) {
    bool lost = false;
    for (int x = op.col; x < op.col + op.len && !lost; ++x)
      lost = op.row == 0 && cells_[0][x].attr != screen_;
    if (lost) ++report_.row0Says;
    else ++report_.says;
  }

  // The fields in the order of their declarations: memory variables where
  // their STORE (or other declaration) stands, database fields where the
  // note about USE stands, other names after all of them.
  std::map<std::string, size_t> storesTaken;
  struct Placed {
    int key;
    size_t order;
    PanelField field;
  };
  std::vector<Placed> placed;
  for (size_t i = 0; i < fieldOps_.size(); ++i) {
    const FieldOp& op = fieldOps_[i];
    if (op.row < 1) {
      ++report_.row0Gets;
      continue;
    }
    const std::string key = upperCased(op.name);
    char type = 0;
    int length = 0, order;
    bool memvar;
    auto stores = decls_.find(key);
    auto knownIt = known_.find(key);
    if (!op.aliased && stores != decls_.end() && storesTaken[key] < stores->second.size()) {
      const Decl& d = stores->second[storesTaken[key]++];
      type = d.type;
      length = d.length;
      memvar = true;
      order = 2 * d.order + 1;
    } else if (knownIt != known_.end() && (!op.aliased || op.memvarAlias == knownIt->second.memvar) &&
               !(generated_ && knownIt->second.memvar)) {
      type = knownIt->second.type;
      length = knownIt->second.length;
      memvar = knownIt->second.memvar;
      // Database fields declared with FIELD keep the order of that list.
      order = memvar || !knownIt->second.fromUse ? 2 * knownIt->second.order + 1
                                                 : 2 * (noteAt_ >= 0 ? noteAt_ : declCount_ + 1);
    } else {
      memvar = op.aliased && op.memvarAlias;
      order = 2 * (noteAt_ >= 0 ? noteAt_ : declCount_ + 1);
    }
    if (!type || (length == 0 && type != 'C')) {
      char pt = 'C';
      int pl = 0;
      if (!op.picture.empty()) pictureType(op.picture, pt, pl);
      if (!type) type = pt;
      if (!length) length = pl ? pl : type == 'D' ? DATE_LENGTH : type == 'L' ? 1 : DEFAULT_LENGTH;
    }
    if (type == '?') type = 'M';  // a memory variable of no known type
    // A display program gives a numeric memory variable its width as a
    // template of nines: one written without a template had no width.
    if (generated_ && memvar && type == 'N' && !*PICTURETEMPLATE(op.picture.c_str())) length = 0;
    PanelField f;
    std::memcpy(f.name.data(), op.name.data(), op.name.size());
    f.type = static_cast<uint8_t>(type);
    f.length = static_cast<uint16_t>(std::clamp(length, 0, 255));
    f.isField = memvar ? 0 : 1;
    auto text = [](const std::string& s) { return Bytes(s.begin(), s.end()); };
    if (!op.picture.empty()) {
      f.texts[1] = text(op.picture);
      f.texts[1]->push_back(0);
    }
    if (!op.clauses.valid.empty()) { f.texts[0] = text(op.clauses.valid); f.texts[0]->push_back(0); }
    if (!op.clauses.when.empty()) { f.texts[2] = text(op.clauses.when); f.texts[2]->push_back(0); }
    std::string rest = ENCODECLAUSEREST(op.clauses);
    if (!rest.empty() && rest.size() <= static_cast<size_t>(MAX_CLAUSE)) {
      f.texts[3] = text(rest);
      f.texts[3]->push_back(0);
    }
    f.isGet = op.isGet ? 1 : 0;
    f.row = static_cast<uint16_t>(op.row);
    f.col = static_cast<uint16_t>(op.col);
    placed.push_back({order, i, std::move(f)});
  }
  std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) { return a.key < b.key; });
  for (Placed& p : placed) {
    if (image.fields.size() >= MAX_FIELDS) {
      report_.skipped.push_back({fieldOps_[p.order].line, "more than 128 fields"});
      continue;
    }
    (p.field.isGet ? report_.gets : report_.sayFields) += 1;
    image.fields.push_back(std::move(p.field));
  }
}

std::string plural(int n, const char* one) {
  return std::to_string(n) + " " + one + (n == 1 ? "" : "s");
}

// The .DBF in the letter cases it is usually written in: as named, all
// lower case, and with the extension in the other case.
bool fileLayerDbf(const std::string& dir, const std::string& name, std::vector<uint8_t>& bytes) {
  auto lowered = [](std::string s) {
    for (char& c : s) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return s;
  };
  const size_t dot = name.rfind('.');
  const std::string stem = name.substr(0, dot), ext = name.substr(dot);
  for (const std::string& n : {name, lowered(name), stem + lowered(ext), lowered(stem) + ext}) {
    std::string path = dir + n;
    if (path.size() >= NAME_SIZE) continue;
    if (READFILE(path.c_str(), bytes, 64 * 1024)) return true;
  }
  return false;
}

}  // namespace

std::string ImportReport::summary() const {
  std::string s = plural(says + sayFields, "SAY") + ", " + plural(gets, "GET") + ", " +
                  (boxes == 1 ? "1 box" : std::to_string(boxes) + " boxes") + " placed";
  if (!skipped.empty()) {
    s += "; " + plural(static_cast<int>(skipped.size()), "line") + " skipped";
    if (skipped.front().line > 0) s += ": see line " + std::to_string(skipped.front().line);
  }
  return s;
}

std::string ImportReport::row0Note() const {
  std::string s;
  if (row0Says) s = plural(row0Says, "SAY");
  if (row0Gets) s += (s.empty() ? "" : " and ") + plural(row0Gets, "field");
  if (s.empty()) return s;
  return s + " on row 0 " + (row0Says + row0Gets == 1 ? "is" : "are") + " not placed";
}

void READPROGRAM(const std::vector<uint8_t>& file, const std::string& dir, DbfLookup lookup,
                 PanelImage& image, ImportReport& report) {
  report = ImportReport{};
  Program program(dir, lookup, report);
  std::vector<bool> glyphOnly;
  const std::vector<uint8_t> text = DECODETEXT(file, &report.foreign, &glyphOnly);
  program.run(XBASESTATEMENTS(text, glyphOnly));
  program.build(image);
  std::stable_sort(report.skipped.begin(), report.skipped.end(),
                   [](const SkippedLine& a, const SkippedLine& b) { return a.line < b.line; });
}

void IMPORTPROGRAM(const std::vector<uint8_t>& file, const std::string& dir, ImportReport& report) {
  PanelImage image;
  READPROGRAM(file, dir, fileLayerDbf, image, report);
  // The design passes the checks of a screen file before it replaces the
  // current one, so that it saves and loads like any other.
  PanelImage checked;
  Bytes bytes = ENCODEPANEL(image);
  if (!DECODEPANEL(bytes, checked).empty() || INSTALLPANEL(checked, 1) < 0) {
    report.skipped.push_back({0, "the design could not be built"});
    return;
  }
  REDRAWFIELDS();
}

std::string DIRECTORYPART(const std::string& name) {
  size_t at = name.find_last_of("\\/:");
  return at == std::string::npos ? "" : name.substr(0, at + 1);
}

void IMPORTFULL() {
  RESTSCREEN();
  char name[NAME_SIZE];
  std::snprintf(name, sizeof name, "%s", settings.screenDir);
  if (!ASKFILE("Name of program to import in full?", name, ".PRG", NAME_PROMPT_SIZE)) return;
  int fileNo = OPEN(name, MODE_READ);
  if (fileNo < 0) {
    std::string reason = ": " + WHYNOTOPEN(name) + " ";
    MESSAGE(1, "Can't open file ", name, reason.c_str());
    return;
  }
  MESSAGE(0, "   IMPORTING ", name, " ... ");
  std::vector<uint8_t> file = READWHOLE(fileNo);
  CLOSE(fileNo);
  ImportReport report;
  IMPORTPROGRAM(file, DIRECTORYPART(name), report);
  REPAINT(0, 0, SCREEN_ROWS, SCREEN_COLS, COUNTPL());
  std::string row0 = report.row0Note();
  if (!row0.empty()) MESSAGE(1, row0.c_str());
  if (report.foreign) NOTE(FOREIGNCOUNTTEXT(report.foreign).c_str());
  NOTE(report.summary().c_str());
}

}  // namespace pano
