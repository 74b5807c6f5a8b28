// Characters of text into code page 437, with the look-alikes the code page
// lacks; well-formed UTF-8.
#include "platform/textchars.h"

#include <cstring>

#include "platform/cp437.h"

namespace pano {

namespace {

struct LookAlike {
  // The text may hold at most TEXT_BYTES_MAX characters, since CP437TEXT copies it whole into a
  // buffer of that size.
  char32_t cp;
  const char* text;
};

// Kept in the README's list of look-alikes.
constexpr LookAlike lookAlikes[] = {
    {0x00A0, " "},  {0x2007, " "},  {0x202F, " "},                      // no-break spaces
    {0x2018, "'"},  {0x2019, "'"},  {0x201A, "'"}, {0x201B, "'"},       // single quotes
    {0x2032, "'"},  {0x201C, "\""}, {0x201D, "\""}, {0x201E, "\""},     // double quotes
    {0x201F, "\""}, {0x2033, "\""},
    {0x2010, "-"},  {0x2011, "-"},  {0x2012, "-"}, {0x2013, "-"},       // hyphens, dashes
    {0x2014, "-"},  {0x2015, "-"},  {0x2212, "-"},
    {0x2026, "..."},                                                    // ellipsis
};

}  // namespace

int UTF8LENGTH(unsigned char lead) {
  if (lead < 0x80) return 1;
  // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII.
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

int CP437TEXT(char32_t cp, unsigned char out[TEXT_BYTES_MAX]) {
  // The table goes first so that U+00A0 becomes a blank before UNICODETOCP437 is asked. The bytes
  // get no terminating zero; the count is the only end mark.
  for (const LookAlike& l : lookAlikes) {
    if (l.cp != cp) continue;
    const int n = static_cast<int>(std::strlen(l.text));
    std::memcpy(out, l.text, n);
    return n;
  }
  const int c = UNICODETOCP437(cp);
  if (c < 0) return 0;
  out[0] = static_cast<unsigned char>(c);
  return 1;
}

std::string FOREIGNCOUNTTEXT(int count) {
  return std::to_string(count) + (count == 1 ? " character" : " characters") +
         " not in code page 437 became ?";
}

// The caller must keep i below n, as s[i] is read before any check. After -1, length may still be
// 2 to 4, so it is no measure of how far to skip.
long UTF8AT(const unsigned char* s, size_t n, size_t i, int& length) {
  length = UTF8LENGTH(s[i]);
  if (length == 0 || i + length > n) return -1;
  if (length == 1) return s[i];
  // Keeps the lead byte's payload bits: length 3 gives the mask 0x0F, so 0xE2 yields 2.
  char32_t cp = s[i] & (0x7F >> length);
  for (int k = 1; k < length; ++k) {
    if ((s[i + k] & 0xC0) != 0x80) return -1;
    cp = (cp << 6) | (s[i + k] & 0x3F);
  }
  // Indexed by length: E0 82 A0 decodes to 0xA0, below 0x800, and is refused as overlong.
  static constexpr char32_t smallest[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < smallest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
  return static_cast<long>(cp);
}

}  // namespace pano
