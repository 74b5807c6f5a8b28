// A paste of 2,000 characters (25 lines of 80: box drawing, accented letters
// and ASCII, as UTF-8 between the bracketed-paste markers) from the terminal
// decoder through the editing loop until it has landed as one undo step
// (its 25th line falls past the screen and is dropped, as a user would see).
#include <benchmark/benchmark.h>

#include <string>

#include "bench/editor.h"
#include "core/undo.h"
#include "platform/cp437.h"
#include "platform/headless.h"
#include "platform/keydecoder.h"

namespace pano {
namespace {

std::string pasteBytes() {
  std::string text = "\x1b[200~";
  const unsigned char glyphs[] = {0xC9, 0xCD, 0xBB, 0xBA, 0x82, 0xE1, 'a', 'Z', ' ', '7'};
  for (int row = 0; row < 25; ++row) {
    for (int col = 0; col < 80; ++col) APPENDUTF8(text, CP437TOUNICODE(glyphs[(row + col) % 10]));
    text += "\r";
  }
  return text + "\x1b[201~";
}

void BM_Paste2000Characters(benchmark::State& state) {
  setBackend(nullptr);
  const std::string bytes = pasteBytes();
  HeadlessBackend& b = headless();
  KeyDecoder decoder(COMMONKEYS());
  int64_t now = 0;
  for (auto _ : state) {
    state.PauseTiming();
    bench::startEditor();
    b.clear();
    state.ResumeTiming();
    decoder.Add(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), now += 10);
    if (decoder.NextKey() != KEY_PASTE) {
      state.SkipWithError("no paste decoded");
      return;
    }
    b.pushPaste(decoder.KeyText());
    bench::loopStep();
    benchmark::DoNotOptimize(UNDOCOUNT());
  }
  state.counters["chars/s"] = benchmark::Counter(2000, benchmark::Counter::kIsIterationInvariantRate);
  RELEASESP();
}
BENCHMARK(BM_Paste2000Characters)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pano
