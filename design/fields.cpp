// Fields (F4 / Alt-F): the field records in the pool, their placeholders in
// fieldPlane, the commands that place, revise, move and delete them, and the
// carrier that takes fields along while a box, an area or a field moves.
// No address read through a Handle is kept across a GETSP.
#include "design/fields.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "core/dispatch.h"
#include "core/display.h"
#include "core/screensave.h"
#include "core/undo.h"
#include "design/areaedit.h"
#include "design/boxes.h"
#include "design/dbf.h"
#include "design/fieldlength.h"
#include "design/fieldname.h"
#include "design/moveshape.h"
#include "ui/colordlg.h"
#include "ui/forms.h"
#include "ui/menus.h"

namespace pano {

Handle fields[MAX_FIELDS];
int fieldCount = 0;
uint16_t showNames = 1;
const char* const NO_DBF_REMARK = "   (no .DBF currently in use)";
const char* const SHOWING_NAMES_AT_START = "   (currently showing Field names)";
const char* const NOW_NAMES_REMARK = "  (now showing field names)";
const char* const NOW_FORMATS_REMARK = "  (now showing formats)";
const char* const NO_FIELDS_TEXT = "No fields on screen (any key to return)";
const char* const MAX_FIELDS_TEXT = "Max number of fields on screen";
char fieldModeLine[80];

namespace {

constexpr AttrWord CARRIER_BLINK = 0x8000;
constexpr AttrWord AREA_CARRIER_COLOR = 0x0F00;
constexpr int PICK_FAR = 10000;
constexpr int PREVIEW_LAST_COL = 48;  // the colour dialog stands from column 49 (1-based)

// The carrier: one Plane that holds the placeholders of the fields a move
// takes along, and where it started.
struct Carrier {
  Plane plane;
  int startTop = 0, startLeft = 0;
  bool carried[MAX_FIELDS] = {};
  bool anyCarried = false;
};
Carrier carrier;

// Cells of the field's extent that lie on the screen: a field may be longer
// than the room left of column 80, and nothing is ever drawn past it.
int visibleCells(const FieldDef& f) {
  if (f.col >= SCREEN_COLS) return 0;
  return std::min<int>(f.length, SCREEN_COLS - f.col);
}

// The last screen column of the field that a moving Plane must cover; a
// zero-length field counts as its first cell.
int lastCol(const FieldDef& f) {
  return std::max<int>(f.col, f.col + visibleCells(f) - 1);
}

bool onScreen(const FieldDef& f) { return f.row < SCREEN_ROWS && f.col < SCREEN_COLS; }

// The template part of a picture: after "@functions" and the blanks that
// follow them, or the whole text when it has no functions.
const char* templateOf(const char* picture) {
  if (picture[0] != '@') return picture;
  const char* t = picture;
  while (*t && *t != ' ') ++t;
  while (*t == ' ') ++t;
  return t;
}

}  // namespace

namespace {
// The eleven words of the record after name and type, in their pool order.
uint16_t* recordWords(FieldDef& f, int i) {
  uint16_t* words[] = {&f.length,     &f.isField, &f.reserved1,  &f.reserved2,
                       &f.extraText1, &f.picture, &f.extraText2, &f.extraText3,
                       &f.isGet,      &f.row,     &f.col};
  return words[i];
}
constexpr int RECORD_WORDS = 11;
static_assert(FIELDDEF_WORDS_AT + 2 * RECORD_WORDS == FIELDDEF_BYTES, "FieldDef layout");
}  // namespace

FieldDef GETFIELDDEF(Handle h) {
  const uint8_t* b = SPADDR(h);
  FieldDef f{};
  std::memcpy(f.name, b, FIELD_NAME_BYTES);
  f.type = b[FIELD_NAME_BYTES];
  for (int i = 0; i < RECORD_WORDS; ++i) {
    const uint8_t* w = b + FIELDDEF_WORDS_AT + 2 * i;
    *recordWords(f, i) = static_cast<uint16_t>(w[0] | w[1] << 8);
  }
  return f;
}

void PUTFIELDDEF(Handle h, const FieldDef& f) {
  uint8_t* b = SPADDR(h);
  FieldDef copy = f;
  std::memcpy(b, copy.name, FIELD_NAME_BYTES);
  b[FIELD_NAME_BYTES] = copy.type;
  for (int i = 0; i < RECORD_WORDS; ++i) {
    uint16_t v = *recordWords(copy, i);
    b[FIELDDEF_WORDS_AT + 2 * i] = static_cast<uint8_t>(v & 0xFF);
    b[FIELDDEF_WORDS_AT + 2 * i + 1] = static_cast<uint8_t>(v >> 8);
  }
}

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
  resetAreaEdit();
  std::memset(fields, 0, sizeof fields);
  fieldCount = 0;
  showNames = 1;
  std::strcpy(fieldModeLine, SHOWING_NAMES_AT_START);
  carrier = Carrier();
}

