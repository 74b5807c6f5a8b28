// The GET clauses in try mode, as a Clipper 5 READ runs them: a GET whose
// WHEN is the literal .F. is skipped, a RANGE of two literals is enforced
// for N and D GETs ("Range: low - high" on the top line until a key), a
// VALID of the literal .F. refuses, a COLOR of a quoted colour string
// ("W+/R,GR+/R") shows the GET in its colours, and a MESSAGE that is a quoted text is
// shown centred on row 25 while its GET is active (the READ blanks that row
// when any GET has a message). Try mode evaluates no other xBase: the
// clauses it cannot evaluate are named on the top line while their GET is
// active. Only the display changes here.
#pragma once
#include <string>

#include "design/fields.h"

namespace pano {

struct TryClauses {
  bool skipped = false;   // WHEN .F.
  bool refuses = false;   // VALID .F.
  bool ranged = false;    // RANGE of two literals of the GET's type
  double low = 0, high = 0;  // numbers, or dates as yyyymmdd
  std::string rangeText;  // "Range: 1 - 100"
  bool coloured = false;  // COLOR of a quoted colour string
  uint16_t unselected = 0, selected = 0;  // its two colours (AttrWords)
  bool hasMessage = false;
  std::string message;
  std::string unevaluated;  // "VALID, COLOR", or "" when try mode runs them all
};

TryClauses TRYCLAUSES(const FieldDef& f);

// The READ begins: with any message, row 25 becomes blank in the screen
// colour, as READ MSG AT clears its row.
void TRYREADBEGIN(bool anyMessage);
// The GET named name becomes active, and is left: its message and its note.
void TRYENTER(const TryClauses& c, const std::string& name, bool anyMessage);
void TRYLEAVE(bool anyMessage);
// Whether the value the GET ends with is taken. value is the GET's text
// (type 'N' or 'D'), changed whether it was edited in this visit; a number
// is read under its template tmpl (its literals, as in "9,999", are no part
// of the number), or as plain digits without one. A refused RANGE shows its
// text on the top line and waits for a key.
bool TRYACCEPTS(const TryClauses& c, char type, const char* value, bool changed,
                const char* tmpl = nullptr);

}  // namespace pano
