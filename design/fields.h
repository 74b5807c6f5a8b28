// Fields: the FieldDef record kept in the handle pool, the table of 128
// Handles, the F4 field commands, the placeholders in fieldPlane, and the
// carrier that takes fields along when a box, an area or a field moves.
#pragma once
#include <cstdint>

#include "core/limits.h"
#include "core/planes.h"
#include "core/pool.h"

namespace pano {

constexpr int FIELD_NAME_BYTES = 12;
constexpr int FIELD_FORM_NAME_CHARS = 10;  // the NEW FIELD form's name input
constexpr int FIELD_PICTURE_CHARS = 68;    // fieldBuffer without its terminator
constexpr int FIELD_NO_PICK = -1;

// The field record. In the pool (and in the screen file) it is 35 bytes in
// this order with 16-bit words little-endian and no padding; GETFIELDDEF and
// PUTFIELDDEF convert, so the members here are naturally aligned.
struct FieldDef {
  char name[FIELD_NAME_BYTES];  // 0-terminated within the 12 bytes
  uint8_t type;                 // dBASE type letter
  uint16_t length;              // width in cells
  uint16_t isField;             // 1 database field, 0 memory variable
  uint16_t reserved1;
  uint16_t reserved2;
  Handle extraText1;
  Handle picture;  // 0-terminated picture text, NULL_HANDLE when none
  Handle extraText2;
  Handle extraText3;
  uint16_t isGet;  // 1 GET, 0 SAY
  uint16_t row;    // 0-based screen row (1..24)
  uint16_t col;    // 0-based screen column of the first cell
};
constexpr uint32_t FIELDDEF_BYTES = 35;
constexpr int FIELDDEF_WORDS_AT = FIELD_NAME_BYTES + 1;  // the words follow name and type

extern Handle fields[MAX_FIELDS];
extern int fieldCount;
extern uint16_t showNames;  // 1 placeholders show names, 0 formats
// The picture input of the NEW FIELD form: 68 characters and a terminator.
extern char fieldBuffer[FIELD_PICTURE_CHARS + 1];

// Copies of a record through its Handle. Copies (not pointers) because any
// GETSP may compact the pool and move the record.
FieldDef GETFIELDDEF(Handle h);
void PUTFIELDDEF(Handle h, const FieldDef& f);
// A new record in the pool holding f; its Handle.
Handle NEWFIELDDEF(const FieldDef& f);
// The picture text of a record ("" when none); valid until the next GETSP.
const char* FIELDPICTURE(const FieldDef& f);
// The template part of a picture text: what follows "@functions" and their
// blanks, or the whole text when it has no functions.
const char* PICTURETEMPLATE(const char* picture);

// Texts of the F4 menu's two run-time remark lines.
extern const char* const NO_DBF_REMARK;       // "   (no .DBF currently in use)"
extern const char* const SHOWING_NAMES_AT_START;  // "   (currently showing Field names)"
extern const char* const NOW_NAMES_REMARK;    // "  (now showing field names)"
extern const char* const NOW_FORMATS_REMARK;  // "  (now showing formats)"
extern char fieldModeLine[80];                // the mode line as it is now
extern const char* const NO_FIELDS_TEXT;      // M, D, R with no fields
extern const char* const MAX_FIELDS_TEXT;     // N, E with 128 fields placed

void resetFields();

int FIELDMENU(int flag);
int PICKFIELD();
void NEWFIELD();
void ADDDBFFIELD();
void REVISEFIELD(int index);
void MOVEFIELD(Handle field);
void DELFIELD(int index);
int FIELDFORM(FieldDef& f);
// Writes the placeholder into destination, which holds f.length cells: the
// name or the template over a bar of blanks covering the whole extent, cut at
// the extent; never more than limit cells are written (limit < 0: f.length).
void RENDERFIELD(const FieldDef& f, uint8_t* destination, int limit = -1);
void DRAWFIELD(Handle field);
void REDRAWFIELDS();
void ERASEFIELD(Handle field);
void LIFTFIELDS(Plane* plane);
void DROPFIELDS();
void CLEARFIELDS();

// The pieces of the F4 commands: the no-fields message, the F toggle and the
// colour preview that PICKCOLOR calls for C.
void NOFIELDSMSG();
void TOGGLEFIELDS();
void FIELDPREVIEW(uint16_t attr);
void FIELDCOLOR();
// Whether field index is on the carrier of the move in progress, and the
// carrier itself (for tests and the screen file).
bool FIELDCARRIED(int index);
const Plane* FIELDCARRIER();

}  // namespace pano
