// The GET clauses (design/getclauses.h) as the dBASE III program writes
// them: RANGE, which dBASE III has, on the GET's own line, and one comment
// line that names the clauses it has not (VALID, WHEN, MESSAGE, COLOR), so
// that nothing of the design is dropped without a word. A design without
// clauses gets nothing from here, so its code stays byte for byte the same.
#pragma once
#include <string>

#include "design/fields.h"

namespace pano {

// " RANGE low,high" for a GET with a RANGE clause, else "".
std::string DBASERANGE(const FieldDef& f);
// "\r\n* ..." naming the kinds of clause the design's GETs hold that the
// dBASE III program leaves out; "" when there are none.
std::string DBASELEFTOUT();

}  // namespace pano
