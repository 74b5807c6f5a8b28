// Cost of the screen file and the generator on the largest design: 15
// bordered boxes with every row written, a full screen of text and 128
// fields with pictures.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "bench/fullest_design.h"
#include "core/planes.h"
#include "core/pool.h"
#include "core/session.h"
#include "design/fields.h"
#include "files/codegen.h"
#include "files/filelayer.h"
#include "files/screenfile.h"
#include "support/scratchdir.h"

using namespace pano;

namespace {

void fullRows(Plane& p, uint8_t ch) {
  for (int r = 0; r < p.height; ++r) p.rows[r] = NEWROW(p.width, ch + r % 7);
}

void buildLargest() {
  RESETSESSION();
  INITSP(EDITOR_POOL_BYTES, EDITOR_POOL_SLOTS);
  INITBASEPLANES();
  fullRows(screenPlane, 'A');
  bench::addFullestBoxes();
  for (int i = 0; i < MAX_FIELDS; ++i) {
    FieldDef d{};
    std::snprintf(d.name, sizeof d.name, "F%d", i);
    d.type = 'C';
    d.length = 5;
    d.row = static_cast<uint16_t>(1 + i % 24);
    d.col = static_cast<uint16_t>(i % 16 * 5);
    d.picture = GETSP(6);
    std::memcpy(SPADDR(d.picture), "XXXXX", 6);
    fields[fieldCount++] = NEWFIELDDEF(d);
  }
}

// The editor's design as the bytes of its screen file.
Bytes encodedDesign() {
  PanelImage image;
  SNAPSHOTPANEL(image);
  return ENCODEPANEL(image);
}

void BM_SavePanel(benchmark::State& state) {
  buildLargest();
  size_t bytes = 0;
  for (auto _ : state) {
    Bytes b = encodedDesign();
    bytes = b.size();
    benchmark::DoNotOptimize(b.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_SavePanel);

// A whole Save of the largest design over an existing file in a scratch
// directory: snapshot, encode, the backup, the file written and closed.
void BM_SavePanelFile(benchmark::State& state) {
  buildLargest();
  test::ScratchDir scratch("panosave.", false);
  std::string name = scratch.at("BENCH.PN");
  std::string dos = name;
  for (char& c : dos) c = c == '/' ? '\\' : c;
  size_t bytes = 0;
  for (auto _ : state) {
    Bytes b = encodedDesign();
    bytes = b.size();
    if (EXISTS(dos.c_str())) BACKUPATCLOSE(dos.c_str());
    if (CREATE(dos.c_str()) != 0) state.SkipWithError("cannot create");
    int f = OPEN(dos.c_str(), MODE_WRITE);
    BPUTN(f, b.data(), static_cast<int>(b.size()));
    if (BPUT(f, -1) != 0) state.SkipWithError("save failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_SavePanelFile)->Unit(benchmark::kMicrosecond);

void BM_LoadPanel(benchmark::State& state) {
  buildLargest();
  Bytes file = encodedDesign();
  for (auto _ : state) {
    PanelImage read;
    DECODEPANEL(file, read);
    INSTALLPANEL(read, 1);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.size()));
}
BENCHMARK(BM_LoadPanel);

void BM_GeneratePrg(benchmark::State& state) {
  buildLargest();
  for (auto _ : state) benchmark::DoNotOptimize(GENTEXT(KIND_PRG).size());
}
BENCHMARK(BM_GeneratePrg);

}  // namespace
