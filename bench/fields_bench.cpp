// Costs of the field placeholders with the table full: redrawing all 128
// fields (F toggle, colour dialog end) and lifting and dropping them all with
// a full-screen moving Plane (a move of an area or box that carries them).
#include <benchmark/benchmark.h>

#include <cstring>

#include "core/display.h"
#include "core/planes.h"
#include "core/pool.h"
#include "core/session.h"
#include "design/fields.h"

namespace pano {
namespace {

void fullTable() {
  RESETSESSION();
  VIDEOINIT();
  INITSP(EDITOR_POOL_BYTES, EDITOR_POOL_SLOTS);
  INITBASEPLANES();
  for (int i = 0; i < MAX_FIELDS; ++i) {
    FieldDef f{};
    std::strcpy(f.name, "FIELDNAME");
    f.length = 10;
    f.row = static_cast<uint16_t>(1 + i % 24);
    f.col = static_cast<uint16_t>(i / 24 * 12);
    fields[fieldCount++] = NEWFIELDDEF(f);
  }
}

void BM_RedrawAllFields(benchmark::State& state) {
  fullTable();
  for (auto _ : state) REDRAWFIELDS();
  state.SetItemsProcessed(state.iterations() * MAX_FIELDS);
}
BENCHMARK(BM_RedrawAllFields);

void BM_LiftAndDropAllFields(benchmark::State& state) {
  fullTable();
  REDRAWFIELDS();
  Plane p;
  p.top = 1;
  p.height = 24;
  p.width = 80;
  p.fill = ' ';
  p.relative = 1;
  ADDPL(&p, 1);
  for (auto _ : state) {
    LIFTFIELDS(&p);
    DROPFIELDS();
  }
  state.SetItemsProcessed(state.iterations() * MAX_FIELDS);
}
BENCHMARK(BM_LiftAndDropAllFields);

}  // namespace
}  // namespace pano
