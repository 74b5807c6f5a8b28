// Mouse gestures turned into keys. A press asks the handler of the key
// read under way; a drag or a release goes to the gesture the press began,
// so that the keys of a box move keep coming while the box's own loop reads
// them. Nothing here changes the design: only the keys it hands out do.
#include "core/mouse.h"

#include <deque>
#include <utility>

#include "core/display.h"
#include "core/planes.h"
#include "design/boxes.h"
#include "platform/backend.h"

namespace pano {

namespace {

enum class Gesture { NONE, DRAW, BOX, AREA };

// A rectangle of cells, 1-based, corners in any order.
struct Rect {
  int r0 = 0, c0 = 0, r1 = 0, c1 = 0;
  int top() const { return r0 < r1 ? r0 : r1; }
  int left() const { return c0 < c1 ? c0 : c1; }
  int height() const { return (r0 < r1 ? r1 - r0 : r0 - r1) + 1; }
  int width() const { return (c0 < c1 ? c1 - c0 : c0 - c1) + 1; }
};

struct MouseState {
  // Keys to hand out, and reports to take again once the keys before them
  // are out (a click on another input of a form, after the keys to it).
  struct Item {
    KeyCode key = 0;
    bool again = false;
    MouseReport report;
  };
  std::deque<Item> pending;
  std::vector<MouseHandler> handlers;  // innermost last
  int asking = -1;                     // the handler a report is with
  bool replaying = false;
  Gesture gesture = Gesture::NONE;
  int row = 0, col = 0;  // the cell the gesture's keys have reached
  KeyCode boxLetter = 0;  // F5's M or C, given at the first drag step (a click only places the cursor)
  // The area marked with the mouse: shown in reverse on the display only,
  // waiting for the area edit that the next command key may start.
  Rect area;
  bool marked = false;
  size_t keysBeforeMark = 0;  // the cursor keys that take the cursor to it
};

MouseState state;

constexpr int FIRST_ROW = 2;  // the painted area is rows 2..25

int clampTo(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

void follow(const MouseReport& m) {
  int row = clampTo(m.row, FIRST_ROW, SCREEN_ROWS), col = clampTo(m.col, 1, SCREEN_COLS);
  MOUSEKEYS(ARROWSTO(state.row, state.col, row, col));
  state.row = row;
  state.col = col;
}

// The letter of the draw menu that selects the current line style again.
KeyCode drawLetter() {
  switch (drawMode) {
    case 1: return 'B';
    case 2: return 'S';
    case 3: return 'D';
    default: return 0;
  }
}

// The box whose border shows the cell (1-based), or nullptr.
const Box* borderAt(int row, int col) {
  const Plane* owner = OWNERPL(row - 1, col - 1);
  for (const Box& b : boxes)
    if (b.inUse && b.border != 0 && owner && owner == b.outline) return &b;
  return nullptr;
}

constexpr uint16_t MARK_ATTR = 0x7000;

void showArea(const Rect& a) {
  for (int r = a.top(); r < a.top() + a.height(); ++r)
    for (int c = a.left(); c < a.left() + a.width(); ++c) {
      uint16_t& cell = videoMem[(r - 1) * SCREEN_COLS + (c - 1)];
      cell = static_cast<uint16_t>((cell & 0xFF) | MARK_ATTR);
    }
}

void hideArea(const Rect& a) {
  SAVEATTR();
  REPAINT(a.top() - 1, a.left() - 1, a.height(), a.width(), COUNTPL());
  RESTATTR();
}

void dropMark() {
  if (state.marked) hideArea(state.area);
  state.marked = false;
}

void markTo(const MouseReport& m) {
  hideArea(state.area);
  state.area.r1 = clampTo(m.row, FIRST_ROW, SCREEN_ROWS);
  state.area.c1 = clampTo(m.col, 1, SCREEN_COLS);
  showArea(state.area);
}

// At the release the cursor goes to the area's upper left cell.
void endMarking() {
  std::vector<KeyCode> moves = ARROWSTO(curRow, curCol, state.area.top(), state.area.left());
  state.marked = true;
  state.keysBeforeMark = moves.size();
  MOUSEKEYS(moves);
}

bool marksArea(const MouseReport& m) { return m.button == 2 || (m.button == 0 && (m.shift || m.ctrl)); }

}  // namespace

void resetMouse() { state = MouseState{}; }

MouseScope::MouseScope(MouseHandler h) { state.handlers.push_back(std::move(h)); }
MouseScope::~MouseScope() {
  if (!state.handlers.empty()) state.handlers.pop_back();
}

void MOUSEKEYS(const std::vector<KeyCode>& keys) {
  for (KeyCode k : keys) state.pending.push_back({k, false, {}});
}

void MOUSEAGAIN(const MouseReport& m) {
  if (!state.replaying) state.pending.push_back({0, true, m});
}

void MOUSEPASS(const MouseReport& m) {
  int outer = state.asking - 1;
  if (outer < 0 || outer >= static_cast<int>(state.handlers.size())) return;
  state.asking = outer;
  MouseHandler h = state.handlers[static_cast<size_t>(outer)];
  if (h) h(m);
}

bool MOUSEKEYWAITING() {
  while (!state.pending.empty() && state.pending.front().again) {
    MouseReport m = state.pending.front().report;
    state.pending.pop_front();
    state.replaying = true;
    MOUSEINPUT(m);
    state.replaying = false;
  }
  return !state.pending.empty();
}

KeyCode MOUSENEXTKEY() {
  KeyCode k = state.pending.front().key;
  state.pending.pop_front();
  return k;
}

std::vector<KeyCode> ARROWSTO(int fromRow, int fromCol, int toRow, int toCol) {
  std::vector<KeyCode> k;
  for (int r = fromRow; r < toRow; ++r) k.push_back(KEY_DOWN);
  for (int r = fromRow; r > toRow; --r) k.push_back(KEY_UP);
  for (int c = fromCol; c < toCol; ++c) k.push_back(KEY_RIGHT);
  for (int c = fromCol; c > toCol; --c) k.push_back(KEY_LEFT);
  return k;
}

void MOUSEINPUT(const MouseReport& m) {
  if (state.gesture == Gesture::AREA && m.kind == MouseReport::DRAG) {
    markTo(m);
    return;
  }
  if (state.gesture == Gesture::AREA && m.kind == MouseReport::RELEASE) {
    state.gesture = Gesture::NONE;
    endMarking();
    return;
  }
  if (state.gesture != Gesture::NONE && m.kind == MouseReport::DRAG) {
    if (state.boxLetter) MOUSEKEYS({KEY_F5, state.boxLetter});
    state.boxLetter = 0;
    follow(m);
    return;
  }
  if (state.gesture != Gesture::NONE && m.kind != MouseReport::PRESS && m.kind != MouseReport::RELEASE) return;
  if (state.gesture == Gesture::BOX && !state.boxLetter) MOUSEKEYS({KEY_ESC});  // the box's loop ends with Esc
  state.boxLetter = 0;
  if (state.gesture == Gesture::AREA) hideArea(state.area);
  state.gesture = Gesture::NONE;
  if (m.kind == MouseReport::RELEASE) return;
  if (state.handlers.empty()) return;
  state.asking = static_cast<int>(state.handlers.size()) - 1;
  MouseHandler h = state.handlers.back();  // a copy: the handler may open scopes of its own
  if (h) h(m);
  state.asking = -1;
}

void EDITLOOPMOUSE(const MouseReport& m) {
  if (m.kind != MouseReport::PRESS) return;
  if (m.row < FIRST_ROW || m.row > SCREEN_ROWS || m.col < 1 || m.col > SCREEN_COLS) return;
  dropMark();
  if (drawMode == 0 && marksArea(m)) {
    state.gesture = Gesture::AREA;
    state.area = Rect{m.row, m.col, m.row, m.col};
    showArea(state.area);
    return;
  }
  if (m.button != 0 || m.shift || m.ctrl || m.alt) return;
  const std::vector<KeyCode> moves = ARROWSTO(curRow, curCol, m.row, m.col);
  state.row = m.row;
  state.col = m.col;
  if (drawMode != 0) {
    KeyCode letter = drawLetter();
    if (!letter) return;  // a special character is chosen from a list: no way back to it by keys
    if (!moves.empty()) {
      MOUSEKEYS({KEY_ESC});  // out of draw mode, so that the moves draw nothing
      MOUSEKEYS(moves);
      MOUSEKEYS({KEY_F6, letter});
    }
    state.gesture = Gesture::DRAW;
    return;
  }
  MOUSEKEYS(moves);
  if (const Box* b = borderAt(m.row, m.col)) {
    const Plane& p = *b->inside;
    bool corner = m.row == p.top + p.height && m.col == p.left + p.width;
    state.boxLetter = corner ? 'C' : 'M';
    state.gesture = Gesture::BOX;
  }
}

void MOUSELOOPKEY(int key) {
  if (!state.marked) return;
  if (state.keysBeforeMark > 0) {
    --state.keysBeforeMark;
    return;
  }
  if (key != KEY_F3 && key != KEY_ALT_E) dropMark();
}

void MOUSEAREAKEYS() {
  if (!state.marked || state.keysBeforeMark > 0) return;
  state.marked = false;
  if (curRow != state.area.top() || curCol != state.area.left()) return;
  MOUSEKEYS(ARROWSTO(1, 1, state.area.height(), state.area.width()));
  MOUSEKEYS({KEY_ESC});
}

}  // namespace pano
