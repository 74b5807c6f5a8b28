// What a character of text becomes in code page 437: the byte of its glyph,
// the bytes of a common look-alike, or nothing. One table for the keyboard,
// pastes and the imports, and the one check of well-formed UTF-8 they share.
#pragma once
#include <cstddef>
#include <string>

namespace pano {

constexpr int TEXT_BYTES_MAX = 3;  // "..." for the ellipsis
// A byte that is not UTF-8 is the letter of a terminal in an 8-bit locale
// (ISO 8859, whose code points are its bytes) from here on; below lie the
// C1 controls, which are no text.
constexpr unsigned char FIRST_8BIT_TEXT = 0xA0;

// The code page 437 bytes cp is typed or placed as (0 when it has none).
// A look-alike takes the place of a character the code page lacks (curly
// quotes, dashes, the ellipsis), and a non-breaking space is a blank, since
// its own byte (0xFF) is the cell value the layers reserve.
int CP437TEXT(char32_t cp, unsigned char out[TEXT_BYTES_MAX]);

// The note after a paste or an import: "3 characters not in code page 437
// became ?".
std::string FOREIGNCOUNTTEXT(int count);

// The length of a UTF-8 character from its lead byte (1 for ASCII), 0 for a
// byte that cannot lead one.
int UTF8LENGTH(unsigned char lead);

// The well-formed UTF-8 character at s[i] (of n bytes): its code point and
// length, or -1 (a byte that cannot lead, a cut or broken sequence, an
// overlong form, a surrogate, a code point past U+10FFFF).
long UTF8AT(const unsigned char* s, size_t n, size_t i, int& length);

}  // namespace pano
