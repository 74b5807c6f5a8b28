// The form that generated code shows, as data: the colours and SAY runs of
// its display, the colours of its field section, the order of its field
// lines and the initial values of its memory variables. The code generator
// writes them as source; try mode shows and reads them. Reads the design only.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "design/fields.h"

namespace pano {

// One SAY line of the display: text at a 0-based cell, in the colour of the
// SET COLOR line it stands under.
struct SayRun {
  int row, col;
  std::string text;
};

// Where a SAY run stands, without its text: len cells of the composed image
// from (row, col), the text being their characters.
struct SaySpan {
  int row, col, len;
};

// The colours of the display's SET COLOR lines, in the order they are
// written: the box colours met going down the stack, the screen colour last.
std::vector<uint16_t> DISPLAYCOLORS();
// The SAY runs of one colour over a composed image (COMPOSE).
std::vector<SayRun> SAYRUNS(const uint16_t* image, uint16_t color);
// The same runs as spans of the image, for callers that read the characters
// straight from it.
std::vector<SaySpan> SAYSPANS(const uint16_t* image, uint16_t color);

// The screen the display part of a program leaves, rows 0 to 24: blanks in
// the screen colour (CLEAR) under every SAY run in its colour; character |
// attribute << 8 per cell, as video memory holds it.
void DISPLAYIMAGE(uint16_t* screen);

// The field section's SET COLOR line: the standard colour (SAY fields) and
// the enhanced colour (GET fields).
struct FieldColors {
  uint16_t standard, enhanced;
};
FieldColors FIELDCOLORS();
// The colour in which generated code shows a field.
uint16_t FIELDSHOWN(const FieldDef& f);

// The field records in the order of their @ lines: by position, row by row;
// fields at one position keep their table order.
std::vector<FieldDef> FIELDORDER();

// The picture a field's @ line carries: its own, except that a numeric
// memory variable whose picture has no template gets a template of nines as
// wide as the field was painted. Without one its GET would take the ten
// cells a number shows in, over whatever is painted to its right.
std::string GETPICTURE(const FieldDef& f);

// The initial value that a memory variable's STORE line declares, as source;
// "" for a type without one. A database field starts with the same empty
// value of its type.
std::string STOREVALUE(const FieldDef& f);

}  // namespace pano
