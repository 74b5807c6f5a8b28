// The form engine and the data of the program's two forms. DOFORM draws only
// the prompts and inputs; the caller draws the window and restores the screen.
#include "ui/forms.h"

#include <cstring>
#include <vector>

#include "core/mouse.h"
#include "ui/lineedit.h"

namespace pano {

namespace {

// Text goes out as type 'C' with no picture, so it is drawn exactly as written. SHOWFIELD draws in
// the current colour, which is why curAttr is set first.
void showPrompts(const FormPrompt* prompts, int count) {
  curAttr = textAttr;
  for (int i = 0; i < count; ++i) {
    const FormPrompt& p = prompts[i];
    SHOWFIELD(p.text, static_cast<int>(std::strlen(p.text)), 'C', p.row, p.col, nullptr);
  }
}

// Reads through each value pointer, so the caller must have bound them all by now.
void showInputs(const FormInput* inputs, int count) {
  curAttr = hiliteAttr;
  for (int i = 0; i < count; ++i) {
    const FormInput& in = inputs[i];
    SHOWFIELD(in.value, in.width, in.type, in.row, in.col, in.picture, in.rawChars != 0);
  }
}

bool goesBack(int key) { return key == KEY_BS || key == KEY_LEFT || key == KEY_UP; }

// A click on another input: Down (or Up) to it, and the click again, which
// its line editor then takes.
void formClick(const FormInput* inputs, int count, int current, const MouseReport& m) {
  if (m.kind != MouseReport::PRESS || m.button != 0) return;
  for (int i = 0; i < count; ++i) {
    const FormInput& in = inputs[i];
    const int width = in.type == 'L' ? 1 : in.width;
    if (i == current || m.row != in.row || m.col < in.col || m.col >= in.col + width) continue;
    MOUSEKEYS(std::vector<KeyCode>(static_cast<size_t>(i > current ? i - current : current - i),
                                   i > current ? KEY_DOWN : KEY_UP));
    MOUSEAGAIN(m);
    return;
  }
}

}  // namespace

int DOFORM(const FormPrompt* prompts, int promptCount, FormInput* inputs, int inputCount) {
  showPrompts(prompts, promptCount);
  showInputs(inputs, inputCount);
  int current = 0;
  MouseScope mouse([inputs, inputCount, &current](const MouseReport& m) { formClick(inputs, inputCount, current, m); });
  for (;;) {
    FormInput& in = inputs[current];
    const int key = in.edit ? in.edit(in)
                            : GETFIELD(in.value, in.width, in.type, in.row, in.col, in.picture,
                                       in.rawChars != 0);
    // A refused value holds the cursor in its input, even against Esc
    // unless the input lets Esc leave unchecked.
    const bool checked = !(key == KEY_ESC && in.escapeUnchecked);
    if (checked && in.validate && !in.validate(in.value)) {
      BEEP();
      continue;
    }
    if (key & 0xFF00) current = (current + 1) % inputCount;
    else if (goesBack(key)) current = current == 0 ? inputCount - 1 : current - 1;
    else if (key == KEY_ESC) return 0;
    else if (key == KEY_CTRL_W) return 1;
    else current = (current + 1) % inputCount;
  }
}

// ---- the checks given with the forms ----

namespace {
// The zero test is needed because strchr also finds the terminator of set. Case matters here; the
// "!" pictures upper-case what is typed.
bool oneOf(const void* value, const char* set) {
  const char c = *static_cast<const char*>(value);
  return c != 0 && std::strchr(set, c) != nullptr;
}
}  // namespace

int CHECKCOLORMODE(void* value) { return oneOf(value, "CM"); }
int CHECKFIELDTYPE(void* value) { return oneOf(value, "DCNL"); }
int CHECKLENGTH(void* value) {
  uint16_t n;
  std::memcpy(&n, value, sizeof n);  // the value may sit in a packed record
  return n < 256;
}
int CHECKFIELDMEM(void* value) { return oneOf(value, "FM"); }

// ---- the two forms ----

#define PANO_BANGS20 "!!!!!!!!!!!!!!!!!!!!"
// The directory inputs: a DOS directory is upper-cased as typed, a host
// one ("/tmp/Forms") kept as typed.
#define PANO_DIRS20 "\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01"
#define PANO_BANGS68 PANO_BANGS20 PANO_BANGS20 PANO_BANGS20 "!!!!!!!!"

const WindowDef setupWindow{"F7:SETUP", 1, 32, 7, 48};

// Positions are screen coordinates, not offsets in the window, so moving setupWindow means moving
// these and the inputs too.
const FormPrompt setupPrompts[SETUP_PROMPTS] = {
    {3, 34, "        PANO drive:dir: "},
    {4, 34, "   .DBF file drive:dir: "},
    {5, 34, "Color/Monochrome (C/M): "},
    {6, 34, "(^W to save, Esc to abort)"},
};

const WindowDef newFieldWindow{"NEW FIELD", 5, 5, 14, 70};

const FormPrompt newFieldPrompts[NEWFIELD_PROMPTS] = {
    {7, 7, "Name:"},
    {7, 33, "Type:"},
    {7, 50, "Length:"},
    {9, 7, "Field or Memory variable(F/M)?:"},
    {11, 7, "Display only(Y/N)?:"},
    {13, 7, "Picture Functions/Template:"},
    {16, 10, "(^W when done, Esc to abort)"},
};

namespace {

const FormInput SETUP_INIT[SETUP_INPUTS] = {
    {3, 59, 20, 'C', 0, nullptr, PANO_DIRS20, nullptr, true},
    {4, 59, 20, 'C', 0, nullptr, PANO_DIRS20, nullptr, true},
    {5, 59, 1, 'C', 0, nullptr, "!", CHECKCOLORMODE},
};

// Text values need width + 1 bytes, while length and display only are 16-bit words. The length has
// no picture, so the editor supplies digit places; display only needs no check because type 'L'
// takes just Y, N, T or F.
const FormInput NEWFIELD_INIT[NEWFIELD_INPUTS] = {
    {7, 13, 10, 'C', 0, nullptr, "!!!!!!!!!!", nullptr},
    {7, 39, 1, 'C', 0, nullptr, "!", CHECKFIELDTYPE},
    {7, 58, 3, 'N', 0, nullptr, nullptr, CHECKLENGTH},
    {9, 39, 1, 'C', 0, nullptr, "!", CHECKFIELDMEM},
    {11, 27, 1, 'L', 0, nullptr, "!", nullptr},
    {14, 6, 68, 'C', 0, nullptr, PANO_BANGS68, nullptr},
};

static_assert(sizeof(PANO_BANGS68) == 69);
static_assert(sizeof(PANO_DIRS20) == 21 && PANO_DIRS20[0] == DIRECTORY_POSITION);

}  // namespace

#undef PANO_BANGS20
#undef PANO_DIRS20
#undef PANO_BANGS68

FormInput setupInputs[SETUP_INPUTS] = {SETUP_INIT[0], SETUP_INIT[1], SETUP_INIT[2]};
FormInput newFieldInputs[NEWFIELD_INPUTS] = {NEWFIELD_INIT[0], NEWFIELD_INIT[1],
                                             NEWFIELD_INIT[2], NEWFIELD_INIT[3],
                                             NEWFIELD_INIT[4], NEWFIELD_INIT[5]};

// Also drops checks that were bound at run time, as both tables are overwritten whole.
void resetForms() {
  std::memcpy(setupInputs, SETUP_INIT, sizeof setupInputs);
  std::memcpy(newFieldInputs, NEWFIELD_INIT, sizeof newFieldInputs);
}

}  // namespace pano
