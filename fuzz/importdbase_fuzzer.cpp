// Random bytes as an dBASE program import file: every byte must land inside the
// screen or be dropped, and the plane stack must keep its invariants.
#include <cstdlib>

#include "fuzzsession.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pano::fuzz::freshEditor();
  pano::fuzz::InputSource in(data, size);
  pano::READDBASE(in);
  if (!pano::fuzz::cellsValid()) std::abort();
  return 0;
}
