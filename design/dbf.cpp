// The working .DBF: choosing the file and reading its field descriptors.
#include "design/dbf.h"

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

DbfRead PARSEDBF(const uint8_t*, size_t, DbfField*, int* count) {
  *count = 0;
  return DBF_SHORT;
}
int SELECTDBF() { return 0; }
int PICKDBF() { return -1; }
int READDBF(int) { return DBF_SHORT; }

}  // namespace pano
