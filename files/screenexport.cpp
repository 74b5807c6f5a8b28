// The screen as a web page, as terminal text and as UTF-8 text. Glyphs come
// from the code page 437 table the terminal backend uses and colours from
// its pen rules, so a page or a file shows what the painter shows.
#include "files/screenexport.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "files/htmllines.h"
#include "platform/backend.h"
#include "platform/cp437.h"
#include "platform/screenwriter.h"

namespace pano {

namespace {

constexpr const char* CGA_COLOURS[16] = {
    "#000000", "#0000aa", "#00aa00", "#00aaaa", "#aa0000", "#aa00aa", "#aa5500", "#aaaaaa",
    "#555555", "#5555ff", "#55ff55", "#55ffff", "#ff5555", "#ff55ff", "#ffff55", "#ffffff",
};
constexpr int CELL_WIDTH_PX = HTML_CELL_WIDTH, CELL_HEIGHT_PX = HTML_CELL_HEIGHT, FONT_PX = 16;

constexpr char HEX_DIGITS[] = "0123456789abcdef";
// Room for a page of a busy screen, so that the page grows without copies.
constexpr size_t PAGE_BYTES_GUESS = 48 * 1024;

uint8_t attrOf(uint16_t cell) { return static_cast<uint8_t>(cell >> 8); }

void appendGlyph(std::string& out, uint8_t c) { APPENDUTF8(out, CP437TOUNICODE(c)); }

// The tests are made on the converted code point, so what is escaped is the character the page
// will really hold. Quotes can stay as they are because glyphs stand only in element text.
void appendHtmlGlyph(std::string& out, uint8_t c) {
  char32_t cp = CP437TOUNICODE(c);
  if (cp == '&') out += "&amp;";
  else if (cp == '<') out += "&lt;";
  else if (cp == '>') out += "&gt;";
  else APPENDUTF8(out, cp);
}

std::string escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '&') out += "&amp;";
    else if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else if (c == '"') out += "&quot;";
    else out += c;
  }
  return out;
}

// A byte as two lower-case hex digits.
std::string hex2(unsigned b) { return {HEX_DIGITS[(b >> 4) & 0x0F], HEX_DIGITS[b & 0x0F]}; }

// The characters and the attributes on a page, found in one look at its cells.
struct PageUse {
  bool chars[256] = {};
  bool attrs[256] = {};
};

PageUse useOf(const uint16_t* cells) {
  PageUse use;
  for (int i = 0; i < SCREEN_CELLS; ++i) {
    use.chars[cells[i] & 0xFF] = true;
    use.attrs[attrOf(cells[i])] = true;
  }
  return use;
}

// The line characters a page uses, drawn over their cells: which ones, and
// one class for each.
struct PageLines {
  bool drawn[256] = {};  // those of the page's characters that it draws
  std::string css;
};

PageLines lineStyles(const PageUse& use) {
  PageLines lines;
  for (int c = 0; c < 256; ++c) {
    if (!use.chars[c] || LINECELLSTYLE(static_cast<uint8_t>(c)).empty()) continue;
    lines.drawn[c] = true;
    lines.css += ".screen i.g" + hex2(static_cast<unsigned>(c)) + "{" + LINECELLSTYLE(static_cast<uint8_t>(c)) + "}\n";
  }
  return lines;
}

// One class per attribute used: foreground, background, and the blink.
std::string attributeStyles(const PageUse& use) {
  std::string css;
  for (int a = 0; a < 256; ++a) {
    if (!use.attrs[a]) continue;
    css += ".a" + hex2(static_cast<unsigned>(a)) + "{color:" + CGA_COLOURS[a & 0x0F] + ";background:" +
           CGA_COLOURS[(a >> 4) & 7] + (a & 0x80 ? ";animation:blink 1s step-end infinite" : "") + "}\n";
  }
  return css;
}

// The grid every page shares: its font, its rows and its cells.
std::string gridStyles() {
  char grid[512];
  std::snprintf(grid, sizeof grid,
                "body{margin:0;background:#000}\n"
                ".screen{display:inline-block;font-family:\"DejaVu Sans Mono\",\"Liberation Mono\",monospace;"
                "font-size:%dpx;line-height:%dpx}\n"
                ".screen div{height:%dpx;white-space:nowrap}\n"
                ".screen i{display:inline-block;width:%dpx;height:%dpx;text-align:center;white-space:pre;"
                "font-style:normal;overflow:hidden;vertical-align:top;background:inherit}\n"
                "@keyframes blink{50%%{color:transparent}}\n",
                FONT_PX, CELL_HEIGHT_PX, CELL_HEIGHT_PX, CELL_WIDTH_PX, CELL_HEIGHT_PX);
  return grid;
}
const std::string GRID_STYLES = gridStyles();

std::string pageHead(const PageUse& use, const PageLines& lines, const std::string& title) {
  return "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>" + escaped(title) +
         "</title>\n<style>\n" + GRID_STYLES + attributeStyles(use) + lines.css + "</style>\n</head>\n<body>\n<div class=\"screen\">\n";
}

}  // namespace

