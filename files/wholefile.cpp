// Whole files read through the record layer in one READ: the length comes
// from FILESIZE, so the bytes are those the buffered reader would give.
#include "files/wholefile.h"

#include <algorithm>

#include "core/limits.h"
#include "files/filelayer.h"

namespace pano {

std::vector<uint8_t> READWHOLE(int fileNo, size_t max) {
  std::vector<uint8_t> data;
  int32_t length = FILESIZE(fileNo);
  if (length <= 0 || max == 0) return data;
  size_t want = std::min(static_cast<size_t>(length), max);
  // Whole records, as the record layer reads them; a file that has become
  // shorter gives what it still holds, its last record filled up with zeros.
  size_t records = (want + RECORD_SIZE - 1) / RECORD_SIZE;
  data.resize(records * RECORD_SIZE);
  int got = READ(fileNo, data.data(), static_cast<int>(records));
  data.resize(std::min(want, static_cast<size_t>(got) * RECORD_SIZE));
  return data;
}

bool READFILE(const char* name, std::vector<uint8_t>& data, size_t max) {
  int fileNo = OPEN(name, MODE_READ);
  if (fileNo < 0) return false;
  data = READWHOLE(fileNo, max);
  CLOSE(fileNo);
  return true;
}

}  // namespace pano
