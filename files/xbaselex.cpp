// Statements and tokens of xBase source. Each physical line is cut into
// tokens once, left to right; a line whose last token is ";" goes on in the
// next line. Comments: "*" or NOTE at the start of a statement, "&&" and
// "//" to the end of the line, "/* ... */" over any number of lines.
#include "files/xbaselex.h"

#include <cstring>

namespace pano {

namespace {

constexpr uint8_t CTRL_Z = 0x1A;

bool isLetter(uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool isDigit(uint8_t c) { return c >= '0' && c <= '9'; }
uint8_t upper(uint8_t c) { return c >= 'a' && c <= 'z' ? static_cast<uint8_t>(c - 32) : c; }

const char* const PAIRS[] = {":=", "->", "==", "!=", "<>", "<=", ">=", "+=", "-=",
                             "*=", "/=", "++", "--", "**", "^=", "%="};

// Command words after which a bracket opens a string, not an index.
const char* const BEFORE_TEXT[] = {"SAY", "PICTURE", "PICT", "BOX", "PROMPT", "MESSAGE", "COLOR",
                                   "TO", "VALID", "WHEN", "RANGE", "RETURN", "STORE", "CASE",
                                   "IF", "WHILE", "ELSEIF"};

// A bracket opens a string unless it follows something it could index.
bool bracketIsString(const Statement& s) {
  if (s.tokens.empty()) return true;
  const Token& t = s.tokens.back();
  // The name is already upper-cased and is compared whole, which is why PICT stands beside
  // PICTURE. SAY [x] gives a string, A[1] an index.
  if (t.kind == TokenKind::Name) {
    for (const char* w : BEFORE_TEXT)
      if (t.text == w) return true;
    return false;
  }
  if (t.kind == TokenKind::Number || t.kind == TokenKind::String) return false;
  return !(t.kind == TokenKind::Operator && (t.text == ")" || t.text == "]"));
}

// Keeps what outlives a physical line: the statement being built, whether it is still open, and
// whether a block comment is. Call line() for each line in order, then finish() once.
class LineCutter {
 public:
  explicit LineCutter(std::vector<Statement>& out) : out_(out) {}

  // One physical line (without its end).
  void line(const uint8_t* p, size_t n, int number) {
    // A statement is still open here only when the line before ended in ";".
    if (!open_) {
      cur_ = Statement{};
      cur_.line = number;
      open_ = true;
    } else if (!cur_.text.empty()) {
      cur_.text += ' ';
    }
    // Cutting starts at the new part, so earlier lines are not scanned again, while token places
    // still count from the start of the whole statement.
    const size_t base = cur_.text.size();
    cur_.text.append(reinterpret_cast<const char*>(p), n);
    // Taken after the append, which may move the buffer; the text must not change while s is in
    // use.
    const uint8_t* s = reinterpret_cast<const uint8_t*>(cur_.text.data());
    size_t i = base, end = cur_.text.size();
    while (i < end) {
      uint8_t c = s[i];
      if (inBlock_) {
        const char* close = static_cast<const char*>(memmem(s + i, end - i, "*/", 2));
        // The rest of the line is comment and inBlock_ stays set, so the next line starts inside
        // it.
        if (!close) { i = end; break; }
        i = static_cast<size_t>(reinterpret_cast<const uint8_t*>(close) - s) + 2;
        inBlock_ = false;
        continue;
      }
      if (c == ' ' || c == '\t' || c == '\f' || c == '\v') { ++i; continue; }
      if (c == '/' && i + 1 < end && s[i + 1] == '*') { inBlock_ = true; i += 2; continue; }
      // Must come before the macro branch, which would take "&&" as two macros. Inside a string
      // neither mark is seen, because a string is consumed whole.
      if ((c == '/' && i + 1 < end && s[i + 1] == '/') || (c == '&' && i + 1 < end && s[i + 1] == '&'))
        break;
      if (c == '*' && cur_.tokens.empty()) {
        cur_.comment = true;
        break;
      }
      // The end defaults to one character further, so every pass advances whatever the byte is.
      Token t{TokenKind::Operator, "", i, i + 1};
      if (isLetter(c)) {
        size_t j = i;
        while (j < end && (isLetter(s[j]) || isDigit(s[j]))) t.text.push_back(static_cast<char>(upper(s[j++])));
        t.kind = TokenKind::Name;
        t.to = j;
        if (cur_.tokens.empty() && t.text == "NOTE") {
          cur_.comment = true;
          break;
        }
      } else if (isDigit(c) || (c == '.' && i + 1 < end && isDigit(s[i + 1]))) {
        size_t j = i;
        while (j < end && isDigit(s[j])) ++j;
        // The point belongs to the number only when a digit follows: "12.5" is one token, "1.AND."
        // is 1 and ".AND.".
        if (j < end && s[j] == '.' && j + 1 < end && isDigit(s[j + 1]))
          for (++j; j < end && isDigit(s[j]);) ++j;
        t.kind = TokenKind::Number;
        t.text.assign(reinterpret_cast<const char*>(s + i), j - i);
        t.to = j;
      } else if (c == '"' || c == '\'' || (c == '[' && bracketIsString(cur_))) {
        const uint8_t close = c == '[' ? ']' : c;
        size_t j = i + 1;
        while (j < end && s[j] != close) ++j;
        t.kind = TokenKind::String;
        t.text.assign(reinterpret_cast<const char*>(s + i + 1), j - i - 1);
        // Without its delimiter the string runs to the end of this physical line and never into
        // the next.
        t.closed = j < end;
        t.to = t.closed ? j + 1 : end;
      } else if (c == '.' && i + 2 < end && isLetter(s[i + 1])) {
        size_t j = i + 1;
        while (j < end && isLetter(s[j])) ++j;
        if (j < end && s[j] == '.') {
          t.text.push_back('.');
          for (size_t k = i + 1; k < j; ++k) t.text.push_back(static_cast<char>(upper(s[k])));
          t.text.push_back('.');
          t.to = j + 1;
        } else {
          // Only the point is taken; the letters after it become a name on the next pass.
          t.text = ".";
        }
      } else if (c == '&') {
        t.kind = TokenKind::Macro;
        t.text = "&";
      } else {
        t.text.push_back(static_cast<char>(c));
        for (const char* pair : PAIRS)
          if (i + 1 < end && c == static_cast<uint8_t>(pair[0]) && s[i + 1] == static_cast<uint8_t>(pair[1])) {
            t.text = pair;
            t.to = i + 2;
            break;
          }
      }
      i = t.to;
      cur_.tokens.push_back(std::move(t));
    }
    // A ";" last on the line continues the statement on the next one.
    if (!cur_.comment && !cur_.tokens.empty() && cur_.tokens.back().kind == TokenKind::Operator &&
        cur_.tokens.back().text == ";") {
      // The ";" leaves the tokens but stays in the text. Comments give no tokens, so a ";"
      // followed by one still continues the line.
      cur_.tokens.pop_back();
      return;
    }
    finish();
  }

  void finish() {
    // Blank lines and lines of block comment only are dropped here. The moved-from cur_ is
    // replaced when line() next opens a statement.
    if (open_ && (cur_.comment || !cur_.tokens.empty())) out_.push_back(std::move(cur_));
    open_ = false;
  }

 private:
  std::vector<Statement>& out_;
  Statement cur_;
  bool open_ = false;
  bool inBlock_ = false;
};

}  // namespace

std::vector<Statement> XBASESTATEMENTS(const std::vector<uint8_t>& text, const std::vector<bool>& glyphOnly) {
  std::vector<Statement> out;
  LineCutter cutter(out);
  auto character = [&glyphOnly](size_t i) { return i < glyphOnly.size() && glyphOnly[i]; };
  size_t n = text.size();
  for (size_t i = 0; i < n; ++i)
    if (text[i] == CTRL_Z && !character(i)) n = i;
  int number = 1;
  size_t start = 0;
  for (size_t i = 0; i <= n; ++i) {
    if (i < n && ((text[i] != '\r' && text[i] != '\n') || character(i))) continue;
    cutter.line(text.data() + start, i - start, number++);
    if (i + 1 < n && text[i] == '\r' && text[i + 1] == '\n' && !character(i + 1)) ++i;
    start = i + 1;
  }
  // Hands over a statement whose last line ended in ";" with nothing after it.
  cutter.finish();
  return out;
}

// Taken from the text, not the tokens, so delimiters, spacing and comments in between are kept. An
// empty or out-of-range span gives "".
std::string TOKENSOURCE(const Statement& s, size_t first, size_t last) {
  if (first > last || last >= s.tokens.size()) return "";
  size_t from = s.tokens[first].from, to = s.tokens[last].to;
  return s.text.substr(from, to - from);
}

bool ISKEYWORD(const Token& t, const char* keyword) {
  if (t.kind != TokenKind::Name) return false;
  size_t n = t.text.size(), full = std::strlen(keyword);
  // For PICTURE, PICT passes, PIC is too short and PICTURES too long; a short keyword such as SAY
  // must match in full. The keyword must be given in upper case.
  if (n > full || (n < 4 && n != full)) return false;
  return std::strncmp(t.text.c_str(), keyword, n) == 0;
}

}  // namespace pano
