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

namespace pano {

namespace {

enum class Gesture { NONE, DRAW, BOX };

struct MouseState {
  std::deque<KeyCode> pending;
  MouseHandler handler;
  Gesture gesture = Gesture::NONE;
  int row = 0, col = 0;  // the cell the gesture's keys have reached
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

}  // namespace

void resetMouse() { state = MouseState{}; }

MouseScope::MouseScope(MouseHandler h) : previous(std::move(state.handler)) { state.handler = std::move(h); }
MouseScope::~MouseScope() { state.handler = std::move(previous); }

void MOUSEKEYS(const std::vector<KeyCode>& keys) { state.pending.insert(state.pending.end(), keys.begin(), keys.end()); }
bool MOUSEKEYWAITING() { return !state.pending.empty(); }

KeyCode MOUSENEXTKEY() {
  KeyCode k = state.pending.front();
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
  if (state.gesture != Gesture::NONE && m.kind == MouseReport::DRAG) {
    follow(m);
    return;
  }
  if (state.gesture != Gesture::NONE && m.kind != MouseReport::PRESS && m.kind != MouseReport::RELEASE) return;
  if (state.gesture == Gesture::BOX) MOUSEKEYS({KEY_ESC});  // the box's loop ends with Esc
  state.gesture = Gesture::NONE;
  if (m.kind == MouseReport::RELEASE) return;
  if (state.handler) state.handler(m);
}

void EDITLOOPMOUSE(const MouseReport& m) {
  if (m.kind != MouseReport::PRESS || m.button != 0 || m.shift || m.ctrl || m.alt) return;
  if (m.row < FIRST_ROW || m.row > SCREEN_ROWS || m.col < 1 || m.col > SCREEN_COLS) return;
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
    MOUSEKEYS({KEY_F5, static_cast<KeyCode>(corner ? 'C' : 'M')});
    state.gesture = Gesture::BOX;
  }
}

}  // namespace pano
