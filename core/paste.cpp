// Pastes into the design and into line editors. A paste changes the design
// only through PUTCELL, so that its block is one step of the undo history,
// which the editing loop opens for it as for a menu command.
#include "core/paste.h"

#include "core/display.h"
#include "core/planes.h"
#include "platform/textchars.h"

namespace pano {

std::string pasteText;

void resetPaste() { pasteText.clear(); }

namespace {

constexpr int TAB_STOP = 8;
constexpr int FIRST_ROW = 2;

// The code point at i and its length; a byte that is not UTF-8 stands for
// its 8-bit character, or for nothing (-1).
long pastedChar(const std::string& bytes, size_t i, int& length) {
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  const long cp = UTF8AT(b, bytes.size(), i, length);
  if (cp >= 0) return cp;
  length = 1;
  return b[i] >= FIRST_8BIT_TEXT ? b[i] : -1;
}

void addChar(PasteLines& p, char32_t cp) {
  std::vector<KeyCode>& line = p.lines.back();
  if (cp == '\t') {
    do line.push_back(' ');
    while (line.size() % TAB_STOP);
    return;
  }
  if (cp < 0x20 || cp == 0x7F) return;
  unsigned char out[TEXT_BYTES_MAX];
  const int n = CP437TEXT(cp, out);
  for (int k = 0; k < n; ++k) line.push_back(TEXTKEY(out[k]));
  if (n == 0) {
    line.push_back('?');
    ++p.foreign;
  }
}

// One cell of the block: the reserved values stay out of the layers.
void placeCell(int row, int col, int ch) {
  if (ch == CELL_TRANSPARENT || ch == CELL_TINT) ch = ' ';
  SETPOS(row, col);
  PUTGLYPH(ch);
}

}  // namespace

PasteLines PASTELINES(const std::string& bytes) {
  PasteLines p;
  p.lines.emplace_back();
  for (size_t i = 0; i < bytes.size();) {
    int length = 1;
    const long cp = pastedChar(bytes, i, length);
    i += static_cast<size_t>(length);
    if (cp == '\r' || cp == '\n') {
      if (cp == '\r' && i < bytes.size() && bytes[i] == '\n') ++i;
      p.lines.emplace_back();
    } else if (cp >= 0) {
      addChar(p, static_cast<char32_t>(cp));
    }
  }
  p.endsWithLineEnd = p.lines.size() > 1 && p.lines.back().empty();
  if (p.endsWithLineEnd) p.lines.pop_back();
  return p;
}

void PASTEBLOCK() {
  const PasteLines p = PASTELINES(pasteText);
  const int top = curRow, left = curCol;
  int row = top, endCol = left;
  for (const std::vector<KeyCode>& line : p.lines) {
    if (row > SCREEN_ROWS) {
      BEEP();
      break;
    }
    endCol = left;
    for (KeyCode k : line) {
      if (endCol > SCREEN_COLS) break;
      placeCell(row, endCol++, KEYCHAR(k));
    }
    ++row;
  }
  const int last = row - 1;
  if (p.endsWithLineEnd && row <= SCREEN_ROWS)
    SETPOS(row, left);
  else
    SETPOS(last >= FIRST_ROW ? last : top, endCol > SCREEN_COLS ? SCREEN_COLS : endCol);
  if (p.foreign) INFONOTE(FOREIGNCOUNTTEXT(p.foreign).c_str());
}

std::vector<KeyCode> PASTEFIRSTLINE() {
  PasteLines p = PASTELINES(pasteText);
  return p.lines.empty() ? std::vector<KeyCode>{} : p.lines.front();
}

}  // namespace pano
