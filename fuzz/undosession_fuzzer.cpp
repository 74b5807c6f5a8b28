// Random bytes as keys in the editing loop: typing, drawing, boxes, fields,
// areas, rows and columns, try mode, undo and redo, in any order. Every take
// of the design that trusts the rows handed out is checked against a look
// at everything (a missed write aborts), and a session that ends between
// keys undoes to its first byte and redoes to its last.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>

#include "core/keys.h"
#include "core/undo.h"
#include "files/screenfile.h"
#include "fuzz/fuzzsession.h"

namespace {

using namespace pano;

// Every key of the loop and its commands except the main menu and setup,
// which read and write files.
const int KEYS[] = {
    'a', 'b', 'x', '1', ' ', 'Y', 'N', 'M', 'C', 'D', 'S', 'B', 'E', 'U', 'F', 'I', 'R', 'A',
    KEY_ENTER, KEY_ESC, KEY_BS, KEY_INS, KEY_DEL, KEY_TAB, KEY_CTRL_W,
    KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT, KEY_PGUP, KEY_PGDN, KEY_HOME, KEY_END,
    KEY_CTRL_HOME, KEY_CTRL_END, KEY_CTRL_LEFT, KEY_CTRL_RIGHT,
    KEY_F3, KEY_F4, KEY_F5, KEY_F6, KEY_ALT_E, KEY_ALT_F, KEY_ALT_B, KEY_ALT_D,
    KEY_ALT_I, KEY_ALT_O, KEY_ALT_K, KEY_ALT_L, KEY_ALT_G, KEY_ALT_T,
    KEY_ALT_U, KEY_ALT_BS, KEY_ALT_R,
};

bool design(Bytes& out) {
  PanelImage image;
  if (!SNAPSHOTDESIGN(image)) return false;
  out = ENCODEPANEL(image);
  return true;
}

// Runs the scripted keys; true when they ran out between two keys of the
// loop (or the exit question was answered yes), false inside a command.
bool run() {
  for (;;) {
    int k;
    try {
      k = GETKEY();
    } catch (const ScriptEnd&) {
      return true;
    }
    try {
      if (!DISPATCHKEY(k)) return true;
    } catch (const ScriptEnd&) {
      return false;
    }
    SHOWPOS();
  }
}

bool dispatch(int key) {
  headless().push(key);
  return run();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  undoCheckMarks = true;
  fuzz::freshEditor();
  Bytes start, end, now;
  if (!design(start)) std::abort();
  for (size_t i = 0; i < size; ++i) headless().push(KEYS[data[i] % std::size(KEYS)]);
  const bool between = run();
  headless().keys.clear();  // those after a yes to the exit question
  if (!between || !design(end) || UNDOBYTES() > undoBudget / 2) {
    RELEASESP();
    return 0;
  }
  const int undone = REDOCOUNT();
  const int steps = UNDOCOUNT();
  for (int i = 0; i < steps; ++i)
    if (!dispatch(KEY_ALT_U)) std::abort();
  if (!design(now) || now != start) std::abort();
  for (int i = 0; i < steps; ++i)
    if (!dispatch(KEY_ALT_R)) std::abort();
  if (!design(now) || now != end || REDOCOUNT() != undone) std::abort();
  RELEASESP();
  return 0;
}
