// Keys per second through the editing loop (GETKEY, DISPATCHKEY, SHOWPOS) on
// the headless backend, for a long script of typing and cursor movement.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/editor.h"
#include "platform/headless.h"

namespace pano {
namespace {

// Typing lines of text with the editing and movement keys a user mixes in:
// Enter, Home/End, word jumps, edge jumps, Tab, Backspace, Ins and Del.
std::vector<int> typingScript(size_t keys) {
  const std::string words = "Customer name  Street  City  Amount due  Order date  Remarks ";
  const int moves[] = {KEY_CTRL_LEFT, KEY_CTRL_RIGHT, KEY_LEFT, KEY_RIGHT, KEY_UP, KEY_DOWN,
                       KEY_TAB, KEY_BS, KEY_INS, KEY_DEL, KEY_END, KEY_PGUP, KEY_PGDN,
                       KEY_CTRL_HOME, KEY_CTRL_END};
  std::vector<int> s;
  size_t line = 0;
  while (s.size() < keys) {
    for (size_t i = 0; i < 50; ++i) s.push_back(static_cast<unsigned char>(words[(i + line * 7) % words.size()]));
    for (int m : moves) s.push_back(m);
    s.push_back(KEY_HOME);
    for (size_t i = 0; i <= line % 23; ++i) s.push_back(KEY_DOWN);
    ++line;
  }
  s.resize(keys);
  return s;
}

void BM_EditingLoopHeadless(benchmark::State& state) {
  setBackend(nullptr);
  const std::vector<int> script = typingScript(static_cast<size_t>(state.range(0)));
  HeadlessBackend& b = headless();
  for (auto _ : state) {
    state.PauseTiming();
    bench::startEditor();
    b.clear();
    for (int k : script) b.push(k);
    state.ResumeTiming();
    for (size_t i = 0; i < script.size(); ++i) {
      if (!bench::loopStep()) {
        state.SkipWithError("the script ended the program");
        return;
      }
    }
    benchmark::DoNotOptimize(videoMem[0]);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(script.size()));
  state.counters["keys/s"] = benchmark::Counter(static_cast<double>(script.size()), benchmark::Counter::kIsIterationInvariantRate);
  RELEASESP();
}
BENCHMARK(BM_EditingLoopHeadless)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pano