// The placeholder: the name (cut to the template's width) or the template,
// over a bar of blanks that covers the whole extent. A template longer than
// the field stops at the field's last cell (and at limit).
void RENDERFIELD(const FieldDef& f, uint8_t* destination, int limit) {
  int cells = limit < 0 ? f.length : std::min<int>(limit, f.length);
  if (cells <= 0) return;
  std::memset(destination, ' ', static_cast<size_t>(cells));
  const char* picture = FIELDPICTURE(f);
  const char* tmpl = templateOf(picture);
  int width = (picture[0] && tmpl[0]) ? static_cast<int>(std::strlen(tmpl)) : f.length;
  if (showNames) {
    int m = static_cast<int>(strnlen(f.name, FIELD_NAME_BYTES));
    std::memcpy(destination, f.name, static_cast<size_t>(std::min({m, width, cells})));
  } else if (picture[0] && tmpl[0]) {
    std::memcpy(destination, tmpl, static_cast<size_t>(std::min(width, cells)));
  }
}

void DRAWFIELD(Handle field) {
  FieldDef f = GETFIELDDEF(field);
  if (!onScreen(f)) return;
  if (!fieldPlane.rows[f.row]) fieldPlane.rows[f.row] = NEWROW(SCREEN_COLS, CELL_TRANSPARENT);
  f = GETFIELDDEF(field);
  RENDERFIELD(f, SPADDR(fieldPlane.rows[f.row]) + f.col, visibleCells(f));
  REPAINT(f.row, f.col, 1, visibleCells(f), 1);
}

void REDRAWFIELDS() {
  for (int i = 0; i < fieldCount; ++i) DRAWFIELD(fields[i]);
}

// Clears `cells` cells of fieldPlane's row from col and shows what lies below.
static void clearFieldCells(int row, int col, int cells) {
  if (row >= SCREEN_ROWS || col >= SCREEN_COLS) return;
  cells = std::min(cells, SCREEN_COLS - col);
  if (cells <= 0) return;
  if (fieldPlane.rows[row]) std::memset(SPADDR(fieldPlane.rows[row]) + col, 0, static_cast<size_t>(cells));
  REPAINT(row, col, 1, cells, COUNTPL());
}

void ERASEFIELD(Handle field) {
  FieldDef f = GETFIELDDEF(field);
  clearFieldCells(f.row, f.col, f.length);
}

int PICKFIELD() {
  int r = curRow - 1, k = curCol - 1;
  int best = PICK_FAR, result = FIELD_NO_PICK;
  for (int i = 0; i < fieldCount; ++i) {
    FieldDef f = GETFIELDDEF(fields[i]);
    if (f.row == r && f.col <= k && k <= f.col + f.length - 1) return i;
    int d = 2 * std::abs(k - f.col) + 5 * std::abs(r - f.row);
    if (d < best) {
      best = d;
      result = i;
    }
  }
  return result;
}

static void freeText(Handle h) {
  if (h && SPLIVE(h)) FREESP(h);
}

