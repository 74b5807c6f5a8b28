// The working .DBF: the chosen file's name, its field descriptors read from
// the dBASE III header, and the F4 menu's remark naming it. Records of the
// database are never read.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/limits.h"

namespace pano {

constexpr int DBF_HEADER_BYTES = 32;
constexpr int DBF_DESCRIPTOR_BYTES = 32;
constexpr int DBF_NAME_CHARS = 11;
constexpr uint8_t DBF_TERMINATOR = 0x0D;
constexpr int DBF_MAX_FIELDS = 128;
// dbfDir + file name, or the host path of a file the list walked to.
constexpr int DBF_NAME_BYTES = 256;

// The first members of a FieldDef, so an entry is copied straight into a new
// field.
struct DbfField {
  char name[12];
  uint8_t type;
  uint16_t length;
  uint16_t isField;
};

extern DbfField dbfFields[DBF_MAX_FIELDS];
extern int dbfFieldCount;
extern char dbfName[DBF_NAME_BYTES];
extern char dbfStatus[80];

void resetDbf();

// Outcome of reading the descriptors. DBF_TOO_MANY keeps the first 128 and is
// accepted; DBF_SHORT (less than a header), DBF_NO_TERMINATOR (the bytes
// end before the 0x0D) and DBF_BAD_NAME (a field name that is not 1 to 10
// letters, digits and "_") are refused.
enum DbfRead { DBF_OK = 0, DBF_SHORT = 1, DBF_NO_TERMINATOR = 2, DBF_TOO_MANY = 3, DBF_BAD_NAME = 4 };
constexpr int DBF_NAME_MAX = 10;  // a dBASE field name: the 11th byte is its terminator
// Parses the descriptors of a header held in memory (whole file or a prefix
// of it) into fields/count; stops at the terminator, the end of the bytes or
// 128 descriptors.
DbfRead PARSEDBF(const uint8_t* bytes, size_t size, DbfField* out, int* count);

// The E list: the names of dbfFields in file order, titled with dbfName.
void SETUPFIELDLIST();
// PICKLIST of the E list: the index of the chosen entry, or -1 (Esc, F1).
int PICKDBFFIELD();

int SELECTDBF();
int PICKDBF();
// Reads the descriptors of the open file into dbfFields; DBF_OK or the fault.
int READDBF(int fileNumber);

}  // namespace pano
