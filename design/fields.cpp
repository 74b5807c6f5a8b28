// Fields (F4 / Alt-F): records, placeholders and the carrier.
#include "design/fields.h"

#include <cstring>

#include "core/dispatch.h"
#include "design/dbf.h"

namespace pano {

Handle fields[MAX_FIELDS];
int fieldCount = 0;
uint16_t showNames = 1;
const char* const NO_DBF_REMARK = "   (no .DBF currently in use)";
const char* const SHOWING_NAMES_AT_START = "   (currently showing Field names)";
const char* const NOW_NAMES_REMARK = "  (now showing field names)";
const char* const NOW_FORMATS_REMARK = "  (now showing formats)";
char fieldModeLine[80];

FieldDef GETFIELDDEF(Handle h) {
  FieldDef f;
  std::memcpy(&f, SPADDR(h), FIELDDEF_BYTES);
  return f;
}
void PUTFIELDDEF(Handle h, const FieldDef& f) { std::memcpy(SPADDR(h), &f, FIELDDEF_BYTES); }
Handle NEWFIELDDEF(const FieldDef& f) {
  Handle h = GETSP(FIELDDEF_BYTES);
  PUTFIELDDEF(h, f);
  return h;
}
const char* FIELDPICTURE(const FieldDef& f) {
  return f.picture ? reinterpret_cast<const char*>(SPADDR(f.picture)) : "";
}

void resetFields() {
  resetDbf();
  std::memset(fields, 0, sizeof fields);
  fieldCount = 0;
  showNames = 1;
  std::strcpy(fieldModeLine, SHOWING_NAMES_AT_START);
}

int FIELDMENU(int) { return 0; }
int PICKFIELD() { return FIELD_NO_PICK; }
void NEWFIELD() {}
void ADDDBFFIELD() {}
void REVISEFIELD(int) {}
void MOVEFIELD(Handle) {}
void DELFIELD(int) {}
int FIELDFORM(FieldDef&) { return 0; }
void RENDERFIELD(const FieldDef&, uint8_t*, int) {}
void DRAWFIELD(Handle) {}
void REDRAWFIELDS() {}
void ERASEFIELD(Handle) {}
void LIFTFIELDS(Plane*) {}
void DROPFIELDS() {}
void CLEARFIELDS() {}

}  // namespace pano
