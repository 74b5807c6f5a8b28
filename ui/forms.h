// The form engine: prompts and inputs of a form as plain data, filled in with
// the line editor, accepted with ^W or left with Esc; and the two forms of the
// program as data. The caller draws and restores the window.
#pragma once
#include <cstdint>

#include "ui/menus.h"

namespace pano {

struct FormPrompt {
  int16_t row, col;
  const char* text;
};

// Called with the value pointer after each edit of its input; returns non-zero
// when the value is acceptable, and may normalise it.
using FormCheck = int (*)(void* value);

struct FormInput;
// An input's own editor in place of the line editor: edits in.value and
// returns the key that ended the edit, as GETFIELD does.
using FormEdit = int (*)(FormInput& in);

struct FormInput {
  int16_t row, col, width;
  char type;         // 'C', 'N', 'B' or 'L'
  uint8_t rawChars;  // line editor's raw-characters flag
  void* value;       // filled in by the caller before the form runs
  const char* picture;
  FormCheck validate;
  // Esc leaves the form from this input without its check: for inputs whose
  // refusal must never trap the user (the edited values are dropped on Esc).
  bool escapeUnchecked = false;
  FormEdit edit = nullptr;  // none: the line editor
};

// Returns 1 for ^W, 0 for Esc; the values hold what was edited either way.
int DOFORM(const FormPrompt* prompts, int promptCount, FormInput* inputs, int inputCount);

// Setup form (F7). Inputs: screen-file directory, .DBF directory (both 'C' 20,
// checks bound by the setup command), colour/monochrome ('C' 1, CHECKCOLORMODE).
extern const WindowDef setupWindow;
constexpr int SETUP_PROMPTS = 4, SETUP_INPUTS = 3;
extern const FormPrompt setupPrompts[SETUP_PROMPTS];
extern FormInput setupInputs[SETUP_INPUTS];

// New-field form. Inputs: name ('C' 10), type ('C' 1), length ('N' 3),
// field/memory ('C' 1), display only ('L' 1), picture ('C' 68).
extern const WindowDef newFieldWindow;
constexpr int NEWFIELD_PROMPTS = 7, NEWFIELD_INPUTS = 6;
extern const FormPrompt newFieldPrompts[NEWFIELD_PROMPTS];
extern FormInput newFieldInputs[NEWFIELD_INPUTS];

// The checks given with the two forms.
int CHECKCOLORMODE(void* value);  // "C" or "M"
int CHECKFIELDTYPE(void* value);  // one of "DCNL"
int CHECKLENGTH(void* value);     // below 256
int CHECKFIELDMEM(void* value);   // one of "FM"

// Puts the input tables back to their initial data (no values bound).
void resetForms();

}  // namespace pano
