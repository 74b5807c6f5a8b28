// Code generator: .FMT, .PRG and .MRD source from the design. Each section
// appends its lines to a string; GENERATE writes the whole text through the
// buffered writer. Nothing here changes the design.
#include "files/codegen.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <strings.h>
#include <vector>

#include "core/display.h"
#include "core/planes.h"
#include "core/screensave.h"
#include "design/fields.h"
#include "files/clausecode.h"
#include "files/filelayer.h"
#include "files/newfile.h"
#include "files/genform.h"
#include "files/hbcodegen.h"
#include "files/mainmenu.h"
#include "files/outputname.h"
#include "files/sif.h"
#include "ui/menus.h"
#include "ui/settings.h"

namespace pano {

namespace {

constexpr const char* colorLetters[8] = {" ", "B", "G", "BG", "R", "BR", "GR", "W"};
constexpr int CUT_EXTENSION = 4;  // ".MRD": the image name is what precedes it
constexpr const char* EXTENSIONS[3] = {".FMT", ".PRG", ".MRD"};

char colorText[25];

void appendNumber(std::string& out, unsigned n) {
  char buf[8];
  out.append(buf, static_cast<size_t>(UTOA(buf, n)));
}

void appendPosition(std::string& out, int row, int col) {
  out += "\r\n@ ";
  appendNumber(out, static_cast<unsigned>(row));
  out += ',';
  appendNumber(out, static_cast<unsigned>(col));
}

uint8_t charOf(uint16_t cell) { return static_cast<uint8_t>(cell & 0xFF); }

void appendQuoted(std::string& out, std::string_view text);

void appendSayLine(std::string& out, int row, int col, std::string_view text) {
  appendPosition(out, row, col);
  out += " SAY ";
  appendQuoted(out, text);
  out += ' ';
}

// ---- names ----

// The name without the extension of its last component, when it has one.
std::string withoutExtension(const char* name) {
  std::string s(name);
  size_t dot = s.rfind('.');
  size_t sep = s.find_last_of("\\:/");
  if (dot != std::string::npos && (sep == std::string::npos || dot > sep)) s.resize(dot);
  return s;
}

void offerName(int kind) {
  std::string offer = settings.screenDir;
  // The prompt edits NAME_PROMPT_SIZE - 1 characters: a name that has no
  // room for the extension is not offered cut (it may be the screen file's).
  if (nameKnown) {
    std::string stem = withoutExtension(screenName);
    if (EXTENSIONFITS(stem.c_str(), EXTENSIONS[kind], NAME_PROMPT_SIZE - 1))
      offer = stem + EXTENSIONS[kind];
  }
  std::snprintf(outName, NAME_BUFFER_SIZE, "%s", offer.c_str());
}

// The output file of a kind; .MRD code also names the image file by cutting
// its last four characters, so a name with nothing left after them is
// refused before any file is touched, and so is a name that is its own image
// name (X.SIF): the image would replace the code just written.
int openOutput(int kind) {
  std::string prompt = std::string("What name for generated ") + EXTENSIONS[kind] + " file?";
  if (!ASKFILE(prompt.c_str(), outName, EXTENSIONS[kind], NAME_PROMPT_SIZE)) return -1;
  if (REFUSESCREENFILE(outName)) return -1;
  if (kind != KIND_MRD) return OPENASKED(outName);
  std::string image = SIFNAME(outName);
  if (image.empty()) {
    MESSAGE(1, "Name too short to cut its extension, please re-specify. ");
    return -1;
  }
  if (strcasecmp(image.c_str(), outName) == 0) {
    MESSAGE(1, "The image needs the name ", outName, ", please re-specify. ");
    return -1;
  }
  if (REFUSESCREENFILE(image.c_str())) return -1;
  return OPENASKED(outName);
}

void writeText(int fileNo, const std::string& text) {
  BPUTN(fileNo, text.data(), static_cast<int>(text.size()));
}

}  // namespace

namespace {

// Bytes that end a line (LF, CR) or the whole file (Ctrl-Z) for the editors
// and compilers that read the code: they go into an expression as CHR(n).
bool breaksText(unsigned char c) { return c == 0x0A || c == 0x0D || c == 0x1A; }

// The first byte at or after i that breaks a text, or the text's size. The
// bytes are looked at eight at a time where none of them lies below 0x1B:
// then (w - 0x1B in every byte) & ~w has no top bit set in any byte.
size_t nextBreak(std::string_view text, size_t i) {
  constexpr uint64_t LOW = 0x1B1B1B1B1B1B1B1Bull, TOP = 0x8080808080808080ull;
  while (i < text.size()) {
    if (i + 8 <= text.size()) {
      uint64_t w;
      std::memcpy(&w, text.data() + i, sizeof w);
      if (((w - LOW) & ~w & TOP) == 0) {
        i += 8;
        continue;
      }
    }
    for (const size_t end = std::min(i + 8, text.size()); i < end; ++i)
      if (breaksText(static_cast<unsigned char>(text[i]))) return i;
  }
  return text.size();
}

// Which delimiters' closing characters a text holds. The delimiters are
// double quotes, single quotes and brackets, each usable when the text does
// not hold its closing character; the first usable one is taken.
struct Closers {
  bool dquote = false, squote = false, bracket = false;
  void add(char c) {
    dquote |= c == '"';
    squote |= c == '\'';
    bracket |= c == ']';
  }
  bool all() const { return dquote && squote && bracket; }
  const char* delimiter() const { return !dquote ? "\"\"" : !squote ? "''" : "[]"; }
  // Those of a whole text, each found with one search of the bytes.
  static Closers of(std::string_view text) {
    constexpr auto none = std::string_view::npos;
    return {text.find('"') != none, text.find('\'') != none, text.find(']') != none};
  }
};

void appendEnclosed(std::string& out, std::string_view text, const Closers& closers) {
  const char* d = closers.delimiter();
  out += d[0];
  out += text;
  out += d[1];
}

// A text without such bytes as one literal, or as a concatenation when every
// delimiter occurs in it: then the longest pieces that one of them can
// enclose, joined into one expression.
void appendQuotedRun(std::string& out, std::string_view text) {
  const Closers whole = Closers::of(text);
  if (!whole.all()) {
    appendEnclosed(out, text, whole);
    return;
  }
  Closers piece;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    Closers grown = piece;
    grown.add(text[i]);
    if (grown.all()) {
      if (start > 0) out += '+';
      appendEnclosed(out, text.substr(start, i - start), piece);
      start = i;
      piece = Closers{};
    }
    piece.add(text[i]);
  }
  out += '+';
  appendEnclosed(out, text.substr(start), piece);
}

// QUOTESTR appended to out: the runs between the breaking bytes and a CHR(n)
// for each of those bytes, joined with "+".
void appendQuoted(std::string& out, std::string_view text) {
  bool joined = false;
  auto join = [&out, &joined] {
    if (joined) out += '+';
    joined = true;
  };
  size_t start = 0;
  for (size_t i = nextBreak(text, 0); i < text.size(); i = nextBreak(text, i + 1)) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (i > start) {
      join();
      appendQuotedRun(out, text.substr(start, i - start));
    }
    join();
    out += "CHR(";
    appendNumber(out, c);
    out += ')';
    start = i + 1;
  }
  if (start < text.size() || !joined) {
    join();
    appendQuotedRun(out, text.substr(start));
  }
}

}  // namespace