static void freeRecord(Handle h) {
  FieldDef f = GETFIELDDEF(h);
  for (Handle t : {f.extraText1, f.picture, f.extraText2, f.extraText3}) freeText(t);
  FREESP(h);
}

void DELFIELD(int index) {
  if (index < 0 || index >= fieldCount) return;
  ERASEFIELD(fields[index]);
  freeRecord(fields[index]);
  std::memmove(&fields[index], &fields[index + 1], sizeof(Handle) * (fieldCount - index - 1));
  fields[--fieldCount] = NULL_HANDLE;
}

void CLEARFIELDS() {
  for (int i = 0; i < fieldCount; ++i) freeRecord(fields[i]);
  std::memset(fields, 0, sizeof fields);
  fieldCount = 0;
}

// ---- the carrier ---------------------------------------------------------

static bool liesOn(const Plane* p, const FieldDef& f) {
  return INPL(p, f.row, f.col) && INPL(p, f.row, lastCol(f));
}

// The Plane that shows the field's first cell when the fields are not there.
static Plane* ownerBelowFields(const FieldDef& f) {
  FREEPL(&fieldPlane);
  Plane* q = OWNERPL(f.row, f.col);
  ADDPL(&fieldPlane, 0);
  return q;
}

static void carry(int i) {
  FieldDef f = GETFIELDDEF(fields[i]);
  Plane& c = carrier.plane;
  int r = f.row - c.top, at = f.col - c.left;
  if (!c.rows[r]) c.rows[r] = NEWROW(c.width, CELL_TRANSPARENT);
  f = GETFIELDDEF(fields[i]);
  RENDERFIELD(f, SPADDR(c.rows[r]) + at, c.width - at);
  carrier.carried[i] = true;
  carrier.anyCarried = true;
  ERASEFIELD(fields[i]);
}

void LIFTFIELDS(Plane* plane) {
  Plane& c = carrier.plane;
  c = Plane();
  c.top = plane->top;
  c.left = plane->left;
  c.height = plane->height;
  c.width = plane->width;
  carrier.startTop = c.top;
  carrier.startLeft = c.left;
  c.attr = static_cast<uint16_t>((areaActive ? AREA_CARRIER_COLOR : fieldPlane.attr) | CARRIER_BLINK);
  c.fill = CELL_TRANSPARENT;
  c.relative = 1;
  std::fill(std::begin(carrier.carried), std::end(carrier.carried), false);
  carrier.anyCarried = false;
  MARKPL(plane);
  for (int i = 0; i < fieldCount; ++i) {
    FieldDef f = GETFIELDDEF(fields[i]);
    if (!liesOn(plane, f)) continue;
    Plane* q = ownerBelowFields(f);
    int k = q ? FINDPL(q) : -1;
    if (q != plane && (k < 0 || !marks[k])) continue;
    carry(i);
  }
  if (carrier.anyCarried) ADDPL(&c, 1);
}

void DROPFIELDS() {
  if (!carrier.anyCarried) return;
  Plane& c = carrier.plane;
  FREEPL(&c);
  for (Handle& row : c.rows)
    if (row) row = FREEROW(row);
  int drow = c.top - carrier.startTop, dcol = c.left - carrier.startLeft;
  for (int i = 0; i < fieldCount; ++i) {
    if (!carrier.carried[i]) continue;
    FieldDef f = GETFIELDDEF(fields[i]);
    f.row = static_cast<uint16_t>(f.row + drow);
    f.col = static_cast<uint16_t>(f.col + dcol);
    PUTFIELDDEF(fields[i], f);
    DRAWFIELD(fields[i]);
  }
  carrier.anyCarried = false;
}

bool FIELDCARRIED(int index) { return carrier.anyCarried && carrier.carried[index]; }
const Plane* FIELDCARRIER() { return &carrier.plane; }

// ---- commands ------------------------------------------------------------

