// The clauses a GET may carry beyond its picture (VALID, WHEN, RANGE,
// MESSAGE, COLOR), kept in the three spare text items of the field record so
// that a design with clauses is still an ordinary screen file.
//
// Storage: extraText1 holds the VALID condition, extraText2 the WHEN
// condition, extraText3 the rest as lines joined by a line feed (0x0A), each
// "RANGE low,high", "MESSAGE expr" or "COLOR expr", where every value is the
// xBase expression exactly as the user wrote it (a message or a colour is
// normally a quoted string). An expression never holds a line end, so the
// line feed cannot be mistaken. A line of another keyword is kept as it is.
// A clause that is not set has no text: a field with no clauses has all three
// items absent, exactly as a design without clauses is written.
#pragma once
#include <string>
#include <vector>

#include "design/fields.h"

namespace pano {

struct GetClauses {
  std::string valid;
  std::string when;
  std::string rangeLow;   // RANGE is set when either bound is set
  std::string rangeHigh;
  std::string message;
  std::string color;
  std::vector<std::string> otherLines;  // lines of extraText3 this version does not know
  bool empty() const;
  bool hasRange() const { return !rangeLow.empty() || !rangeHigh.empty(); }
};

// The extraText3 form of the clauses other than VALID and WHEN ("" when none),
// and back. DECODECLAUSEREST fills only range, message, color and otherLines.
std::string ENCODECLAUSEREST(const GetClauses& c);
void DECODECLAUSEREST(const std::string& text, GetClauses& c);

// Whether a record has any clause text at all (a quick test before reading).
inline bool HASCLAUSES(const FieldDef& f) { return f.extraText1 || f.extraText2 || f.extraText3; }
// The clauses of a record, read through its three text Handles.
GetClauses READCLAUSES(const FieldDef& f);
// Replaces the three texts of f by those of c (freeing the old ones, an empty
// text becomes an absent item); the caller writes f back with PUTFIELDDEF.
void WRITECLAUSES(FieldDef& f, const GetClauses& c);

// nullptr when expr may stand in a clause; otherwise the reason it may not:
// unbalanced quotes or brackets, a line end or a Ctrl-Z.
const char* CLAUSEFAULT(const std::string& expr);

// Splits "low,high" at its first comma outside quotes and brackets; false
// when there is no such comma.
bool SPLITRANGE(const std::string& text, std::string& low, std::string& high);

}  // namespace pano
