// One GET of try mode's READ, edited as an xBase READ edits it: the cursor
// starts on the first editable position, the editing keys (Home, End, Left,
// Right, Ins, Del, Backspace, ^Y, ^U) work inside the GET, a number takes its
// sign and a point that jumps to its decimals, and a GET left without a change
// keeps its value. The template tests are the line editor's; the rules of a
// READ are this layer's own.
#pragma once
#include "ui/lineedit.h"

namespace pano {

// A GET as the READ edits it. value is what the variable holds: for a
// number its text laid out in the template (NUMBERTEXT), for a date
// MM/DD/YY, for a logical one letter. tmpl is the full template (a date's
// "99/99/99", a logical's "L").
struct ReadGet {
  char type;   // the dBASE type: C, N, D or L
  bool upper;  // "@!" (and every logical): letters are upper-cased
  int row, col, width;  // 1-based screen cell of the first position
  const char* tmpl;
  char* value;  // width characters and a terminator
};

// Edits the GET in hiliteAttr and returns the key that leaves it: Enter,
// Up, Down, Tab, Shift-Tab, PgUp, PgDn, ^W or Esc; Left or Backspace on the
// first editable position; or the character (or Right) that passes the
// last one. The value changes only when the GET was edited (not after ^U).
int READGET(ReadGet& g);

// Reads the number that text (width characters under the template tmpl)
// holds and writes it back laid out in the template: the digits right-aligned
// before the template's ".", as many decimals as follow it (rounded), a "-"
// before a negative number, blanks for the unused positions (a literal among
// them included), and "*" in every position when the number does not fit.
void NUMBERTEXT(char* text, const char* tmpl, int width);

// The number that text (width characters under the template tmpl) holds,
// read as NUMBERTEXT reads it: a literal among the digits ("1,234") is no
// end of the number.
double NUMBERVALUE(const char* text, const char* tmpl, int width);

}  // namespace pano