void NOFIELDSMSG() {
  int pos = GETPOS();
  BEEP();
  SETPOS(1, 1);
  curAttr = 0x7000;
  CLREOL();
  PUTSTR(NO_FIELDS_TEXT);
  GETKEY();
  curAttr = 0x0F00;
  RESTPOS(pos);
  TOPLINE();
}

void TOGGLEFIELDS() {
  showNames = static_cast<uint16_t>(1 - showNames);
  std::strcpy(fieldModeLine, showNames ? NOW_NAMES_REMARK : NOW_FORMATS_REMARK);
  REDRAWFIELDS();
}

void FIELDPREVIEW(AttrWord a) {
  fieldPlane.attr = a;
  for (int i = 0; i < fieldCount; ++i) {
    FieldDef f = GETFIELDDEF(fields[i]);
    if (f.col > PREVIEW_LAST_COL) continue;
    REPAINT(f.row, f.col, 1, std::min<int>(PREVIEW_LAST_COL - f.col, f.length), 1);
  }
}

// ---- the NEW FIELD form ----------------------------------------------------

char fieldBuffer[FIELD_PICTURE_CHARS + 1];

namespace {

// The form's values: the line editor keeps a 1-letter input as text, so the
// type and the F/M answer are 16-bit words holding the letter and a 0.
struct FieldFormValues {
  char name[FIELD_NAME_BYTES];
  uint16_t type, length, fieldOrMemory, displayOnly;
};
FieldFormValues formValues;

void trimInPlace(char* s) {
  size_t n = std::strlen(s), from = 0;
  while (n > 0 && (s[n - 1] == ' ' || s[n - 1] == '\t')) --n;
  while (from < n && (s[from] == ' ' || s[from] == '\t')) ++from;
  std::memmove(s, s + from, n - from);
  s[n - from] = 0;
}

void bindForm(const FieldDef& f) {
  std::memcpy(formValues.name, f.name, FIELD_NAME_BYTES);
  formValues.name[FIELD_NAME_BYTES - 1] = 0;
  formValues.type = f.type;
  formValues.length = f.length;
  formValues.fieldOrMemory = f.isField == 1 ? 'F' : 'M';
  formValues.displayOnly = f.isGet == 0;
  void* values[NEWFIELD_INPUTS] = {formValues.name,           &formValues.type,
                                   &formValues.length,        &formValues.fieldOrMemory,
                                   &formValues.displayOnly,   fieldBuffer};
  for (int i = 0; i < NEWFIELD_INPUTS; ++i) newFieldInputs[i].value = values[i];
  newFieldInputs[2].validate = CHECKFIELDLENGTH;
  BINDNAMEINPUT(newFieldInputs[0]);
}

// Whether the table has room; otherwise the limit message (nothing changes).
bool roomForField() {
  if (fieldCount < MAX_FIELDS) return true;
  int pos = GETPOS();
  RESTSCREEN();
  RESTPOS(pos);
  MESSAGE(1, MAX_FIELDS_TEXT);
  return false;
}

Handle newPictureText(const char* text) {
  Handle p = GETSP(static_cast<uint32_t>(std::strlen(text) + 1));
  std::strcpy(reinterpret_cast<char*>(SPADDR(p)), text);
  return p;
}

// Adds the record at the end of the table and shows it.
void appendField(Handle h) {
  fields[fieldCount] = h;
  DRAWFIELD(h);
  ++fieldCount;
}

}  // namespace

int FIELDFORM(FieldDef& f) {
  bindForm(f);
  OPENWIN(newFieldWindow, frameAttr);
  curAttr = textAttr;
  CLEARWIN(newFieldWindow);
  // ^W elsewhere accepts without visiting the name or the length: no name, or
  // a C or N field still without a length, is refused and the form runs again.
  for (;;) {
    if (!DOFORM(newFieldPrompts, NEWFIELD_PROMPTS, newFieldInputs, NEWFIELD_INPUTS)) return 0;
    if (!FIELDLENGTHMISSING(formValues.type & 0xFF, formValues.length) && NAMEOK(formValues.name)) break;
    BEEP();
  }
  trimInPlace(fieldBuffer);
  std::memcpy(f.name, formValues.name, FIELD_NAME_BYTES);
  f.type = static_cast<uint8_t>(formValues.type & 0xFF);
  f.length = FIELDLENGTHOF(f.type, formValues.length);
  f.isField = (formValues.fieldOrMemory & 0xFF) == 'F';
  f.isGet = formValues.displayOnly ? 0 : 1;
  return 1;
}

