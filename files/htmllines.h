// The line and block characters of the web page, drawn by the page itself
// instead of by a font: a font's line glyphs rarely fill the cell, so its
// lines show gaps where the rows and columns of a box meet.
#pragma once
#include <cstdint>
#include <string>

namespace pano {

// The cell of the web page, in CSS pixels.
constexpr int HTML_CELL_WIDTH = 10, HTML_CELL_HEIGHT = 20;

// CSS declarations that paint the character over its cell in the cell's
// text colour (the glyph stays in the page as text, unseen, for copying),
// or "" for a character the font shows.
const std::string& LINECELLSTYLE(uint8_t ch);

}  // namespace pano