std::string QUOTESTR(const std::string& text) {
  std::string out;
  appendQuoted(out, text);
  return out;
}

const char* COLORSTR(uint16_t attr) {
  colorText[0] = 0;
  if (attr & 0x8000) std::strcat(colorText, "*");
  if (attr & 0x0800) std::strcat(colorText, "+");
  std::strcat(colorText, colorLetters[(attr >> 8) & 7]);
  std::strcat(colorText, "/");
  std::strcat(colorText, colorLetters[(attr >> 12) & 7]);
  return colorText;
}

void COMPOSE(uint16_t* image) {
  std::fill(image, image + SCREEN_CELLS, 0);
  for (int i = COUNTPL() - 1; i >= 1; --i) PAINTPL(smx[i], 0, 0, SCREEN_ROWS, SCREEN_COLS, image);
}

void GENDISPLAY(std::string& out) {
  out += "\r\n*** MAIN DISPLAY ***\r\nPROC MAIN\r\n\r\nSET TALK OFF";
  out += std::string("\r\nSET COLOR TO ") + COLORSTR(screenPlane.attr) + "\r\nCLEAR\r\n";
  uint16_t image[SCREEN_CELLS];
  COMPOSE(image);
  char text[SCREEN_CELLS];
  for (int i = 0; i < SCREEN_CELLS; ++i) text[i] = static_cast<char>(charOf(image[i]));
  for (uint16_t color : DISPLAYCOLORS()) {
    out += std::string("\r\nSET COLOR TO ") + COLORSTR(color);
    for (const SaySpan& span : SAYSPANS(image, color))
      appendSayLine(out, span.row, span.col,
                    std::string_view(text + span.row * SCREEN_COLS + span.col, static_cast<size_t>(span.len)));
  }
}

