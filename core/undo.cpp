// Undo history: the design as the screen file holds it (a PanelImage), taken
// at the boundaries of steps and put back whole. A step's before-state is
// taken when its first key comes; its after-state is taken only when the next
// step starts or an undo asks for it, and that one snapshot is the next
// step's before-state too. A run of typing or drawing is therefore one copy of
// the design, however many keys it has. This file never touches a file, the
// screen name, the movies, drawMode or the line characters.
#include "core/undo.h"

#include <cstring>
#include <deque>
#include <memory>
#include <vector>

#include "core/display.h"
#include "core/keys.h"
#include "core/planes.h"
#include "design/fields.h"
#include "files/screenfile.h"

namespace pano {

size_t undoBudget = UNDO_BUDGET_BYTES;

namespace {

// What a key of the loop means to the history.
enum class KeyKind {
  NONE,
  UNDO,
  REDO,
  TYPING,    // typed characters, Backspace, Ins, Del: runs into one step
  DRAWING,   // draw-mode arrows and edge keys: runs into one step
  MOVE,      // a one-cell cursor move: neither a change nor the end of a run
  BOUNDARY,  // a jump, Enter, Esc, help, setup: ends a run, changes nothing
  COMMAND,   // a menu: one step of its own
};

// The design with the field display that its fieldPlane shows.
struct Snapshot {
  PanelImage design;
  uint16_t showNames = 1;
  char modeLine[sizeof fieldModeLine] = {};
  size_t bytes = 0;
};
using SnapPtr = std::shared_ptr<const Snapshot>;

struct Step {
  std::string name;
  SnapPtr before, after;
  int posBefore = 0, posAfter = 0;  // cursor (GETPOS) before the first key, after the last
};

struct History {
  std::deque<Step> done;      // back: the step an undo takes back
  std::vector<Step> undone;   // back: the step a redo makes again
  size_t bytes = 0;           // the before-states of done and undone
  Step open;                  // the step under way, until the next one starts
  bool hasOpen = false;
  KeyKind run = KeyKind::NONE;  // the run that open still takes keys into
  KeyKind key = KeyKind::NONE;  // the key being handled
  SnapPtr current;            // a snapshot equal to the design, or null
};

History history;

// Heap bytes a snapshot holds, counting each block with its allocator
// overhead, so that the budget bounds real memory.
constexpr size_t BLOCK_OVERHEAD = 16;

size_t sizeOf(const Snapshot& s) {
  const PanelImage& d = s.design;
  size_t n = sizeof(Snapshot) + BLOCK_OVERHEAD * 3 + d.fields.capacity() * sizeof(PanelField) +
             d.planes.capacity() * sizeof(PanelPlane);
  for (const PanelField& f : d.fields)
    for (const auto& t : f.texts)
      if (t) n += t->capacity() + BLOCK_OVERHEAD;
  for (const PanelPlane& p : d.planes)
    for (const auto& r : p.rows)
      if (r) n += r->capacity() + BLOCK_OVERHEAD;
  return n;
}

SnapPtr take() {
  auto s = std::make_shared<Snapshot>();
  if (!SNAPSHOTDESIGN(s->design)) return nullptr;
  s->showNames = showNames;
  std::memcpy(s->modeLine, fieldModeLine, sizeof s->modeLine);
  s->bytes = sizeOf(*s);
  return s;
}

bool same(const Snapshot& a, const Snapshot& b) {
  return a.showNames == b.showNames && std::strcmp(a.modeLine, b.modeLine) == 0 &&
         a.design == b.design;
}

bool install(const Snapshot& s) {
  if (INSTALLPANEL(s.design, 1) < 0) return false;
  showNames = s.showNames;
  std::memcpy(fieldModeLine, s.modeLine, sizeof fieldModeLine);
  REPAINT(1, 0, SCREEN_ROWS - 1, SCREEN_COLS, COUNTPL());
  return true;
}

void forget() {
  History fresh;
  std::swap(history, fresh);
}

void dropRedo() {
  for (const Step& s : history.undone) history.bytes -= s.before->bytes;
  history.undone.clear();
}

void trim() {
  while (history.bytes > undoBudget && !history.done.empty()) {
    history.bytes -= history.done.front().before->bytes;
    history.done.pop_front();
  }
}

// The open step ends with the design as now is; a step that changed
// nothing is no step.
void finish(const SnapPtr& now) {
  Step s = std::move(history.open);
  history.open = Step();
  history.hasOpen = false;
  history.run = KeyKind::NONE;
  if (!now) {  // a plane in flight: the design cannot be taken, so nothing can be put back
    forget();
    return;
  }
  if (same(*s.before, *now)) return;
  s.after = now;
  dropRedo();
  history.bytes += s.before->bytes;
  history.done.push_back(std::move(s));
  trim();
}

// Takes the after-state of the open step, if any.
void settle() {
  if (!history.hasOpen) return;
  SnapPtr now = take();
  finish(now);
  history.current = now;
}

void begin(KeyKind kind, const char* name) {
  SnapPtr now = history.current ? history.current : take();
  if (history.hasOpen) finish(now);
  if (!now) return;
  history.open = Step{name, now, nullptr, GETPOS(), GETPOS()};
  history.hasOpen = true;
  history.run = kind;
  history.current = nullptr;  // the key about to run may change the design
}

KeyKind kindOf(int key) {
  const bool drawing = drawMode != 0;
  switch (key) {
    case KEY_ALT_U: case KEY_ALT_BS: return KeyKind::UNDO;
    case KEY_ALT_R: return KeyKind::REDO;
    case KEY_UP: case KEY_DOWN: case KEY_LEFT: case KEY_RIGHT:
      return drawing ? KeyKind::DRAWING : KeyKind::MOVE;
    case KEY_PGUP: case KEY_PGDN: case KEY_CTRL_HOME: case KEY_CTRL_END:
      return drawing ? KeyKind::DRAWING : KeyKind::BOUNDARY;
    case KEY_HOME: case KEY_END: case KEY_CTRL_LEFT: case KEY_CTRL_RIGHT: case KEY_TAB:
    case KEY_ENTER: case KEY_ESC: case KEY_F1: case KEY_ALT_H: case KEY_F7: case KEY_ALT_S:
      return KeyKind::BOUNDARY;
    case KEY_F2: case KEY_ALT_M: case KEY_F3: case KEY_ALT_E: case KEY_F4: case KEY_ALT_F:
    case KEY_F5: case KEY_ALT_B: case KEY_F6: case KEY_ALT_D:
      return KeyKind::COMMAND;
    default: return KeyKind::TYPING;
  }
}

// The name of a menu's step until its command names it.
const char* menuName(int key) {
  switch (key) {
    case KEY_F2: case KEY_ALT_M: return "main menu";
    case KEY_F3: case KEY_ALT_E: return "area edit";
    case KEY_F4: case KEY_ALT_F: return "field command";
    case KEY_F5: case KEY_ALT_B: return "box command";
    default: return "drawing command";
  }
}

const char* baseName(const char* path) {
  const char* base = path;
  for (const char* p = path; *p; ++p)
    if (*p == '\\' || *p == '/' || *p == ':') base = p + 1;
  return base;
}

}  // namespace

void resetUndo() {
  forget();
  undoBudget = UNDO_BUDGET_BYTES;
}

bool UNDOKEY(int key) {
  KeyKind k = kindOf(key);
  history.key = k;
  switch (k) {
    case KeyKind::UNDO: UNDO(); return true;
    case KeyKind::REDO: REDO(); return true;
    case KeyKind::TYPING: case KeyKind::DRAWING:
      if (!history.hasOpen || history.run != k) begin(k, k == KeyKind::TYPING ? "typing" : "drawing");
      break;
    case KeyKind::MOVE:
      if (history.run != KeyKind::TYPING) history.run = KeyKind::NONE;
      break;
    case KeyKind::COMMAND: begin(k, menuName(key)); break;
    default: history.run = KeyKind::NONE; break;
  }
  return false;
}

void UNDOKEYDONE() {
  KeyKind k = history.key;
  history.key = KeyKind::NONE;
  if (!history.hasOpen) return;
  if (k == KeyKind::TYPING || k == KeyKind::DRAWING || k == KeyKind::COMMAND)
    history.open.posAfter = GETPOS();
  if (k == KeyKind::COMMAND) history.run = KeyKind::NONE;
}

void NAMESTEP(const char* name, const char* file) {
  if (!history.hasOpen || history.key != KeyKind::COMMAND) return;
  history.open.name = name;
  if (file) history.open.name.append(" ").append(baseName(file));
}

int UNDO() {
  settle();
  if (history.done.empty()) {
    BEEP();
    INFONOTE("Nothing to undo");
    return 0;
  }
  Step& s = history.done.back();
  if (!install(*s.before)) {
    BEEP();
    INFONOTE("Not enough memory to undo ", s.name.c_str());
    return 0;
  }
  RESTPOS(s.posBefore);
  history.current = s.before;
  std::string name = s.name;
  history.undone.push_back(std::move(s));
  history.done.pop_back();
  INFONOTE("Undo: ", name.c_str());
  return 1;
}

int REDO() {
  settle();
  if (history.undone.empty()) {
    BEEP();
    INFONOTE("Nothing to redo");
    return 0;
  }
  Step& s = history.undone.back();
  if (!install(*s.after)) {
    BEEP();
    INFONOTE("Not enough memory to redo ", s.name.c_str());
    return 0;
  }
  RESTPOS(s.posAfter);
  history.current = s.after;
  std::string name = s.name;
  history.done.push_back(std::move(s));
  history.undone.pop_back();
  INFONOTE("Redo: ", name.c_str());
  return 1;
}

int UNDOCOUNT() {
  settle();
  return static_cast<int>(history.done.size());
}
int REDOCOUNT() {
  settle();
  return static_cast<int>(history.undone.size());
}
size_t UNDOBYTES() { return history.bytes; }
std::string UNDONAME() {
  settle();
  return history.done.empty() ? "" : history.done.back().name;
}

}  // namespace pano
