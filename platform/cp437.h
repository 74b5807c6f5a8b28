// Code page 437 and Unicode: the glyph each cell byte is shown as on a
// terminal, and the way back for typed UTF-8. The e2e harness
// (tests/e2e/panotest.py) holds the same table.
#pragma once
#include <cstdint>
#include <string>

namespace pano {

// Unicode code point of the glyph of a code page 437 byte (0x00 is a blank;
// 0x01-0x1F and 0x7F are the PC's control glyphs).
char32_t CP437TOUNICODE(unsigned char c);
// The code page 437 byte whose glyph is cp, or -1. A blank maps to 0x20.
int UNICODETOCP437(char32_t cp);
// Appends the UTF-8 bytes of cp to out.
void APPENDUTF8(std::string& out, char32_t cp);

}  // namespace pano
