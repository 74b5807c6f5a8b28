// The clauses in the dBASE III program: what it writes and what it names as
// left out.
#include "files/clausecode.h"

#include "design/getclauses.h"

namespace pano {

// Empty unless the field is a GET whose clauses hold a range; bounds 1 and 10 give " RANGE 1,10",
// with the leading blank included.
std::string DBASERANGE(const FieldDef& f) {
  if (f.isGet != 1 || !HASCLAUSES(f)) return {};
  const GetClauses c = READCLAUSES(f);
  return c.hasRange() ? " RANGE " + c.rangeLow + "," + c.rangeHigh : std::string();
}

std::string DBASELEFTOUT() {
  // One flag per clause over all the fields, so a clause used by several GETs is named once.
  bool valid = false, when = false, message = false, color = false;
  for (int i = 0; i < fieldCount; ++i) {
    const FieldDef f = GETFIELDDEF(fields[i]);
    if (f.isGet != 1 || !HASCLAUSES(f)) continue;
    const GetClauses c = READCLAUSES(f);
    valid |= !c.valid.empty();
    when |= !c.when.empty();
    message |= !c.message.empty();
    color |= !c.color.empty();
  }
  std::string names;
  auto add = [&names](bool present, const char* name) {
    // The separator goes before every name but the first: "VALID, COLOR".
    if (present) names += (names.empty() ? "" : ", ") + std::string(name);
  };
  add(valid, "VALID");
  add(when, "WHEN");
  add(message, "MESSAGE");
  add(color, "COLOR");
  if (names.empty()) return {};
  // The line break comes first and none ends the text.
  return "\r\n* Clauses left out, as dBASE III has none of them: " + names;
}

}  // namespace pano
