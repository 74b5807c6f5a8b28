// Try mode on the fullest design (15 bordered boxes, 128 fields of every
// kind): entering and leaving it, and keys within its READ.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

#include "bench/editor.h"
#include "bench/fullest_design.h"
#include "design/fields.h"
#include "design/tryform.h"
#include "platform/headless.h"

namespace pano {
namespace {

void addPicture(FieldDef& d, const char* picture) {
  d.picture = GETSP(static_cast<uint32_t>(std::strlen(picture) + 1));
  std::memcpy(SPADDR(d.picture), picture, std::strlen(picture) + 1);
}

void fullestDesign() {
  setBackend(nullptr);
  bench::startEditor();
  bench::addFullestBoxes();
  static const char* const TYPES = "CNDL";
  for (int i = 0; i < MAX_FIELDS; ++i) {
    FieldDef d{};
    std::snprintf(d.name, sizeof d.name, "F%d", i);
    d.type = static_cast<uint8_t>(TYPES[i % 4]);
    d.length = 10;
    d.isField = static_cast<uint16_t>(i % 2);
    d.isGet = i % 8 == 7 ? 0 : 1;
    d.row = static_cast<uint16_t>(1 + i / 6);
    d.col = static_cast<uint16_t>(i % 6 * 13);
    if (d.type == 'C') addPicture(d, "@! XXXXXXXXXX");
    if (d.type == 'N') addPicture(d, "999999.99");
    fields[fieldCount++] = NEWFIELDDEF(d);
  }
  REDRAWFIELDS();
}

void BM_TryFormEnterAndLeave(benchmark::State& state) {
  fullestDesign();
  HeadlessBackend& b = headless();
  for (auto _ : state) {
    b.push(KEY_ESC);
    TRYFORM();
  }
  benchmark::DoNotOptimize(videoMem[0]);
}
BENCHMARK(BM_TryFormEnterAndLeave)->Unit(benchmark::kMicrosecond);

// A READ of typing and moving: one character and Tab per GET over 100
// GETs, then Esc; the time per key includes 1/201 of entering.
void BM_TryFormKeys(benchmark::State& state) {
  fullestDesign();
  HeadlessBackend& b = headless();
  constexpr int GETS = 100;
  for (auto _ : state) {
    for (int i = 0; i < GETS; ++i) b.push({'1', KEY_TAB});
    b.push(KEY_ESC);
    TRYFORM();
    if (!b.keys.empty()) {
      state.SkipWithError("the READ ended before its keys did");
      return;
    }
  }
  benchmark::DoNotOptimize(videoMem[0]);
  state.SetItemsProcessed(state.iterations() * (2 * GETS + 1));
}
BENCHMARK(BM_TryFormKeys)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pano
