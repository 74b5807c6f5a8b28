// What one move step of a 10-by-40 box costs: the time of the step, the
// cells it recomposes into video memory, and the cells and bytes that the
// diffing terminal writer then sends. The box is moved right and back left
// in turns, so every step is a one-column move.
#include <benchmark/benchmark.h>

#include <string>

#include "core/display.h"
#include "core/planes.h"
#include "core/pool.h"
#include "core/session.h"
#include "core/dispatch.h"
#include "core/editloop.h"
#include "design/boxes.h"
#include "design/draw.h"
#include "design/moveshape.h"
#include "platform/headless.h"
#include "platform/screenwriter.h"

using namespace pano;

namespace {

constexpr int BOX_ROW = 6, BOX_COL = 20, BOX_HEIGHT = 10, BOX_WIDTH = 40;
constexpr int STEPS = 200;  // move steps per MOVEBOX call

// Mirrors video memory through the terminal writer before every key, as the
// terminal backend does, and feeds the move keys.
struct WriterBackend : HeadlessBackend {
  ScreenWriter writer;
  std::string out;
  long cells = 0, bytes = 0;
  int stepsLeft = 0;
  bool right = false;
  bool counting = false;

  int readKey() override {
    out.clear();
    int sent = writer.update(videoMem, curRow - 1, curCol - 1, out);
    if (counting) {
      cells += sent;
      bytes += static_cast<long>(out.size());
    }
    if (!keys.empty()) return HeadlessBackend::readKey();
    // Only the updates that follow a step count, not the guide and the first
    // paint of a MOVEBOX call.
    if (stepsLeft-- <= 0) {
      counting = false;
      return KEY_ESC;
    }
    counting = true;
    right = !right;
    return right ? KEY_RIGHT : KEY_LEFT;
  }
};

WriterBackend writerBackend;

void startEditor() {
  setBackend(nullptr);
  RESETSESSION();
  setBackend(&writerBackend);
  VIDEOINIT();
  SETCOLORS();
  STARTEDITOR();
}

// A double-line box; with text, every inside row is filled with letters and
// the screen below holds text too.
void makeBox(bool withText) {
  if (withText)
    for (int r = 2; r <= 25; ++r) {
      SETPOS(r, 1);
      for (int c = 1; c <= 80; ++c) PUTCELL('a' + (r + c) % 26);
    }
  SETPOS(BOX_ROW, BOX_COL);
  for (int i = 1; i < BOX_HEIGHT; ++i) writerBackend.push(KEY_DOWN);
  for (int i = 1; i < BOX_WIDTH; ++i) writerBackend.push(KEY_RIGHT);
  writerBackend.push(KEY_ESC);
  NEWBOX(STYLE_DOUBLE);
  if (!withText) return;
  for (int r = 1; r < BOX_HEIGHT - 1; ++r) {
    SETPOS(BOX_ROW + r, BOX_COL + 1);
    for (int c = 1; c < BOX_WIDTH - 1; ++c) PUTCELL('A' + (r * 7 + c) % 26);
  }
}

// The cells of the painted area that one step writes: every cell set to a
// value no repaint produces, one step, and the cells that lost it counted.
// (The first paint of MOVEBOX covers the old place, which the step's strip
// and rectangle cover as well.)
int recomposedCells() {
  for (auto& c : videoMem) c = 0x5A01;
  writerBackend.push({KEY_RIGHT, KEY_ESC});
  MOVEBOX(&boxes[0]);
  int n = 0;
  for (int i = SCREEN_COLS; i < SCREEN_CELLS; ++i) n += videoMem[i] != 0x5A01;
  return n;
}

void moveSteps(benchmark::State& state, bool withText) {
  startEditor();
  makeBox(withText);
  writerBackend.writer.invalidate();
  long steps = 0;
  for (auto _ : state) {
    writerBackend.stepsLeft = STEPS;
    MOVEBOX(&boxes[0]);
    steps += STEPS;
  }
  state.SetItemsProcessed(steps);
  state.counters["cells_sent_per_step"] =
      benchmark::Counter(static_cast<double>(writerBackend.cells) / steps);
  state.counters["bytes_per_step"] =
      benchmark::Counter(static_cast<double>(writerBackend.bytes) / steps);
  writerBackend.cells = writerBackend.bytes = 0;
  writerBackend.counting = false;
  startEditor();
  makeBox(withText);
  state.counters["cells_recomposed_per_step"] = recomposedCells();
  setBackend(nullptr);
}

void BM_MoveStepBlankBox(benchmark::State& state) { moveSteps(state, false); }
void BM_MoveStepTextBox(benchmark::State& state) { moveSteps(state, true); }

}  // namespace

BENCHMARK(BM_MoveStepBlankBox);
BENCHMARK(BM_MoveStepTextBox);
