// The GET clause dialog (Alt-G in the editing loop): the VALID, WHEN, RANGE,
// MESSAGE and COLOR clauses of the field under the cursor (or the nearest
// one, as the F4 commands pick it), edited with the line editor in a form of
// their own. Expressions are kept as text: their quotes and brackets must
// balance, and they hold no line end and no Ctrl-Z. The NEW FIELD form is
// not touched; the field's clauses live in its spare text items.
#pragma once

namespace pano {

// The clauses' inputs are this wide (a clause may be no longer).
constexpr int CLAUSE_INPUT_CHARS = 55, RANGE_INPUT_CHARS = 20;

// The name of the undo step the dialog makes.
extern const char* const CLAUSE_STEP;

void CLAUSEDIALOG();

}  // namespace pano
