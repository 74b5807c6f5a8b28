// The refusal of a character of text that code page 437 has no glyph for:
// the error tone, and a word on the top line that does not hold the next key.
#pragma once
#include <string>

namespace pano {

// utf8 is the character as the terminal sent it. The top line says "Not in
// code page 437: U+20AC" until a key comes or a moment has passed, then
// shows again what it showed.
void REFUSEFOREIGN(const std::string& utf8);

}  // namespace pano
