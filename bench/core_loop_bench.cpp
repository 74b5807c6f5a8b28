// Keys per second through the editing loop on the headless backend: a long
// script of typing, word jumps, insert and delete and cursor movement, each
// key read with GETKEY, dispatched and followed by the position indicator.
#include <benchmark/benchmark.h>

#include <string>

#include "core/dispatch.h"
#include "core/display.h"
#include "core/editloop.h"
#include "core/keys.h"
#include "core/planes.h"
#include "core/pool.h"
#include "core/session.h"
#include "platform/headless.h"

namespace {

constexpr int SCRIPT_ROUNDS = 2000;

void freshLoop() {
  pano::setBackend(nullptr);
  pano::RESETSESSION();
  pano::headless().clear();
  pano::VIDEOINIT();
  pano::SETCOLORS();
  pano::INITSP(pano::EDITOR_POOL_BYTES, pano::EDITOR_POOL_SLOTS);
  pano::INITBASEPLANES();
  pano::BUILDMENUS();
  pano::CLRSCR();
  pano::TOPLINE();
  pano::SETPOS(2, 1);
  pano::SHOWPOS();
}

// One round types a line, walks back over it by words, edits inside it and
// moves on to the next row (Home and PgDn keep the cursor on the screen).
void pushScript(pano::HeadlessBackend& b) {
  using namespace pano;
  for (int round = 0; round < SCRIPT_ROUNDS; ++round) {
    b.type("Customer name and address  ");
    b.push({KEY_CTRL_LEFT, KEY_CTRL_LEFT, KEY_CTRL_RIGHT, KEY_INS, KEY_DEL, KEY_RIGHT, KEY_RIGHT,
            KEY_LEFT, KEY_DOWN, KEY_UP, KEY_TAB, KEY_BS, KEY_ENTER});
    if (round % 20 == 19) b.push(KEY_HOME);
  }
}

void BM_LoopKeys(benchmark::State& state) {
  int64_t keys = 0;
  for (auto _ : state) {
    state.PauseTiming();
    freshLoop();
    pano::HeadlessBackend& b = pano::headless();
    pushScript(b);
    const int64_t count = static_cast<int64_t>(b.keys.size());
    state.ResumeTiming();
    try {
      for (;;) {
        pano::DISPATCHKEY(pano::GETKEY());
        pano::SHOWPOS();
      }
    } catch (const pano::ScriptEnd&) {
    }
    keys += count;
  }
  state.SetItemsProcessed(keys);
}
BENCHMARK(BM_LoopKeys)->Unit(benchmark::kMillisecond);

}  // namespace
