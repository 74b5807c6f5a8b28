// UTF-8 to code page 437 for imported text. The whole file is checked before
// anything is converted: one byte that is not UTF-8, or one character
// without a glyph, and the file is taken as code page 437 bytes as it stands.
#include "files/textdecode.h"

#include "platform/cp437.h"

namespace pano {

namespace {

constexpr char32_t BYTE_ORDER_MARK = 0xFEFF;

// The length of the sequence a lead byte starts, 0 for a byte that cannot lead.
int sequenceLength(uint8_t lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// Decodes the sequence at i; -1 when it is not well-formed UTF-8 (overlong
// forms, surrogates and code points past U+10FFFF included).
long decodeAt(const std::vector<uint8_t>& b, size_t i, int& length) {
  length = sequenceLength(b[i]);
  if (length == 0 || i + length > b.size()) return -1;
  if (length == 1) return b[i];
  char32_t cp = b[i] & (0x7F >> length);
  for (int k = 1; k < length; ++k) {
    if ((b[i + k] & 0xC0) != 0x80) return -1;
    cp = (cp << 6) | (b[i + k] & 0x3F);
  }
  static constexpr char32_t smallest[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < smallest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
  return static_cast<long>(cp);
}

// The bytes the readers give a meaning of their own: controls (line ends,
// tabs), DEL, and the end values with bit 7.
bool readerControl(int c) { return c < 0x20 || c == 0x7F || c == 0x9A || c == 0xFF; }

// Decodes bytes into out (code page 437) when the file is UTF-8 text with
// glyphs; glyphOnly (when given) marks the decoded characters whose byte is
// a reader control. False: the file is to be taken as it stands.
bool decode(const std::vector<uint8_t>& bytes, std::vector<uint8_t>& out, std::vector<bool>* glyphOnly) {
  out.reserve(bytes.size());
  bool multiByte = false;
  for (size_t i = 0; i < bytes.size();) {
    int length;
    long cp = decodeAt(bytes, i, length);
    if (cp < 0) return false;
    if (length == 1) {
      out.push_back(bytes[i]);
      if (glyphOnly) glyphOnly->push_back(false);
    } else {
      multiByte = true;
      if (i == 0 && cp == BYTE_ORDER_MARK) {
        i += static_cast<size_t>(length);
        continue;
      }
      int c = UNICODETOCP437(static_cast<char32_t>(cp));
      if (c < 0) return false;
      out.push_back(static_cast<uint8_t>(c));
      if (glyphOnly) glyphOnly->push_back(readerControl(c));
    }
    i += static_cast<size_t>(length);
  }
  return multiByte;
}

}  // namespace

int TextSource::get() {
  last_ = pos_ < text_.size() ? text_[pos_] : -1;
  if (last_ >= 0) {
    if (pos_ < glyphOnly_.size() && glyphOnly_[pos_]) last_ |= GLYPH_ONLY;
    ++pos_;
  }
  return last_;
}

void TextSource::unget() {
  if (last_ >= 0 && pos_ > 0) --pos_;
  last_ = -1;
}

std::vector<uint8_t> DECODETEXT(const std::vector<uint8_t>& bytes) {
  std::vector<uint8_t> out;
  return decode(bytes, out, nullptr) ? out : bytes;
}

int IMPORTTEXT(const std::vector<uint8_t>& file, int (*read)(ByteSource&)) {
  std::vector<uint8_t> text;
  std::vector<bool> glyphOnly;
  if (!decode(file, text, &glyphOnly)) {
    TextSource in(file);
    return read(in);
  }
  TextSource in(std::move(text), std::move(glyphOnly));
  return read(in);
}

}  // namespace pano
