// Field and memory variable names: which characters a name takes (letters,
// digits and "_", the first a letter, at most ten), asked by the NEW FIELD
// form's name input, the .DBF reader and the screen file's checks, so that
// every name that reaches generated code is one an xBase compiler takes.
#pragma once
#include <cstddef>

namespace pano {

struct FormInput;

constexpr int NAME_MAX_CHARS = 10;

// Whether character c may stand at position i (0-based) of a name.
bool NAMECHAR(int c, int i);
// Whether the n bytes of name (ended early by a 0) are a whole name.
bool VALIDNAME(const char* name, size_t n);
// The name input's text without its blanks, and whether it is then a name.
bool NAMEOK(char* text);

// The NEW FIELD form's name input: its editor, which refuses with the error
// tone every key that is neither a name's character nor an editing key, and
// its check.
void BINDNAMEINPUT(FormInput& input);

}  // namespace pano
