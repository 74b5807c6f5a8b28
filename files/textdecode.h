// Text files written on Linux as the importers take them: UTF-8 becomes code
// page 437 character by character (a glyph's byte, a look-alike's, or "?").
// Line ends are left to the readers (a lone LF ends a line as CR LF does).
#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "core/keys.h"
#include "files/importexport.h"  // ByteSource

namespace pano {

// The code page 437 bytes of a file's text. A file that is valid UTF-8 and
// holds at least one multi-byte sequence is converted (a leading byte order
// mark is dropped): a character without a glyph becomes its look-alike
// (platform/textchars) or "?", counted in *foreign. Any other file is
// already code page 437 and comes back unchanged.
std::vector<uint8_t> DECODETEXT(const std::vector<uint8_t>& bytes, int* foreign = nullptr);

// A decoded character whose code page 437 byte the readers would take as a
// line end, a tab or the end of the text (the glyphs of 0x01-0x1F, 0x7F,
// 0x9A, 0xFF) comes out of TextSource with this bit added: the readers place
// it as its glyph and act on none of them.
// It is the mark of typed text: a character, not the control of its code.
constexpr int GLYPH_ONLY = KEY_TEXT;

// The import readers' byte stream over a whole file's text, with the one
// byte of push-back the file layer's reader gives. glyphOnly, when not
// empty, marks the positions of text that are GLYPH_ONLY.
class TextSource : public ByteSource {
 public:
  explicit TextSource(std::vector<uint8_t> text, std::vector<bool> glyphOnly = {})
      : text_(std::move(text)), glyphOnly_(std::move(glyphOnly)) {}
  int get() override;
  void unget() override;

 private:
  std::vector<uint8_t> text_;
  std::vector<bool> glyphOnly_;
  std::size_t pos_ = 0;
  int last_ = -1;
};

// An import reader (READASCII, READDBASE) run over a whole file as read from
// disk: its text decoded, then placed; returns what the reader returns, and
// in *foreign how many characters became "?".
int IMPORTTEXT(const std::vector<uint8_t>& file, int (*read)(ByteSource&), int* foreign = nullptr);

}  // namespace pano
