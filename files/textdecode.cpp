// UTF-8 to code page 437 for imported text. The whole file is checked before
// anything is converted: one byte that is not UTF-8, and the file is taken
// as code page 437 bytes as it stands.
#include "files/textdecode.h"

#include "platform/textchars.h"

namespace pano {

namespace {

constexpr char32_t BYTE_ORDER_MARK = 0xFEFF;

// The bytes the readers give a meaning of their own: controls (line ends,
// tabs), DEL, and the end values with bit 7.
bool readerControl(int c) { return c < 0x20 || c == 0x7F || c == 0x9A || c == 0xFF; }

// Whether the file is UTF-8 with at least one character past ASCII.
bool isUtf8Text(const std::vector<uint8_t>& bytes) {
  bool multiByte = false;
  for (size_t i = 0; i < bytes.size();) {
    int length;
    if (UTF8AT(bytes.data(), bytes.size(), i, length) < 0) return false;
    multiByte = multiByte || length > 1;
    i += static_cast<size_t>(length);
  }
  return multiByte;
}

// Decodes bytes into out (code page 437) when the file is UTF-8 text;
// glyphOnly (when given) marks the decoded characters whose byte is a reader
// control. False: the file is to be taken as it stands.
bool decode(const std::vector<uint8_t>& bytes, std::vector<uint8_t>& out, std::vector<bool>* glyphOnly,
            int& foreign) {
  foreign = 0;
  if (!isUtf8Text(bytes)) return false;
  out.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size();) {
    int length;
    const long cp = UTF8AT(bytes.data(), bytes.size(), i, length);
    const size_t at = i;
    i += static_cast<size_t>(length);
    if (length == 1) {
      out.push_back(bytes[at]);
      if (glyphOnly) glyphOnly->push_back(false);
      continue;
    }
    if (at == 0 && cp == BYTE_ORDER_MARK) continue;
    unsigned char text[TEXT_BYTES_MAX];
    int n = CP437TEXT(static_cast<char32_t>(cp), text);
    if (n == 0) {
      text[n++] = '?';
      ++foreign;
    }
    for (int k = 0; k < n; ++k) {
      out.push_back(text[k]);
      if (glyphOnly) glyphOnly->push_back(readerControl(text[k]));
    }
  }
  return true;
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

std::vector<uint8_t> DECODETEXT(const std::vector<uint8_t>& bytes, int* foreign, std::vector<bool>* glyphOnly) {
  std::vector<uint8_t> out;
  int n = 0;
  if (!decode(bytes, out, glyphOnly, n)) {
    if (glyphOnly) glyphOnly->clear();
    out = bytes;
  }
  if (foreign) *foreign = n;
  return out;
}

int IMPORTTEXT(const std::vector<uint8_t>& file, int (*read)(ByteSource&), int* foreign) {
  std::vector<bool> glyphOnly;
  std::vector<uint8_t> text = DECODETEXT(file, foreign, &glyphOnly);
  TextSource in(std::move(text), std::move(glyphOnly));
  return read(in);
}

}  // namespace pano
