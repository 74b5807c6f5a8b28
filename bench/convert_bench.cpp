// Cost of pano-convert on a build script's load: 1000 screen files turned
// into code (or web pages) in one call, each output beside its input.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/session.h"
#include "files/convert.h"
#include "files/importexport.h"
#include "files/screenfile.h"
#include "files/textdecode.h"

using namespace pano;

namespace {

constexpr int FILES = 1000;

// A full screen of text and double-line boxes, as a screen file's bytes.
std::string designBytes() {
  // Every row comes to 79 or 80 columns, so none passes the screen's width: 32 for the box, 8 for
  // the ORDER label, one or two digits and 38 dots. Rows 0, 6, 12 and 18 draw a top edge, the
  // others its sides.
  std::string text;
  for (int r = 0; r < 24; ++r) {
    std::string row = r % 6 == 0 ? "\xC9" + std::string(30, '\xCD') + "\xBB" : "\xBA Customer name:  ____________ \xBA";
    text += row + "  ORDER " + std::to_string(r) + std::string(38, '.') + "\r\n";
  }
  CONVERTSESSION();
  IMPORTTEXT(std::vector<uint8_t>(text.begin(), text.end()), READASCII);
  Bytes data;
  PANELBYTES(data);
  return std::string(data.begin(), data.end());
}

void BM_Convert1000ScreenFiles(benchmark::State& state) {
  const char* format = state.range(0) == 0 ? "prg" : "html";
  // mkdtemp writes the final name over the six X's, so this has to be a writable array.
  char dir[] = "/tmp/panoconvbench.XXXXXX";
  if (!mkdtemp(dir)) {
    state.SkipWithError("no scratch directory");
    return;
  }
  std::string bytes = designBytes();
  // The same command line serves every iteration, so from the second one on the outputs already
  // exist.
  std::vector<std::string> words{"pano-convert", "--no-backup", "-t", format};
  for (int i = 0; i < FILES; ++i) {
    words.push_back(std::string(dir) + "/S" + std::to_string(i) + ".PN");
    FILE* f = std::fopen(words.back().c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  // The pointers are taken only once words is complete: a later push_back could move the strings
  // and leave them dangling.
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  for (auto _ : state) {
    if (CONVERTMAIN(static_cast<int>(argv.size()), argv.data()) != 0) state.SkipWithError("conversion failed");
  }
  // One call converts the whole batch, so the rate reported is in files: 5 iterations count as
  // 5000 items.
  state.SetItemsProcessed(state.iterations() * FILES);
  RESETSESSION();
  std::string clean = std::string("rm -rf ") + dir;
  if (std::system(clean.c_str()) != 0) state.SkipWithError("scratch directory left behind");
}
BENCHMARK(BM_Convert1000ScreenFiles)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
