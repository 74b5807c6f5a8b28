// Cost of the full import (F2 G, pano-convert --full) of the largest program
// PANO generates: the fullest design's display code, fields and all.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/session.h"
#include "files/codegen.h"
#include "files/convert.h"
#include "files/prgimport.h"
#include "fullest_design.h"

using namespace pano;

namespace {

void BM_FullImportOfTheFullestProgram(benchmark::State& state) {
  CONVERTSESSION();
  if (INSTALLPANEL(bench::fullestDesign(), 1) < 0) {
    state.SkipWithError("design not installed");
    return;
  }
  const std::string program = GENTEXT(KIND_PRG);
  const std::vector<uint8_t> bytes(program.begin(), program.end());
  for (auto _ : state) {
    ImportReport report;
    IMPORTPROGRAM(bytes, "", report);
    benchmark::DoNotOptimize(report.says);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
  RESETSESSION();
}
BENCHMARK(BM_FullImportOfTheFullestProgram)->Unit(benchmark::kMillisecond);

}  // namespace