void GENPLAIN(std::string& out) {
  uint16_t image[SCREEN_CELLS];
  COMPOSE(image);
  for (int r = 0; r < SCREEN_ROWS; ++r) {
    const uint16_t* row = image + r * SCREEN_COLS;
    int first = 0, last = SCREEN_COLS - 1;
    while (first < SCREEN_COLS && charOf(row[first]) == ' ') ++first;
    if (first == SCREEN_COLS) continue;
    while (charOf(row[last]) == ' ') --last;
    char text[SCREEN_COLS];
    for (int c = first; c <= last; ++c) text[c - first] = static_cast<char>(charOf(row[c]));
    appendSayLine(out, r, first, std::string_view(text, static_cast<size_t>(last - first + 1)));
  }
}

void GENMEMVARS(std::string& out) {
  bool noted = false, headed = false;
  for (int i = 0; i < fieldCount; ++i) {
    FieldDef f = GETFIELDDEF(fields[i]);
    if (f.isField == 1) {
      if (!noted) out += "\r\n\r\n*** Note: Append USE statements for file variables ***";
      noted = true;
      continue;
    }
    if (!headed) out += "\r\n\r\n*** MEMORY VARIABLE DECLARATIONS ***";
    headed = true;
    out += "\r\nSTORE ";
    out += STOREVALUE(f);
    out += " TO ";
    out.append(f.name, strnlen(f.name, FIELD_NAME_BYTES));
  }
}

void GENFIELDS(std::string& out, bool withRead) {
  const FieldColors colors = FIELDCOLORS();
  out += std::string("\r\nSET COLOR TO ") + COLORSTR(colors.standard) + ",";
  out += std::string(COLORSTR(colors.enhanced)) + "\r\n";
  out += DBASELEFTOUT();
  for (const FieldDef& f : FIELDORDER()) {
    appendPosition(out, f.row, f.col);
    out += f.isGet == 1 ? " GET " : " SAY ";
    out.append(f.name, strnlen(f.name, FIELD_NAME_BYTES));
    std::string picture = GETPICTURE(f);
    if (!picture.empty()) {
      out += " PICTURE ";
      appendQuoted(out, picture);
      out += ' ';
    }
    out += DBASERANGE(f);
  }
  out += withRead ? "\r\nREAD\r\n" : "\r\n\r\n";
}

void GENMRDHEAD(std::string& out) {
  std::string image(outName);
  image.resize(image.size() > CUT_EXTENSION ? image.size() - CUT_EXTENSION : 0);
  out += std::string("\r\n\r\nSET TALK OFF\r\nCLEAR\r\n! ") + settings.screenDir + "MRD " + image;
}

std::string GENTEXT(int kind) {
  std::string text;
  switch (kind) {
    case KIND_FMT: GENPLAIN(text); GENFIELDS(text, false); break;
    case KIND_PRG: GENDISPLAY(text); GENMEMVARS(text); GENFIELDS(text, true); break;
    default: GENMRDHEAD(text); GENMEMVARS(text); GENFIELDS(text, true); break;
  }
  text.push_back(0x1A);
  return text;
}

void GENERATE(int kind, std::string (*text)(int kind)) {
  offerName(kind);
  int fileNo = openOutput(kind);
  if (fileNo < 0) return;
  MESSAGE(0, "    GENERATING ", outName, " ... ");
  writeText(fileNo, (text ? text : GENTEXT)(kind));
  if (kind != KIND_MRD) {
    BPUT(fileNo, -1);
    return;
  }
  // The code waits at its close for its image: both take their names
  // together, or neither does.
  FilePair pair;
  if (BPUT(fileNo, -1) >= 0) WRITESIF();
}

void GENMENU(const char* title) {
  std::snprintf(genMenuTitle, GEN_TITLE_SIZE, "%s", title);
  const bool mrd = std::strcmp(title, ".MRD CODE") == 0;
  int r = GENERATEMENU(mrd ? genMenu : prgGenMenu);
  RESTSCREEN();
  if (r == 0) GENERATE(mrd ? KIND_MRD : KIND_PRG);
  if (r == GEN_HARBOUR_ITEM) GENERATEHARBOUR();
}

}  // namespace pano
