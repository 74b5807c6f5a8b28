// The GET clause dialog: a form over the five clauses of one field, checked
// input by input, written back through WRITECLAUSES when accepted with ^W.
#include "design/clausedlg.h"

#include <cstring>
#include <string>

#include "core/display.h"
#include "core/screensave.h"
#include "core/undo.h"
#include "design/fields.h"
#include "design/getclauses.h"
#include "ui/forms.h"
#include "ui/menus.h"

namespace pano {

// Edits the clauses of one picked GET field in a window and stores them in the field's record. The
// clause texts are copied into blank-padded buffers that the form works on, then trimmed back into
// a GetClauses value. Each input is checked for a faulty expression, and a second check covers the
// form as a whole, including rules that span inputs. The record is written and the undo step named
// only after both have passed; leaving the form changes nothing.
const char* const CLAUSE_STEP = "GET clauses";

namespace {

const char* const SAY_REFUSED = "Clauses belong to GET fields; this one is display only: ";
const char* const HALF_RANGE = "RANGE needs both bounds, or neither ";
const char* const RANGE_TYPES = "RANGE is for N and D fields only ";

// The order is shared with the three arrays in bind, so a new input goes into all of them at the
// same place. INPUTS stays last because it serves as the count.
enum { IN_VALID, IN_WHEN, IN_LOW, IN_HIGH, IN_MESSAGE, IN_COLOR, INPUTS };

// A clause input covers columns 18 to 72 (18 + 55 - 1), within the window's last column, 74.
constexpr int16_t TOP = 5, LEFT = 5, HEIGHT = 14, WIDTH = 70, INPUT_COL = 18;

const FormPrompt PROMPTS[] = {
    {TOP + 2, LEFT + 2, "VALID:"},
    {TOP + 3, LEFT + 2, "WHEN:"},
    {TOP + 5, LEFT + 2, "RANGE from:"},
    {TOP + 5, LEFT + 37, "to:"},
    {TOP + 7, LEFT + 2, "MESSAGE:"},
    {TOP + 8, LEFT + 2, "COLOR:"},
    {TOP + 10, LEFT + 2, "(expressions as in the program: \"text\", (a+b), ...)"},
    {TOP + 11, LEFT + 5, "(^W when done, Esc to abort)"},
};

// The buffers the form edits: the text padded with blanks to the width.
struct Buffers {
  char text[INPUTS][CLAUSE_INPUT_CHARS + 1];
};

// Undoes the padding of fill: "  ab " gives first 2 and last 3, so two characters are kept. An
// all-blank input has no first and becomes an empty string, which formFault counts as a missing
// bound.
std::string trimmed(const char* s) {
  std::string t(s);
  const size_t first = t.find_first_not_of(' '), last = t.find_last_not_of(' ');
  return first == std::string::npos ? std::string() : t.substr(first, last - first + 1);
}

// The input's check: the fault of the expression, shown on the top line.
int checkExpression(void* value) {
  const char* fault = CLAUSEFAULT(trimmed(static_cast<const char*>(value)));
  if (!fault) {
    TOPLINE();
    return 1;
  }
  MESSAGE(0, " Not taken: ", fault, " ");
  return 0;
}

// The buffer needs width + 1 bytes. Text longer than the width is cut.
void fill(char* buffer, const std::string& s, int width) {
  std::memset(buffer, ' ', static_cast<size_t>(width));
  std::memcpy(buffer, s.data(), std::min<size_t>(s.size(), static_cast<size_t>(width)));
  buffer[width] = 0;
}

// The inputs keep pointers into b, so b must stay in place for as long as the form runs.
void bind(FormInput* inputs, Buffers& b, const GetClauses& c) {
  const std::string* values[INPUTS] = {&c.valid, &c.when, &c.rangeLow, &c.rangeHigh, &c.message, &c.color};
  const int16_t rows[INPUTS] = {TOP + 2, TOP + 3, TOP + 5, TOP + 5, TOP + 7, TOP + 8};
  const int16_t cols[INPUTS] = {INPUT_COL, INPUT_COL, INPUT_COL, LEFT + 41, INPUT_COL, INPUT_COL};
  for (int i = 0; i < INPUTS; ++i) {
    const int width = (i == IN_LOW || i == IN_HIGH) ? RANGE_INPUT_CHARS : CLAUSE_INPUT_CHARS;
    fill(b.text[i], *values[i], width);
    inputs[i] = FormInput{rows[i], cols[i], static_cast<int16_t>(width), 'C', 0, b.text[i], nullptr,
                          checkExpression, true};
  }
}

GetClauses taken(const Buffers& b, const GetClauses& old) {
  GetClauses c = old;  // lines this version does not know stay as they were
  c.valid = trimmed(b.text[IN_VALID]);
  c.when = trimmed(b.text[IN_WHEN]);
  c.rangeLow = trimmed(b.text[IN_LOW]);
  c.rangeHigh = trimmed(b.text[IN_HIGH]);
  c.message = trimmed(b.text[IN_MESSAGE]);
  c.color = trimmed(b.text[IN_COLOR]);
  return c;
}

// What the whole form may not hold, or nullptr.
const char* formFault(const GetClauses& c, const FieldDef& f) {
  for (const std::string* s : {&c.valid, &c.when, &c.rangeLow, &c.rangeHigh, &c.message, &c.color})
    if (const char* fault = CLAUSEFAULT(*s)) return fault;
  // True when exactly one bound is filled; two empty bounds simply mean no RANGE.
  if (c.rangeLow.empty() != c.rangeHigh.empty()) return HALF_RANGE;
  if (c.hasRange() && f.type != 'N' && f.type != 'D') return RANGE_TYPES;
  return nullptr;
}

// Runs the form until it is accepted with a sound content (true) or left.
bool edit(GetClauses& c, const FieldDef& f) {
  // A name may fill its bytes with no closing zero, hence strnlen. The window holds only a pointer
  // to the title, so the string must outlive it.
  const std::string title = " GET CLAUSES: " + std::string(f.name, strnlen(f.name, FIELD_NAME_BYTES)) + " ";
  const WindowDef win{title.c_str(), TOP, LEFT, HEIGHT, WIDTH};
  Buffers b;
  FormInput inputs[INPUTS];
  bind(inputs, b, c);
  OPENWIN(win, frameAttr);
  // The buffers are bound once, before the loop, so a refused form comes back with the text as
  // typed. c is assigned only on success.
  for (;;) {
    if (!DOFORM(PROMPTS, sizeof PROMPTS / sizeof PROMPTS[0], inputs, INPUTS)) return false;
    const GetClauses edited = taken(b, c);
    if (const char* fault = formFault(edited, f)) {
      MESSAGE(1, " Not taken: ", fault);
      continue;
    }
    c = edited;
    return true;
  }
}

}  // namespace

void CLAUSEDIALOG() {
  const int pos = GETPOS();
  const int index = PICKFIELD();
  if (index < 0) {
    NOFIELDSMSG();
    return;
  }
  FieldDef f = GETFIELDDEF(fields[index]);
  if (f.isGet != 1) {
    MESSAGE(1, SAY_REFUSED, std::string(f.name, strnlen(f.name, FIELD_NAME_BYTES)).c_str());
    RESTPOS(pos);
    TOPLINE();
    return;
  }
  GetClauses c = READCLAUSES(f);
  SAVSCREEN();
  const bool accepted = edit(c, f);
  RESTSCREEN();
  RESTPOS(pos);
  TOPLINE();
  if (!accepted) return;
  // The record is fetched again after the form, so the clauses go into its present state and not
  // into the copy taken before.
  f = GETFIELDDEF(fields[index]);
  WRITECLAUSES(f, c);
  PUTFIELDDEF(fields[index], f);
  NAMESTEP(CLAUSE_STEP);
}

}  // namespace pano
