// Random bytes as an imported text file: the decoder either leaves the file
// as it is or, for UTF-8, gives exactly one code page 437 byte per character
// (a leading byte order mark dropped), three for the ellipsis, whose
// look-alike is "...".
#include <cstdlib>
#include <vector>

#include "files/textdecode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> in(data, data + size);
  std::vector<uint8_t> out = pano::DECODETEXT(in);
  if (out == in) return 0;
  size_t characters = 0;
  for (uint8_t b : in) characters += (b & 0xC0) != 0x80;
  for (size_t i = 0; i + 2 < size; ++i)
    if (data[i] == 0xE2 && data[i + 1] == 0x80 && data[i + 2] == 0xA6) characters += 2;
  bool mark = size >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF;
  if (out.size() != characters - (mark ? 1 : 0)) std::abort();
  return 0;
}
