// Field widths by type for the NEW FIELD form (see fieldlength.h).
#include "design/fieldlength.h"

#include <cstring>

#include "ui/forms.h"

namespace pano {

namespace {
constexpr int TYPE_INPUT = 1;  // the form's type input, bound before the form runs
constexpr uint16_t DATE_WIDTH = 8, LOGICAL_WIDTH = 1;
}  // namespace

bool FIELDLENGTHMISSING(int type, uint16_t length) {
  return length == 0 && (type == 'C' || type == 'N');
}

uint16_t FIELDLENGTHOF(int type, uint16_t length) {
  if (type == 'D') return DATE_WIDTH;
  if (type == 'L') return LOGICAL_WIDTH;
  return length;
}

int CHECKFIELDLENGTH(void* value) {
  if (!CHECKLENGTH(value)) return 0;
  uint16_t length, type = 0;
  std::memcpy(&length, value, sizeof length);  // the values may sit in packed records
  if (const void* t = newFieldInputs[TYPE_INPUT].value) std::memcpy(&type, t, sizeof type);
  return !FIELDLENGTHMISSING(type & 0xFF, length);
}

}  // namespace pano
