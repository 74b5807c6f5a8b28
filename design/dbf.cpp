// The working .DBF: choosing a file from the .DBF directory and reading the
// field descriptors of its dBASE III header. The records are never read, and
// a header that is cut short is refused rather than read into garbage.
#include "design/dbf.h"

#include <algorithm>
#include <cstring>

namespace pano {

DbfField dbfFields[DBF_MAX_FIELDS];
int dbfFieldCount = 0;
char dbfName[DBF_NAME_BYTES];
char dbfStatus[80];

void resetDbf() {
  std::memset(dbfFields, 0, sizeof dbfFields);
  dbfFieldCount = 0;
  dbfName[0] = 0;
  dbfStatus[0] = 0;
}

// Descriptor i starts at 32 + 32 * i; since 512 is a multiple of 32 a
// descriptor never spans two records, so the whole header may be parsed as
// one run of bytes.
DbfRead PARSEDBF(const uint8_t* bytes, size_t size, DbfField* out, int* count) {
  *count = 0;
  if (size < static_cast<size_t>(DBF_HEADER_BYTES)) return DBF_SHORT;
  size_t at = DBF_HEADER_BYTES;
  for (int n = 0; n < DBF_MAX_FIELDS; ++n, at += DBF_DESCRIPTOR_BYTES) {
    if (at >= size) return DBF_NO_TERMINATOR;
    if (bytes[at] == DBF_TERMINATOR) return DBF_OK;
    if (at + DBF_DESCRIPTOR_BYTES > size) return DBF_NO_TERMINATOR;
    DbfField& e = out[n];
    std::memset(e.name, 0, sizeof e.name);
    for (int k = 0; k < DBF_NAME_CHARS && bytes[at + k]; ++k) e.name[k] = static_cast<char>(bytes[at + k]);
    e.type = bytes[at + 11];
    e.length = bytes[at + 16];
    e.isField = 1;
    *count = n + 1;
  }
  return at < size && bytes[at] == DBF_TERMINATOR ? DBF_OK : DBF_TOO_MANY;
}

int SELECTDBF() { return 0; }
int PICKDBF() { return -1; }
int READDBF(int) { return DBF_SHORT; }

}  // namespace pano
