// Fuzz target of the ASCII and dBASE imports: any bytes are placed on a fresh
// design; no cell of the screen text may end up holding a reserved value.
#include <cstdint>
#include <cstdlib>

#include "core/planes.h"
#include "core/pool.h"
#include "core/session.h"
#include "files/importexport.h"

using namespace pano;

namespace {

class MemSource : public ByteSource {
 public:
  MemSource(const uint8_t* d, size_t n) : d_(d), n_(n) {}
  int get() override { return last_ = pos_ < n_ ? d_[pos_++] : -1; }
  void unget() override {
    if (last_ >= 0) --pos_;
    last_ = -1;
  }

 private:
  const uint8_t* d_;
  size_t n_, pos_ = 0;
  int last_ = -1;
};

void checkScreenText() {
  for (int r = 0; r < 25; ++r) {
    const uint8_t* row = ROWPTR(&screenPlane, r);
    for (int c = 0; row && c < 80; ++c)
      if (row[c] == CELL_TRANSPARENT || row[c] == CELL_TINT) std::abort();
  }
  if (COUNTPL() != 2) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  RESETSESSION();
  INITSP(EDITOR_POOL_BYTES, EDITOR_POOL_SLOTS);
  INITBASEPLANES();
  MemSource ascii(data, size);
  READASCII(ascii);
  checkScreenText();
  RESETPL();
  MemSource dbase(data, size);
  READDBASE(dbase);
  checkScreenText();
  return 0;
}
