// Throughput of the buffered reader and writer over a real file, and of the
// file picker's directory search over a directory of thousands of files.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/session.h"
#include "files/filelayer.h"
#include "support/scratchdir.h"
#include "ui/filepicker.h"

using namespace pano;

namespace {

// Opening and closing are timed along with the bytes, so they weigh more in the 64 KiB run than in
// the 1 MiB one.
void BM_BufferedWrite(benchmark::State& state) {
  RESETSESSION();
  // The scratch directory becomes the current one, so it must exist before the bare file name is
  // used.
  test::ScratchDir scratch("panobench.");
  const int bytes = static_cast<int>(state.range(0));
  for (auto _ : state) {
    CREATE("OUT.TXT");
    int f = OPEN("OUT.TXT", MODE_WRITE);
    // The mask keeps each value within 0 to 255 (256 wraps to 0), apart from the -1 that finishes
    // the file.
    for (int i = 0; i < bytes; ++i) BPUT(f, i & 0xFF);
    BPUT(f, -1);
  }
  state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_BufferedWrite)->Arg(64 << 10)->Arg(1 << 20);

void BM_BufferedRead(benchmark::State& state) {
  RESETSESSION();
  test::ScratchDir scratch("panobench.");
  const std::string& dir = scratch.path();
  const int bytes = static_cast<int>(state.range(0));
  // The temporary stream is destroyed at the end of this statement, which flushes the input to
  // disk before the first OPEN.
  std::ofstream(dir + "/IN.TXT", std::ios::binary) << std::string(bytes, 'x');
  for (auto _ : state) {
    int f = OPEN("IN.TXT", MODE_READ);
    long sum = 0;
    // A negative result ends the loop; the sum gives each byte a use, so the reads can't be
    // optimized away.
    for (int c; (c = BGET(f)) >= 0;) sum += c;
    benchmark::DoNotOptimize(sum);
    BGETEND(f);
    CLOSE(f);
  }
  state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_BufferedRead)->Arg(64 << 10)->Arg(1 << 20);

void BM_GetFiles(benchmark::State& state) {
  RESETSESSION();
  test::ScratchDir scratch("panobench.");
  const std::string& dir = scratch.path();
  const int files = static_cast<int>(state.range(0));
  for (int i = 0; i < files; ++i) std::ofstream(dir + "/f" + std::to_string(i) + ".pn") << "x";
  // One buffer has 16 bytes for the pattern plus room for as many names as there are files.
  std::vector<char> buffer(16 + files * PICKED_NAME_BYTES);
  std::vector<char*> table(files);
  for (auto _ : state) {
    // The pattern is written afresh for each search, because GETFILES gets the buffer as writable
    // memory. Sorting is part of the measured time.
    std::snprintf(buffer.data(), buffer.size(), "*.PN");
    char dirOut[8];
    int n = GETFILES(dirOut, table.data(), buffer.data(), files);
    SORTNAMES(table.data(), n);
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_GetFiles)->Arg(100)->Arg(3000);

}  // namespace
