// What a row or column command costs on a full screen: text on every row
// but the last and in every column but the last, ten bordered boxes and
// sixty fields; a row (column) inserted at the top (left) and deleted again
// in turns, each with its repaint and undo snapshot.
#include <benchmark/benchmark.h>

#include "core/display.h"
#include "core/keys.h"
#include "core/planes.h"
#include "core/session.h"
#include "design/boxes.h"
#include "design/draw.h"
#include "design/fields.h"
#include "design/rowscols.h"
#include "editor.h"
#include "platform/headless.h"

using namespace pano;

namespace {

void placeField(int row, int col) {
  FieldDef f{};
  f.name[0] = 'F';
  f.type = 'C';
  f.length = 4;
  f.isField = 1;
  f.isGet = 1;
  f.row = static_cast<uint16_t>(row);
  f.col = static_cast<uint16_t>(col);
  fields[fieldCount] = NEWFIELDDEF(f);
  DRAWFIELD(fields[fieldCount++]);
}

void fullScreen() {
  setBackend(nullptr);
  bench::startEditor();
  for (int r = 2; r <= 24; ++r) {
    SETPOS(r, 1);
    for (int c = 1; c < SCREEN_COLS; ++c) PUTCELL('a' + (r + c) % 26);
  }
  for (int i = 0; i < 10; ++i) {
    SETPOS(4 + i, 5 + i * 6);
    for (int k = 1; k < 5; ++k) headless().push(KEY_DOWN);
    for (int k = 1; k < 5; ++k) headless().push(KEY_RIGHT);
    headless().push(KEY_ESC);
    NEWBOX(STYLE_SINGLE);
  }
  for (int i = 0; i < 60; ++i) placeField(3 + i % 20, 1 + i / 20 * 5);
  SETPOS(2, 1);
}

void rowsCols(benchmark::State& state, int insertKey, int deleteKey) {
  fullScreen();
  if (ROWCOLREFUSAL(ROWCOLKEY(insertKey), 1, 0)) {
    state.SkipWithError("the design refuses the command");
    return;
  }
  bool insert = false;
  for (auto _ : state) {
    insert = !insert;
    headless().push(insert ? insertKey : deleteKey);
    bench::loopStep();
  }
  setBackend(nullptr);
}

void BM_RowInsertAndDelete(benchmark::State& state) { rowsCols(state, KEY_ALT_I, KEY_ALT_O); }
void BM_ColumnInsertAndDelete(benchmark::State& state) { rowsCols(state, KEY_ALT_K, KEY_ALT_L); }

}  // namespace

BENCHMARK(BM_RowInsertAndDelete);
BENCHMARK(BM_ColumnInsertAndDelete);