void NEWFIELD() {
  if (!roomForField()) return;
  int pos = GETPOS();
  FieldDef f{};
  std::memset(f.name, ' ', FIELD_FORM_NAME_CHARS);
  f.isField = 1;
  f.isGet = 1;
  f.row = static_cast<uint16_t>(curRow - 1);
  f.col = static_cast<uint16_t>(curCol - 1);
  Handle h = NEWFIELDDEF(f);
  std::memset(fieldBuffer, 0, sizeof fieldBuffer);
  if (!FIELDFORM(f)) {
    FREESP(h);
    RESTSCREEN();
    RESTPOS(pos);
    return;
  }
  if (fieldBuffer[0]) f.picture = newPictureText(fieldBuffer);
  PUTFIELDDEF(h, f);
  RESTSCREEN();
  RESTPOS(pos);
  appendField(h);
}

void ADDDBFFIELD() {
  if (!roomForField()) return;
  int pos = GETPOS();
  int k = dbfName[0] || SELECTDBF() >= 1 ? PICKDBFFIELD() : -1;
  RESTSCREEN();
  RESTPOS(pos);
  if (k < 0) return;
  FieldDef f{};
  const DbfField& e = dbfFields[k];
  std::memcpy(f.name, e.name, FIELD_NAME_BYTES);
  f.type = e.type;
  f.length = e.length;
  f.isField = e.isField;
  f.isGet = 1;
  f.row = static_cast<uint16_t>(curRow - 1);
  f.col = static_cast<uint16_t>(curCol - 1);
  appendField(NEWFIELDDEF(f));
}

// Puts the form's new picture (fieldBuffer) into the record: the old text is
// reused when the new one fits in it.
static void revisePicture(FieldDef& f) {
  if (!fieldBuffer[0]) {
    if (f.picture) FREESP(f.picture);
    f.picture = NULL_HANDLE;
    return;
  }
  if (f.picture && std::strcmp(FIELDPICTURE(f), fieldBuffer) == 0) return;
  if (f.picture && std::strlen(fieldBuffer) + 1 <= SPLEN(f.picture)) {
    std::strcpy(reinterpret_cast<char*>(SPADDR(f.picture)), fieldBuffer);
    return;
  }
  if (f.picture) FREESP(f.picture);
  f.picture = newPictureText(fieldBuffer);
}

void REVISEFIELD(int index) {
  int pos = GETPOS();
  Handle h = fields[index];
  FieldDef work = GETFIELDDEF(h);
  std::memset(fieldBuffer, ' ', FIELD_PICTURE_CHARS);
  fieldBuffer[FIELD_PICTURE_CHARS] = 0;
  const char* old = FIELDPICTURE(work);
  std::memcpy(fieldBuffer, old, std::min<size_t>(std::strlen(old), FIELD_PICTURE_CHARS));
  int oldLength = work.length;
  if (FIELDFORM(work)) {
    FieldDef f = GETFIELDDEF(h);
    std::memcpy(f.name, work.name, FIELD_NAME_BYTES);
    f.type = work.type;
    f.length = work.length;
    f.isField = work.isField;
    f.isGet = work.isGet;
    revisePicture(f);
    PUTFIELDDEF(h, f);
  }
  RESTSCREEN();
  RESTPOS(pos);
  FieldDef f = GETFIELDDEF(h);
  clearFieldCells(f.row, f.col, oldLength);
  DRAWFIELD(h);
}