void SCREENCELLS(uint16_t* cells) {
  std::fill(cells, cells + SCREEN_COLS, uint16_t{0});
  std::copy(videoMem + SCREEN_COLS, videoMem + SCREEN_CELLS, cells + SCREEN_COLS);
}

namespace {

// A cell's element, or a span's opening tag, as fixed room and the length
// used: copied whole and the end moved on by the length, so that a row is
// put together without a call per piece.
constexpr size_t PIECE_ROOM = 24;  // <i class="g00"> &amp; </i>
struct Piece {
  char bytes[PIECE_ROOM] = {};
  size_t len = 0;
};

Piece pieceOf(const std::string& text) {
  Piece p;
  p.len = std::min(text.size(), PIECE_ROOM);
  std::memcpy(p.bytes, text.data(), p.len);
  return p;
}

constexpr char SPAN_CLOSE[] = "</span>";
constexpr size_t SPAN_OPEN_BYTES = sizeof "<span class=\"a00\">" - 1;
constexpr size_t ROW_ROOM = sizeof "<div>" + SCREEN_COLS * (2 * PIECE_ROOM + sizeof SPAN_CLOSE) + sizeof "</div>\n";

}  // namespace

std::string HTMLPAGE(const uint16_t* cells, const std::string& title) {
  const PageUse use = useOf(cells);
  const PageLines lines = lineStyles(use);
  std::string out;
  out.reserve(PAGE_BYTES_GUESS);
  out += pageHead(use, lines, title);
  // The element of each character the page uses, made once.
  Piece cellHtml[256];
  for (int ch = 0; ch < 256; ++ch) {
    if (!use.chars[ch]) continue;
    std::string element = lines.drawn[ch] ? "<i class=\"g" + hex2(static_cast<unsigned>(ch)) + "\">" : "<i>";
    appendHtmlGlyph(element, static_cast<uint8_t>(ch));
    element += "</i>";
    cellHtml[ch] = pieceOf(element);
  }
  Piece open = pieceOf("<span class=\"a00\">");
  char row[ROW_ROOM];
  for (int r = 0; r < SCREEN_ROWS; ++r) {
    char* at = row;
    std::memcpy(at, "<div>", 5);
    at += 5;
    const uint16_t* cellsOfRow = cells + r * SCREEN_COLS;
    for (int c = 0; c < SCREEN_COLS;) {
      uint8_t a = attrOf(cellsOfRow[c]);
      open.bytes[14] = HEX_DIGITS[a >> 4];
      open.bytes[15] = HEX_DIGITS[a & 0x0F];
      std::memcpy(at, open.bytes, PIECE_ROOM);
      at += SPAN_OPEN_BYTES;
      for (; c < SCREEN_COLS && attrOf(cellsOfRow[c]) == a; ++c) {
        const Piece& p = cellHtml[cellsOfRow[c] & 0xFF];
        std::memcpy(at, p.bytes, PIECE_ROOM);
        at += p.len;
      }
      std::memcpy(at, SPAN_CLOSE, sizeof SPAN_CLOSE - 1);
      at += sizeof SPAN_CLOSE - 1;
    }
    std::memcpy(at, "</div>\n", 7);
    at += 7;
    out.append(row, static_cast<size_t>(at - row));
  }
  out += "</div>\n</body>\n</html>\n";
  return out;
}

std::string ANSTEXT(const uint16_t* cells) {
  TerminalCaps caps;
  caps.colors = 256;
  ScreenWriter writer(caps);
  std::string out;
  for (int r = 0; r < SCREEN_ROWS; ++r) {
    ScreenWriter::Pen pen;
    bool known = false;
    for (int c = 0; c < SCREEN_COLS; ++c) {
      uint16_t cell = cells[r * SCREEN_COLS + c];
      ScreenWriter::Pen next = writer.penFor(cell);
      out += SGRCHANGE(pen, known, next);
      pen = next;
      known = true;
      appendGlyph(out, static_cast<uint8_t>(cell & 0xFF));
    }
    // The last row ends without a line end: shown in a terminal of 25 rows
    // the screen would scroll its first row away.
    out += r + 1 < SCREEN_ROWS ? "\x1b[0m\n" : "\x1b[0m";
  }
  return out;
}

std::string UTF8TEXT(const uint8_t* exportBytes, size_t size) {
  // The export holds rows 2 to 25: the blank top line comes first, so that
  // line n of the text is row n of the screen.
  std::string out = "\n", line;
  for (size_t i = 0; i < size; ++i) {
    uint8_t b = exportBytes[i];
    if (b == 0x1A && i + 1 == size) break;
    if (b == '\r' && i + 1 < size && exportBytes[i + 1] == '\n') {
      while (!line.empty() && line.back() == ' ') line.pop_back();
      out += line + "\n";
      line.clear();
      ++i;
      continue;
    }
    appendGlyph(line, b);
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return out + line;
}

}  // namespace pano
