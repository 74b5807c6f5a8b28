// The working .DBF: choosing a file from the .DBF directory and reading the
// field descriptors of its dBASE III header. The records are never read, and
// a header that is cut short is refused rather than read into garbage. The
// version byte is not looked at: any layout is read as dBASE III.
#include "design/dbf.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/display.h"
#include "core/fittext.h"
#include "design/fieldname.h"
#include "files/filelayer.h"
#include "ui/filepicker.h"
#include "ui/listchooser.h"
#include "ui/menus.h"
#include "ui/settings.h"

namespace pano {

DbfField dbfFields[DBF_MAX_FIELDS];
int dbfFieldCount = 0;
char dbfName[DBF_NAME_BYTES];
char dbfStatus[80];

namespace {
// The E list: entries point into dbfFields, the title is a copy of the name
// the table was read from (dbfName is emptied by a later failed selection).
const char* dbfFieldNames[DBF_MAX_FIELDS];
char dbfListTitle[DBF_NAME_BYTES];
ListDef dbfList;
constexpr int FIELD_LIST_CELL = 13;
}  // namespace

void resetDbf() {
  dbfList = ListDef();
  dbfListTitle[0] = 0;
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
    if (!VALIDNAME(reinterpret_cast<const char*>(bytes + at), DBF_NAME_CHARS)) return DBF_BAD_NAME;
    DbfField& e = out[n];
    std::memset(e.name, 0, sizeof e.name);
    for (int k = 0; k < DBF_NAME_CHARS && bytes[at + k]; ++k) e.name[k] = static_cast<char>(bytes[at + k]);
    e.type = bytes[at + 11];
    e.length = bytes[at + 16];
    e.isField = 1;
    *count = n + 1;
  }
  // The file may end right after the 128th descriptor: that is a list cut
  // short like any other, not one with descriptors to spare.
  if (at >= size) return DBF_NO_TERMINATOR;
  return bytes[at] == DBF_TERMINATOR ? DBF_OK : DBF_TOO_MANY;
}

namespace {

// Enough whole records for the header, 128 descriptors and the terminator.
constexpr int DBF_HEADER_RECORDS =
    (DBF_HEADER_BYTES + DBF_MAX_FIELDS * DBF_DESCRIPTOR_BYTES + 1 + RECORD_SIZE - 1) / RECORD_SIZE;
const char* const DBF_STATUS_HEAD = "  (working .DBF is ";
const char* const DBF_PATTERN_EXT = ".DBF";
const char* const DBF_LIST_TITLE = ".DBF files in directory ";

// Reads the header records of an open file and parses them into out.
DbfRead readHeader(int fileNumber, DbfField* out, int* count) {
  uint8_t buffer[DBF_HEADER_RECORDS * RECORD_SIZE];
  int records = READ(fileNumber, buffer, DBF_HEADER_RECORDS);
  int32_t size = FILESIZE(fileNumber);
  int32_t valid = std::min<int32_t>(records * RECORD_SIZE, std::max<int32_t>(size, 0));
  return PARSEDBF(buffer, static_cast<size_t>(valid), out, count);
}

bool refused(int result) {
  return result == DBF_SHORT || result == DBF_NO_TERMINATOR || result == DBF_BAD_NAME;
}

void refuse(DbfRead why) {
  const char* head = why == DBF_SHORT      ? "Too short for a .DBF: "
                     : why == DBF_BAD_NAME ? "Bad field name in .DBF: "
                                           : "Field list cut short: ";
  MESSAGE(1, head, dbfName, " ");
}

}  // namespace


void SETUPFIELDLIST() {
  for (int i = 0; i < dbfFieldCount; ++i) dbfFieldNames[i] = dbfFields[i].name;
  std::strcpy(dbfListTitle, dbfName);
  INITLIST(dbfList, dbfListTitle, dbfFieldNames, dbfFieldCount, FIELD_LIST_CELL, SCREEN_COLS, 0, 0);
}

int PICKDBFFIELD() {
  int k = PICKLIST(dbfList);
  return k >= 0 && k < dbfFieldCount && listEndKey != KEY_F1 ? k : -1;
}

int PICKDBF() {
  int r = PICKFILE(settings.dbfDir, DBF_PATTERN_EXT, DBF_LIST_TITLE, dbfName, DBF_NAME_BYTES);
  if (r != 1) dbfName[0] = 0;
  return r == 1 ? 1 : r == 0 ? 0 : -1;
}

int READDBF(int fileNumber) {
  DbfField read[DBF_MAX_FIELDS];
  int count = 0;
  DbfRead result = readHeader(fileNumber, read, &count);
  if (refused(result)) return result;
  std::memcpy(dbfFields, read, sizeof(DbfField) * count);
  dbfFieldCount = count;
  return result;
}

int SELECTDBF() {
  int r = PICKDBF();
  if (r < 0) return 0;
  if (r == 0) {
    MESSAGE(1, "No .DBF files in directory ", settings.dbfDir, ", check F7:Setup.");
    return 0;
  }
  int fd = OPEN(dbfName, MODE_READ);
  if (fd < 0) {
    MESSAGE(1, "Can't open .DBF file ", dbfName, ", please re-specify.");
    dbfName[0] = 0;
    return 0;
  }
  int result = READDBF(fd);
  CLOSE(fd);
  if (refused(result)) {
    refuse(static_cast<DbfRead>(result));
    dbfName[0] = 0;
    return 0;
  }
  // The remark stays inside the F4 menu's frame: a long name gives way.
  const int room = fieldMenu.width - 2 - static_cast<int>(std::strlen(DBF_STATUS_HEAD)) - 1;
  std::snprintf(dbfStatus, sizeof dbfStatus, "%s%s)", DBF_STATUS_HEAD, FITNAME(dbfName, room).c_str());
  SETUPFIELDLIST();
  return 1;
}

}  // namespace pano
