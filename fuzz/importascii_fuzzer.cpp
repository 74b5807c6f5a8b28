// Random bytes as an import file: every byte must land inside the screen or
// be dropped, and the plane stack must keep its invariants (no transparent
// or tint value stored as a character).
#include <cstdint>
#include <cstdlib>

#include "fuzzsession.h"
#include "files/importexport.h"

namespace {
class Source : public pano::ByteSource {
 public:
  Source(const uint8_t* d, size_t n) : data(d), size(n) {}
  int get() override { return pos < size ? data[pos++] : (++pos, -1); }
  void unget() override { if (pos > 0) --pos; }
 private:
  const uint8_t* data;
  size_t size, pos = 0;
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pano::fuzz::freshEditor();
  Source in(data, size);
  pano::READASCII(in);
  for (int r = 0; r < 25; ++r)
    for (int c = 0; c < 80; ++c) {
      uint8_t ch = *pano::GETCELL(r, c, 0);
      if (ch == 0 || ch == 0xFF) std::abort();
    }
  return 0;
}
