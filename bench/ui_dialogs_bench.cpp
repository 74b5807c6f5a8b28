// Cost of the dialog engines on the headless backend: a menu walked item by
// item, a wide field typed full, and the special-character list scrolled.
#include <benchmark/benchmark.h>

#include "core/dispatch.h"
#include "core/display.h"
#include "core/session.h"
#include "platform/headless.h"
#include "ui/lineedit.h"
#include "ui/listchooser.h"
#include "ui/menus.h"

using namespace pano;

namespace {

void setUp() {
  setBackend(nullptr);
  RESETSESSION();
  headless().clear();
  SETCOLORS();
  BUILDMENUS();
}

void BM_MenuWalk(benchmark::State& state) {
  setUp();
  for (auto _ : state) {
    for (int i = 0; i < 10; ++i) headless().push(KEY_DOWN);
    headless().push(KEY_ENTER);
    benchmark::DoNotOptimize(PULLDOWN(mainMenu));
  }
}
BENCHMARK(BM_MenuWalk);

void BM_TypeWideField(benchmark::State& state) {
  setUp();
  char text[69] = "";
  for (auto _ : state) {
    headless().type(std::string(68, 'a'));
    benchmark::DoNotOptimize(GETFIELD(text, 68, 'C', 14, 6, nullptr));
  }
}
BENCHMARK(BM_TypeWideField);

void BM_SpecialListEnd(benchmark::State& state) {
  setUp();
  for (auto _ : state) {
    headless().push({KEY_END, KEY_HOME, KEY_ENTER});
    benchmark::DoNotOptimize(PICKLIST(specialList));
  }
}
BENCHMARK(BM_SpecialListEnd);

}  // namespace
