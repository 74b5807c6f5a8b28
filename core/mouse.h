// The mouse as keys: every gesture becomes the keys it stands for (a click
// the cursor moves, a drag on a box's border F5 M and the move keys), which
// READKEY hands out before it reads the terminal again, so that undo,
// recording and replay see only keys. Whoever reads keys names the handler
// for the reports that come meanwhile; a drag, once started, goes on
// wherever the keys it gave lead (a box move's own loop included).
#pragma once
#include <functional>
#include <vector>

#include "core/keys.h"
#include "platform/mousereport.h"

namespace pano {

void resetMouse();

using MouseHandler = std::function<void(const MouseReport&)>;

// The handler for the reports that come while the scope lives (the one
// before it is back afterwards); an empty one lets every report pass unheard.
class MouseScope {
 public:
  explicit MouseScope(MouseHandler h);
  ~MouseScope();
  MouseScope(const MouseScope&) = delete;
  MouseScope& operator=(const MouseScope&) = delete;
};

// From inside a handler: the report is not its own, the handler of the
// scope around it takes it (a form's, around its line editor).
void MOUSEPASS(const MouseReport& report);
// From inside a handler: the report is taken again, once, after the keys
// given so far (it lands where those keys lead).
void MOUSEAGAIN(const MouseReport& report);

// Keys that a gesture stands for, handed out by READKEY in this order.
void MOUSEKEYS(const std::vector<KeyCode>& keys);
bool MOUSEKEYWAITING();
KeyCode MOUSENEXTKEY();
// A report from the terminal (READKEY calls it for KEY_MOUSE).
void MOUSEINPUT(const MouseReport& report);

// The arrow keys that take a cursor from one cell to another, rows first.
std::vector<KeyCode> ARROWSTO(int fromRow, int fromCol, int toRow, int toCol);

// The editing loop's handler: a click places the cursor, a drag in draw
// mode draws, a drag on a box's border moves it and on its lower right
// corner reshapes it, a right drag (or Shift or Ctrl with the left
// button) marks an area for the next area edit.
void EDITLOOPMOUSE(const MouseReport& report);

// The editing loop tells each key it takes: the keys that take the cursor to
// a marked area, then F3 or Alt-E, keep the mark; any other drops it.
void MOUSELOOPKEY(int key);
// The area edit, before the marking: an area marked with the mouse at the
// cursor gives the marking keys that drag its corner there.
void MOUSEAREAKEYS();

}  // namespace pano
