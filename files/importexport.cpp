// Import of screen text (ASCII files, dBASE @ SAY lines) into a new design,
// and export of the painted rows as they are displayed. The readers place
// characters only inside the 25x80 screen and never store the plane stack's
// reserved cell values.
#include "files/importexport.h"

#include <cstdio>
#include <string>

#include "core/display.h"
#include "core/planes.h"
#include "core/screensave.h"
#include "design/fields.h"
#include "files/filelayer.h"
#include "files/mainmenu.h"
#include "files/openfailure.h"
#include "files/outputname.h"
#include "files/textdecode.h"
#include "files/wholefile.h"
#include "platform/backend.h"
#include "platform/textchars.h"
#include "ui/settings.h"

namespace pano {

namespace {

constexpr int NAME_SIZE = 124;
constexpr int CR = 0x0D, LF = 0x0A, TAB = 0x09;
constexpr int TAB_BLANKS = 8;
constexpr int FIRST_ROW = 2;  // display rows 2..25 are the painted area

// Ctrl-Z, DEL, the end of the file, and their values with bit 7 (0x9A, 0xFF);
// a character decoded from UTF-8 (GLYPH_ONLY) is never one.
bool isEnd(int b) { return b < GLYPH_ONLY && ((b & 0x7F) == 0x1A || (b & 0x7F) == 0x7F); }

// Places one byte at a display position; positions off the screen drop it
// and the reserved values 0 and 0xFF become blanks.
class Placer {
 public:
  void put(int row, int col, int b) {
    b &= 0xFF;  // a GLYPH_ONLY character is its glyph
    if (row < 1 || row > SCREEN_ROWS || col < 1 || col > SCREEN_COLS) return;
    if (b == CELL_TRANSPARENT || b == CELL_TINT) {
      b = ' ';
      ++replaced;
    }
    SETPOS(row, col);
    PUTCELL(b);
  }
  int replaced = 0;
};

// After a CR: an LF belongs to it, anything else is the next line's.
void endOfLine(ByteSource& in) {
  if (in.get() != LF) in.unget();
}

// Whether b ends a line: CR (with the LF after it), or a LF on its own as
// files written on Linux end their lines.
bool lineEnd(ByteSource& in, int b) {
  if (b == CR) endOfLine(in);
  return b == CR || b == LF;
}

// Skips to the end of the line; false when an end value came first.
bool skipLine(ByteSource& in) {
  for (;;) {
    int b = in.get();
    if (isEnd(b)) return false;
    if (lineEnd(in, b)) return true;
  }
}

// ---- ASCII ----

// One row of an ASCII file; false when the import ends.
bool asciiRow(ByteSource& in, Placer& out, int y, int& owed) {
  for (int x = 1; x <= SCREEN_COLS; ++x) {
    int b = owed ? ' ' : in.get();
    if (isEnd(b)) return false;
    if (lineEnd(in, b)) return true;
    if (b == TAB) {
      owed = TAB_BLANKS;
      b = ' ';
    }
    out.put(y, x, b);
    if (owed) --owed;
  }
  return skipLine(in);
}

// ---- dBASE ----

bool isBlank(int b) { return b == ' ' || b == TAB; }

// Skips blanks and tabs (and commas when asked) and pushes back the next byte.
void skipSpace(ByteSource& in, bool commas) {
  int b;
  do b = in.get();
  while (isBlank(b) || (commas && b == ','));
  in.unget();
}

// Up to two bytes of a number; a blank or tab (and a comma when asked) ends
// it early and is consumed. A line end or an end value is left for the
// caller. ok is false when the text is not empty and starts with no digit.
int numberText(ByteSource& in, bool commaStops, bool& ok) {
  std::string text;
  while (text.size() < 2) {
    int b = in.get();
    if (isBlank(b) || (commaStops && b == ',')) break;
    if (b == CR || b == LF || isEnd(b)) {
      in.unget();
      break;
    }
    text.push_back(static_cast<char>(b));
  }
  ok = text.empty() || (text[0] >= '0' && text[0] <= '9');
  return ATOI(text.c_str()) + 1;
}

bool sayFollows(ByteSource& in) {
  const char* say = "SAY";
  for (int i = 0; i < 3; ++i) {
    int b = in.get();
    if (b == CR || b == LF || isEnd(b)) {
      in.unget();
      return false;
    }
    if (UPCASE(b) != say[i]) return false;
  }
  return true;
}

enum class Step { NextLine, SkipLine, End };

bool isDelimiter(int b) { return b == '"' || b == '\'' || b == '['; }

Step quotedText(ByteSource& in, Placer& out, int row, int& col, int open);

// CHR(n), n from 0 to 255, in any letter case, blanks allowed inside the
// parentheses: the piece the code generator writes for a byte that would
// break its line or end its file. A byte that does not fit the form is
// pushed back, so the caller reads on from there.
bool chrPiece(ByteSource& in, int& value) {
  for (const char* p = "CHR("; *p; ++p)
    if (UPCASE(in.get()) != *p) {
      in.unget();
      return false;
    }
  skipSpace(in, false);
  int digits = 0, b;
  value = 0;
  while (digits < 3 && (b = in.get()) >= '0' && b <= '9') {
    value = value * 10 + (b - '0');
    ++digits;
  }
  if (digits < 3) in.unget();
  skipSpace(in, false);
  if (digits == 0 || value > 255 || in.get() != ')') {
    in.unget();
    return false;
  }
  return true;
}

// Quoted texts and CHR(n) pieces joined by "+" to the text before them,
// placed one after another; anything else ends the expression.
Step joinedPieces(ByteSource& in, Placer& out, int row, int col) {
  for (;;) {
    skipSpace(in, false);
    if (in.get() != '+') {
      in.unget();
      return Step::SkipLine;
    }
    skipSpace(in, false);
    int value;
    if (chrPiece(in, value)) {
      out.put(row, col++, value);
      continue;
    }
    int b = in.get();
    if (!isDelimiter(b)) {
      in.unget();
      return Step::SkipLine;
    }
    Step s = quotedText(in, out, row, col, b);
    if (s != Step::SkipLine) return s;
  }
}

// One quoted text after its opening delimiter: up to its closing delimiter
// (SkipLine: the rest of the line follows), or to the end of its line when
// it has none.
Step quotedText(ByteSource& in, Placer& out, int row, int& col, int open) {
  const int close = open == '[' ? ']' : open;
  int b;
  while ((b = in.get()) != close) {
    if (b < 0) return Step::End;
    if (b == CR) {
      endOfLine(in);
      return Step::NextLine;
    }
    if (b == LF) return Step::NextLine;
    out.put(row, col++, b);
  }
  return Step::SkipLine;
}

// The string after SAY: up to its closing delimiter, or to the end of its
// line when it has none; then the pieces joined to it.
Step sayString(ByteSource& in, Placer& out, int row, int col) {
  skipSpace(in, false);
  int value;
  if (chrPiece(in, value)) {
    out.put(row, col++, value);
    return joinedPieces(in, out, row, col);
  }
  int b;
  do {
    b = in.get();
    if (isEnd(b)) return Step::End;
    if (lineEnd(in, b)) return Step::NextLine;
  } while (!isDelimiter(b));
  Step s = quotedText(in, out, row, col, b);
  return s == Step::SkipLine ? joinedPieces(in, out, row, col) : s;
}

// One line from its start: false when the import ends.
Step dbaseLine(ByteSource& in, Placer& out) {
  int b;
  while ((b = in.get()) != '@') {
    if (isEnd(b)) return Step::End;
    if (lineEnd(in, b)) return Step::NextLine;
  }
  bool ok;
  skipSpace(in, false);
  int row = numberText(in, true, ok);
  if (!ok) return Step::SkipLine;
  skipSpace(in, true);
  int col = numberText(in, false, ok);
  if (!ok) return Step::SkipLine;
  skipSpace(in, false);
  if (!sayFollows(in)) return Step::SkipLine;
  return sayString(in, out, row, col);
}

// ---- the commands ----

void noteReplaced(int replaced) {
  if (replaced) NOTE("Bytes 0 and 255 cannot be shown: imported as blanks");
}

using Reader = int (*)(ByteSource&);

void importFile(const char* prompt, const char* ext, const char* progress, Reader read) {
  RESTSCREEN();
  char name[NAME_SIZE];
  std::snprintf(name, sizeof name, "%s", settings.screenDir);
  if (!ASKFILE(prompt, name, ext, NAME_PROMPT_SIZE)) return;
  int fileNo = OPEN(name, MODE_READ);
  if (fileNo < 0) {
    std::string reason = ": " + WHYNOTOPEN(name) + " ";
    MESSAGE(1, "Can't open file ", name, reason.c_str());
    return;
  }
  CLEARFIELDS();
  RESETPL();
  REPAINT(1, 0, 24, 80, COUNTPL());
  MESSAGE(0, "   IMPORTING ", name, progress);
  std::vector<uint8_t> file = READWHOLE(fileNo);
  int foreign = 0;
  int replaced = IMPORTTEXT(file, read, &foreign);
  CLOSE(fileNo);
  REPAINT(1, 0, 24, 80, COUNTPL());
  noteReplaced(replaced);
  if (foreign) NOTE(FOREIGNCOUNTTEXT(foreign).c_str());
}

}  // namespace

int READASCII(ByteSource& in) {
  Placer out;
  int owed = 0;
  for (int y = FIRST_ROW; y <= SCREEN_ROWS; ++y)
    if (!asciiRow(in, out, y, owed)) break;
  return out.replaced;
}

int READDBASE(ByteSource& in) {
  Placer out;
  for (;;) {
    Step s = dbaseLine(in, out);
    if (s == Step::End || (s == Step::SkipLine && !skipLine(in))) break;
  }
  return out.replaced;
}

std::vector<uint8_t> EXPORTBYTES() {
  std::vector<uint8_t> out;
  for (int r = FIRST_ROW - 1; r < SCREEN_ROWS; ++r) {
    for (int c = 0; c < SCREEN_COLS; ++c)
      out.push_back(static_cast<uint8_t>(videoMem[r * SCREEN_COLS + c] & 0xFF));
    out.push_back(CR);
    out.push_back(LF);
  }
  out.push_back(0x1A);
  return out;
}

void IMPORTASCII() { importFile("Name of ASCII import file?", nullptr, "...", READASCII); }

void IMPORTDBASE() { importFile("Name of dBASE import file?", ".PRG", " ... ", READDBASE); }

void EXPORTASCII() {
  char name[NAME_SIZE];
  std::snprintf(name, sizeof name, "%s", settings.screenDir);
  if (!ASKFILE("What file to save in? ", name, nullptr, NAME_PROMPT_SIZE)) return;
  if (REFUSESCREENFILE(name)) return;
  int f = OPENASKED(name);
  if (f < 0) return;
  MESSAGE(0, "   SAVING ", name, " ... ");
  // The file holds the design as painted, whatever a dialog left on the screen.
  REPAINT(1, 0, 24, 80, COUNTPL());
  std::vector<uint8_t> bytes = EXPORTBYTES();
  BPUTN(f, bytes.data(), static_cast<int>(bytes.size()));
  BPUT(f, -1);
}

}  // namespace pano
