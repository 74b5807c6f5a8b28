// The field-entry line editor: edits one value in place under a picture
// template and returns the key that ended the edit. Only insertMode (core
// display layer) outlives a call.
#pragma once

#include "core/keys.h"

namespace pano {

constexpr int FIELD_MAX = 255;

// What an xBase READ adds to an edit: the "@!" function (a letter typed into
// any template position is upper-cased; literals stay as they are) and the
// keys that move between GETs, which end the edit instead of being typed
// (0-terminated, or none).
struct GetRules {
  bool upper = false;
  const KeyCode* enders = nullptr;
};

// value points at storage of the type: 'C' text of width+1 bytes, 'N' a
// uint16_t/int16_t, 'B' a uint8_t, 'L' a uint16_t (0 or 1), 'F' an xBase
// number held as its text (width+1 bytes; digits, sign and point, laid out
// in the template at the end as NUMBERTEXT does). picture may be
// null (the type's default template). rawChars types ^W, Esc, ^J, Ins, Del and
// Backspace as characters. Every character is drawn as its glyph (a line
// feed typed as text too).
int GETFIELD(void* value, int width, char type, int row, int col, const char* picture,
             bool rawChars = false);
int GETFIELD(void* value, int width, char type, int row, int col, const char* picture,
             bool rawChars, const GetRules& rules);

// Writes the value formatted at (row, col) in the current attribute, every
// character as its glyph; rawChars is taken for the callers' symmetry with
// GETFIELD.
void SHOWFIELD(const void* value, int width, char type, int row, int col, const char* picture,
               bool rawChars = false);

// Reads the number that text (width characters under the template tmpl)
// holds and writes it back laid out in the template: the digits right-aligned
// before the template's ".", as many decimals as follow it (rounded), a "-"
// before a negative number, blanks for the unused positions (a literal among
// them included), and "*" in every position when the number does not fit.
void NUMBERTEXT(char* text, const char* tmpl, int width);

}  // namespace pano
