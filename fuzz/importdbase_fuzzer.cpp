// Random bytes as an dBASE program import file: every byte must land inside the
// screen or be dropped, and the plane stack must keep its invariants.
#include <cstdlib>

#include <vector>

#include "files/textdecode.h"
#include "fuzzsession.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pano::fuzz::freshEditor();
  // As the import command reads a file: the whole text decoded, then placed.
  pano::IMPORTTEXT(std::vector<uint8_t>(data, data + size), pano::READDBASE);
  if (!pano::fuzz::cellsValid()) std::abort();
  return 0;
}
