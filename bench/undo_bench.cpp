// Cost of undo and redo on the fullest design (15 bordered boxes with every
// row written, a full screen of text, 128 fields with pictures): each one
// puts the whole design back and repaints the painted area.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "bench/editor.h"
#include "bench/fullest_design.h"
#include "core/keys.h"
#include "core/undo.h"
#include "files/screenfile.h"
#include "platform/headless.h"

namespace pano {
namespace {

// One typed key on the fullest design makes the step; then each iteration
// undoes or redoes it through the loop's own keys.
// A fresh editor on the headless backend holding the fullest design; false
// (the benchmark skipped) when the design does not fit the pool.
bool startOnFullestDesign(benchmark::State& state) {
  setBackend(nullptr);
  bench::startEditor();
  if (INSTALLPANEL(bench::fullestDesign(), 1) != 0) {
    state.SkipWithError("the design does not fit the pool");
    return false;
  }
  headless().clear();
  return true;
}

void BM_UndoRedoFullestDesign(benchmark::State& state) {
  if (!startOnFullestDesign(state)) return;
  HeadlessBackend& b = headless();
  b.push('x');
  bench::loopStep();
  bool undo = true;
  for (auto _ : state) {
    b.push(undo ? KEY_ALT_U : KEY_ALT_R);
    bench::loopStep();
    undo = !undo;
  }
  if (UNDOCOUNT() + REDOCOUNT() != 1) state.SkipWithError("no step was undone and redone");
  benchmark::DoNotOptimize(videoMem[0]);
  RELEASESP();
}
BENCHMARK(BM_UndoRedoFullestDesign)->Unit(benchmark::kMicrosecond);

// A typed key on the fullest design, timed alone from its arrival after a
// pause: arg 1, the first key of a run (Home has just ended the one before,
// so the key opens a step); arg 0, a key inside a run; arg 2, the first key
// of a run that comes in the same burst as the Home (no pause between them,
// so the loop never waits).
void BM_TypedKeyFullestDesign(benchmark::State& state) {
  if (!startOnFullestDesign(state)) return;
  HeadlessBackend& b = headless();
  const bool first = state.range(0) != 0;
  const bool pause = state.range(0) != 2;
  using Clock = std::chrono::steady_clock;
  for (auto _ : state) {
    b.push(first ? KEY_HOME : KEY_LEFT);
    bench::loopStep();
    if (pause) bench::idle();  // the pause before the key, as at a terminal
    b.push('x');
    Clock::time_point t0 = Clock::now();
    bench::loopStep();
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
  }
  benchmark::DoNotOptimize(videoMem[0]);
  RELEASESP();
}
BENCHMARK(BM_TypedKeyFullestDesign)->Arg(1)->Arg(2)->Arg(0)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pano