namespace {
// The Plane a field moves on; static so that it outlives a move that a test
// script ends half-way.
Plane fieldMovePlane;
Box fieldMoveBox;
}  // namespace

void MOVEFIELD(Handle field) {
  FieldDef f = GETFIELDDEF(field);
  Plane& p = fieldMovePlane;
  p = Plane();
  p.top = static_cast<int16_t>(f.row);
  p.left = static_cast<int16_t>(f.col);
  p.height = 1;
  p.width = static_cast<uint16_t>(std::max(1, visibleCells(f)));
  p.attr = 0x7000;
  p.fill = ' ';
  p.relative = 1;
  ADDPL(&p, 1);
  fieldMoveBox = Box{&p, nullptr, 0, 1};
  MOVEBOX(&fieldMoveBox);
  FREEPL(&p);
  // A zero-length field leaves its one cell of the moving Plane uncovered.
  REPAINT(p.top, p.left, 1, p.width, COUNTPL());
}

void FIELDCOLOR() {
  int pos = GETPOS();
  fieldPlane.attr = PICKCOLOR("FIELD COLOR", fieldPlane.attr, FIELDPREVIEW, 1);
  REDRAWFIELDS();
  RESTPOS(pos);
}

// Runs M, D or R on the field nearest the cursor, or shows the no-fields
// message.
static void onPickedField(void (*command)(int)) {
  int i = PICKFIELD();
  if (i == FIELD_NO_PICK) NOFIELDSMSG();
  else command(i);
}

static void moveIndex(int i) { MOVEFIELD(fields[i]); }

// Undo step names of the commands that change the design, by item (item 0
// chooses the .DBF and changes nothing).
static constexpr const char* FIELD_STEPS[] = {
    "", "field from .DBF", "new field", "field move", "field delete", "field revise",
    "field display", "field colour"};

// One command of the menu; returns true when the menu is to be shown again.
static bool fieldCommand(int k, int pos) {
  switch (k) {
    case 0:
      SAVSCREEN();
      fieldMenu.startItem = static_cast<int16_t>(SELECTDBF());
      RESTSCREEN();
      RESTPOS(pos);
      return true;
    case 1: RESTPOS(pos); ADDDBFFIELD(); break;
    case 2: RESTPOS(pos); NEWFIELD(); break;
    case 3: RESTSCREEN(); RESTPOS(pos); onPickedField(moveIndex); break;
    case 4: RESTSCREEN(); RESTPOS(pos); onPickedField(DELFIELD); break;
    case 5:
      RESTPOS(pos);
      if (PICKFIELD() == FIELD_NO_PICK) {
        RESTSCREEN();
        NOFIELDSMSG();
      } else {
        REVISEFIELD(PICKFIELD());
      }
      break;
    case 6: RESTSCREEN(); TOGGLEFIELDS(); RESTPOS(pos); break;
    case 7: RESTSCREEN(); FIELDCOLOR(); RESTPOS(pos); break;
    case KEY_F1: BEEP(); RESTSCREEN(); RESTPOS(pos); break;
    default: RESTSCREEN(); RESTPOS(pos); break;  // the letter prompt beeped already
  }
  return false;
}

int FIELDMENU(int flag) {
  int pos = GETPOS();
  SAVSCREEN();
  fieldMenu.headings[FIELD_SHOW_REMARK] = fieldModeLine;
  if (dbfStatus[0]) fieldMenu.headings[FIELD_DBF_REMARK] = dbfStatus;
  int k;
  while (fieldCommand(k = flag ? PULLDOWN(fieldMenu) : QUICKMENU(fieldQuick), pos)) {
    if (dbfStatus[0]) fieldMenu.headings[FIELD_DBF_REMARK] = dbfStatus;
  }
  if (k >= 1 && k < static_cast<int>(std::size(FIELD_STEPS))) NAMESTEP(FIELD_STEPS[k]);
  return 0;
}

const char* PICTURETEMPLATE(const char* picture) { return templateOf(picture); }

}  // namespace pano
