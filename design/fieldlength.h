// The widths the NEW FIELD form gives the field types: a dBASE date is always
// 8 characters wide and a logical value 1, whatever the length input holds;
// a character or numeric field needs at least one cell, or it would be
// invisible on the screen and still generate its SAY or GET.
#pragma once
#include <cstdint>

namespace pano {

// The length input's check: below 256, and not 0 when the type input holds
// C or N.
int CHECKFIELDLENGTH(void* value);
// Whether an accepted form's type and length still lack a width (C or N, 0).
bool FIELDLENGTHMISSING(int type, uint16_t length);
// The length a field of this type takes on accepting the form.
uint16_t FIELDLENGTHOF(int type, uint16_t length);

}  // namespace pano
