// Cost of pano-convert on a build script's load: 1000 screen files turned
// into code (or web pages) in one call, each output beside its input; and
// the same against the floor of writing those bytes safely.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/session.h"
#include "files/convert.h"
#include "files/importexport.h"
#include "files/screenfile.h"
#include "files/textdecode.h"
#include "support/scratchdir.h"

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

// FILES copies of the design in a scratch directory named from the prefix,
// made under $PANO_BENCH_DIR (to measure another file system) or /tmp: their
// names, none when the directory cannot be made.
std::vector<std::string> makeInputs(std::string& dir, const char* prefix) {
  std::vector<std::string> inputs;
  const char* under = std::getenv("PANO_BENCH_DIR");
  dir = std::string(under && *under ? under : "/tmp") + "/" + prefix + ".XXXXXX";
  if (!mkdtemp(dir.data())) return inputs;
  std::string bytes = designBytes();
  for (int i = 0; i < FILES; ++i) {
    inputs.push_back(dir + "/S" + std::to_string(i) + ".PN");
    test::writeBytes(inputs.back(), bytes);
  }
  return inputs;
}

void BM_Convert1000ScreenFiles(benchmark::State& state) {
  const char* format = state.range(0) == 0 ? "prg" : "html";
  std::string dir;
  std::vector<std::string> inputs = makeInputs(dir, "panoconvbench");
  if (inputs.empty()) {
    state.SkipWithError("no scratch directory");
    return;
  }
  std::vector<std::string> words{"pano-convert", "--no-backup", "-t", format};
  words.insert(words.end(), inputs.begin(), inputs.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  for (auto _ : state) {
    if (CONVERTMAIN(static_cast<int>(argv.size()), argv.data()) != 0) state.SkipWithError("conversion failed");
  }
  state.SetItemsProcessed(state.iterations() * FILES);
  RESETSESSION();
  std::string clean = "rm -rf " + dir;
  if (std::system(clean.c_str()) != 0) state.SkipWithError("scratch directory left behind");
}
BENCHMARK(BM_Convert1000ScreenFiles)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

double secondsSince(const std::chrono::steady_clock::time_point& start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The floor of a conversion: each input read whole, and the very bytes the
// converter wrote for it written as the atomic writer must (a temporary
// file, one write, fsync, close, rename): eight calls a file.
bool writeFloor(const std::vector<std::string>& inputs, const std::vector<std::string>& outputs,
                const std::vector<std::string>& bytes) {
  std::vector<char> buffer(1 << 16);
  for (size_t i = 0; i < inputs.size(); ++i) {
    int in = open(inputs[i].c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0 || read(in, buffer.data(), buffer.size()) <= 0) return false;
    close(in);
    std::string temp = outputs[i] + ".floor";
    int out = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    bool ok = out >= 0 && write(out, bytes[i].data(), bytes[i].size()) == static_cast<ssize_t>(bytes[i].size()) &&
              fsync(out) == 0;
    if (out >= 0) ok = close(out) == 0 && ok;
    if (!ok || rename(temp.c_str(), outputs[i].c_str()) != 0) return false;
  }
  return true;
}

// The converter against its floor in the same run, turn about and each
// first in turn, so that the machine's load weighs on both alike: the time is the converter's, and
// "ratio" is its time over the floor's. Run it again with fsync made a no-op
// (LD_PRELOAD=bench/libpano_nosync.so) for the figure without the disc.
void BM_ConvertAgainstFloor(benchmark::State& state) {
  const char* format = state.range(0) == 0 ? "prg" : "html";
  std::string dir;
  std::vector<std::string> inputs = makeInputs(dir, "panoconvfloor");
  if (inputs.empty()) {
    state.SkipWithError("no scratch directory");
    return;
  }
  std::vector<std::string> words{"pano-convert", "--no-backup", "-t", format}, outputs;
  words.insert(words.end(), inputs.begin(), inputs.end());
  for (const std::string& in : inputs) outputs.push_back(BESIDENAME(in, FORMATOFWORD(format)));
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  if (CONVERTMAIN(static_cast<int>(argv.size()), argv.data()) != 0) state.SkipWithError("conversion failed");
  std::vector<std::string> bytes;
  for (const std::string& out : outputs) bytes.push_back(test::readBytes(out));
  double converter = 0, floor = 0;
  bool floorFirst = false;  // each goes first in turn: neither always finds the other's dirty pages
  for (auto _ : state) {
    double took = 0;
    for (int turn = 0; turn < 2; ++turn) {
      auto start = std::chrono::steady_clock::now();
      if ((turn == 0) == floorFirst) {
        if (!writeFloor(inputs, outputs, bytes)) state.SkipWithError("floor failed");
        floor += secondsSince(start);
      } else {
        if (CONVERTMAIN(static_cast<int>(argv.size()), argv.data()) != 0) state.SkipWithError("conversion failed");
        took = secondsSince(start);
        converter += took;
      }
    }
    state.SetIterationTime(took);
    floorFirst = !floorFirst;
  }
  state.counters["floor_ms"] = benchmark::Counter(floor * 1000 / static_cast<double>(state.iterations()));
  state.counters["ratio"] = benchmark::Counter(floor > 0 ? converter / floor : 0);
  RESETSESSION();
  std::string clean = "rm -rf " + dir;
  if (std::system(clean.c_str()) != 0) state.SkipWithError("scratch directory left behind");
}
BENCHMARK(BM_ConvertAgainstFloor)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
