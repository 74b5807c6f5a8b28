// Random bytes as a .DBF header: the descriptor parser must stay inside the
// bytes it was given and never produce more than the field limit.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "design/dbf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pano::DbfField out[pano::DBF_MAX_FIELDS];
  int count = -1;
  pano::PARSEDBF(data, size, out, &count);
  if (count < 0 || count > pano::DBF_MAX_FIELDS) std::abort();
  return 0;
}
