// The GET clauses of a field record: their text form in the three spare
// text items and the checks an expression must pass to be stored.
#include "design/getclauses.h"

#include <cstring>

#include "core/pool.h"

namespace pano {

namespace {

// Copies the text out of the pool, so the result stays good when a later GETSP moves the block. A
// null or dead Handle reads as an empty text.
std::string textOf(Handle h) {
  if (!h || !SPLIVE(h)) return {};
  return reinterpret_cast<const char*>(SPADDR(h));
}

// The extra byte holds the terminator that textOf relies on to find the end. The address is taken
// only after GETSP, which may itself move blocks.
Handle newText(const std::string& s) {
  if (s.empty()) return NULL_HANDLE;
  Handle h = GETSP(static_cast<uint32_t>(s.size() + 1));
  std::memcpy(SPADDR(h), s.c_str(), s.size() + 1);
  return h;
}

// The Handle is cleared through the reference, so the record copy can't go on naming a freed
// block.
void freeText(Handle& h) {
  if (h && SPLIVE(h)) FREESP(h);
  h = NULL_HANDLE;
}

// The value after "KEYWORD " when line starts with it.
bool takeKeyword(const std::string& line, const char* keyword, std::string& value) {
  const size_t n = std::strlen(keyword);
  // The blank must follow directly: "COLORS x" and a bare "COLOR" both fail, and DECODECLAUSEREST
  // then keeps them in otherLines.
  if (line.compare(0, n, keyword) != 0 || line.size() <= n || line[n] != ' ') return false;
  value = line.substr(n + 1);
  return true;
}

}  // namespace

bool GetClauses::empty() const {
  return valid.empty() && when.empty() && !hasRange() && message.empty() && color.empty() &&
         otherLines.empty();
}

std::string ENCODECLAUSEREST(const GetClauses& c) {
  std::vector<std::string> lines;
  // With one bound set the comma is still written: a low of 5 alone gives "RANGE 5,", which
  // SPLITRANGE reads back as "5" and an empty high.
  if (c.hasRange()) lines.push_back("RANGE " + c.rangeLow + "," + c.rangeHigh);
  if (!c.message.empty()) lines.push_back("MESSAGE " + c.message);
  if (!c.color.empty()) lines.push_back("COLOR " + c.color);
  for (const std::string& l : c.otherLines) lines.push_back(l);
  std::string out;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i) out += '\n';
    out += lines[i];
  }
  return out;
}

void DECODECLAUSEREST(const std::string& text, GetClauses& c) {
  size_t start = 0;
  while (start <= text.size() && !text.empty()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    std::string value;
    // The split in the condition does the work, hence the empty body. A RANGE without a usable
    // comma falls through to otherLines and is kept whole.
    if (takeKeyword(line, "RANGE", value) && SPLITRANGE(value, c.rangeLow, c.rangeHigh)) {
    } else if (takeKeyword(line, "MESSAGE", value)) {
      c.message = value;
    } else if (takeKeyword(line, "COLOR", value)) {
      c.color = value;
    } else if (!line.empty()) {
      c.otherLines.push_back(line);
    }
    start = end + 1;
  }
}

GetClauses READCLAUSES(const FieldDef& f) {
  GetClauses c;
  c.valid = textOf(f.extraText1);
  c.when = textOf(f.extraText2);
  DECODECLAUSEREST(textOf(f.extraText3), c);
  return c;
}

void WRITECLAUSES(FieldDef& f, const GetClauses& c) {
  // Freeing first is possible because c owns its strings. Until the caller's PUTFIELDDEF, the pool
  // record still names the freed items.
  freeText(f.extraText1);
  freeText(f.extraText2);
  freeText(f.extraText3);
  f.extraText1 = newText(c.valid);
  f.extraText2 = newText(c.when);
  f.extraText3 = newText(ENCODECLAUSEREST(c));
}

const char* CLAUSEFAULT(const std::string& expr) {
  std::string closers;
  char quote = 0;
  for (char ch : expr) {
    // Tested before the quote state, so a line end is refused inside a quoted string too; it would
    // split the line in extraText3.
    if (ch == '\r' || ch == '\n') return "a clause holds no line end";
    if (ch == 0x1A) return "a clause holds no Ctrl-Z";
    if (quote) {
      if (ch == quote) quote = 0;
      continue;
    }
    switch (ch) {
      case '"': case '\'': quote = ch; break;
      case '(': closers.push_back(')'); break;
      case '[': closers.push_back(']'); break;
      case '{': closers.push_back('}'); break;
      case ')': case ']': case '}':
        // The innermost open bracket must close first: in "(a[1)]" the ")" meets an expected "]"
        // and is refused.
        if (closers.empty() || closers.back() != ch) return "brackets do not balance";
        closers.pop_back();
        break;
      default: break;
    }
  }
  if (quote) return "quotes do not balance";
  if (!closers.empty()) return "brackets do not balance";
  return nullptr;
}

bool SPLITRANGE(const std::string& text, std::string& low, std::string& high) {
  int depth = 0;
  char quote = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    if (quote) {
      if (ch == quote) quote = 0;
    } else if (ch == '"' || ch == '\'') {
      quote = ch;
    } else if (ch == '(' || ch == '[' || ch == '{') {
      ++depth;
    } else if (ch == ')' || ch == ']' || ch == '}') {
      --depth;
    } else if (ch == ',' && depth == 0) {
      // For "MAX(1,2),10" the first comma is at depth 1 and passed over, giving "MAX(1,2)" and
      // "10". Further commas stay in high.
      low = text.substr(0, i);
      high = text.substr(i + 1);
      return true;
    }
  }
  // Here low and high are still as the caller passed them.
  return false;
}

}  // namespace pano
