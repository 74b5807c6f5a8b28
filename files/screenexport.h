// The displayed screen for places outside the painter: a web page, a file
// of terminal colour sequences, and UTF-8 text. Each is made from the cells
// the screen image file holds (the screen as displayed, top line cleared),
// so all of them show the same screen.
#pragma once
#include <cstdint>
#include <string>

#include "core/limits.h"

namespace pano {

// 25x80 cells, character | attribute << 8, from the current video memory
// with the top line cleared (what BUILDSIF stores).
void SCREENCELLS(uint16_t* cells);

// One self-contained HTML page: the 80x25 cells on a monospace grid in the
// CGA colours, bright and blinking cells, the code page 437 glyphs as
// Unicode; it loads nothing from outside. title is escaped.
std::string HTMLPAGE(const uint16_t* cells, const std::string& title);

// 25 lines of SGR colours and UTF-8 glyphs, each ending with a colour reset
// and (but the last) LF, as the terminal backend would colour the cells on a
// terminal of 256 colours.
std::string ANSTEXT(const uint16_t* cells);

// The screen as UTF-8 text: an empty line for the top line, then the ASCII
// export's rows with the glyph of every byte, LF line ends, trailing blanks
// trimmed, no end mark.
std::string UTF8TEXT(const uint8_t* exportBytes, size_t size);

}  // namespace pano
