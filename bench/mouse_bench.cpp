// What the mouse costs on the fullest design: a click (press, release and
// the cursor keys it stands for, each through the loop and the terminal
// writer), and one step of a box dragged by its border back and forth over
// the whole width of the screen (the drag report, the move key it gives and
// the move step with its repaint).
#include <benchmark/benchmark.h>

#include <string>

#include "core/display.h"
#include "core/mouse.h"
#include "core/planes.h"
#include "core/session.h"
#include "design/boxes.h"
#include "design/fields.h"
#include "editor.h"
#include "files/screenfile.h"
#include "fullest_design.h"
#include "platform/headless.h"
#include "platform/screenwriter.h"

using namespace pano;

namespace {

MouseReport report(MouseReport::Kind kind, int row, int col) {
  MouseReport m;
  m.kind = kind;
  m.row = row;
  m.col = col;
  return m;
}

// Mirrors video memory through the terminal writer before every key, as the
// terminal backend does. While `dragSteps` lasts it reports the pointer
// sweeping right and left; then it releases the button.
struct MouseBackend : HeadlessBackend {
  ScreenWriter writer;
  std::string out;
  int dragSteps = 0, row = 2, col = 6, dir = 1;
  bool dragging = false;

  int readKey() override {
    out.clear();
    writer.update(videoMem, curRow - 1, curCol - 1, out);
    if (!keys.empty() || !dragging) return HeadlessBackend::readKey();
    if (dragSteps-- <= 0) {
      dragging = false;
      mouse = report(MouseReport::RELEASE, row, col);
      return KEY_MOUSE;
    }
    // The box is 30 columns wide: the pointer on its border column 6 can go
    // from column 1 to column 56 and back.
    if (col + dir > 56 || col + dir < 6) dir = -dir;
    col += dir;
    mouse = report(MouseReport::DRAG, row, col);
    return KEY_MOUSE;
  }
};

MouseBackend mouseBackend;

void fullestEditor() {
  setBackend(nullptr);
  RESETSESSION();
  setBackend(&mouseBackend);
  VIDEOINIT();
  SETCOLORS();
  STARTEDITOR();
  INSTALLPANEL(bench::fullestDesign(), 1);
  // Its field layer is written all over; row 2 keeps only the placeholders,
  // so that the top box's border shows between them and can be taken.
  fieldPlane.rows[1] = FREEROW(fieldPlane.rows[1]);
  REDRAWFIELDS();
  REPAINT(0, 0, SCREEN_ROWS, SCREEN_COLS, COUNTPL());
  mouseBackend.writer.invalidate();
}

void loopUntilIdle() {
  do {
    MouseScope scope(EDITLOOPMOUSE);
    bench::loopStep();
  } while (MOUSEKEYWAITING());
}

void BM_MouseClickOnTheFullestDesign(benchmark::State& state) {
  fullestEditor();
  bool far = false;
  int row = 2, col = 1;
  for (auto _ : state) {
    // The release of the click before reaches the loop with this press.
    mouseBackend.pushMouse(report(MouseReport::RELEASE, row, col));
    far = !far;
    row = far ? 24 : 3;
    col = far ? 78 : 3;
    mouseBackend.pushMouse(report(MouseReport::PRESS, row, col));
    loopUntilIdle();
  }
  setBackend(nullptr);
}

void BM_MouseBoxDragStepOnTheFullestDesign(benchmark::State& state) {
  constexpr int STEPS = 200;
  fullestEditor();
  long steps = 0;
  for (auto _ : state) {
    // Press on the top border of the topmost box; the keys it gives open
    // F5 M, whose loop then reads the drag.
    mouseBackend.row = 2;
    mouseBackend.col = 6;
    mouseBackend.dir = 1;
    mouseBackend.pushMouse(report(MouseReport::PRESS, 2, 6));
    mouseBackend.dragSteps = STEPS;
    mouseBackend.dragging = true;
    loopUntilIdle();
    steps += STEPS;
  }
  state.SetItemsProcessed(steps);
  setBackend(nullptr);
}

}  // namespace

BENCHMARK(BM_MouseClickOnTheFullestDesign);
BENCHMARK(BM_MouseBoxDragStepOnTheFullestDesign);
