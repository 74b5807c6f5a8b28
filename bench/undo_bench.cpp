// Cost of undo and redo on the fullest design (15 bordered boxes with every
// row written, a full screen of text, 128 fields with pictures): each one
// puts the whole design back and repaints the painted area.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/editor.h"
#include "core/keys.h"
#include "core/undo.h"
#include "files/screenfile.h"
#include "platform/headless.h"

namespace pano {
namespace {

PanelPlane fullPlane(uint16_t tag, int top, int left, int height, int width, uint16_t attr,
                     uint8_t ch) {
  PanelPlane p;
  p.tag = tag;
  p.top = static_cast<uint16_t>(top);
  p.left = static_cast<uint16_t>(left);
  p.height = static_cast<uint16_t>(height);
  p.width = static_cast<uint16_t>(width);
  p.attr = attr;
  p.fill = ' ';
  for (int r = 0; r < height; ++r) p.rows[r].emplace(width, static_cast<uint8_t>(ch + r % 7));
  return p;
}

PanelImage fullestDesign() {
  PanelImage image;
  for (int i = 0; i < MAX_FIELDS; ++i) {
    PanelField f;
    std::string name = "F" + std::to_string(i);
    std::copy(name.begin(), name.end(), f.name.begin());
    f.type = 'C';
    f.length = 5;
    f.isField = 1;
    f.isGet = 1;
    f.texts[1] = Bytes{'X', 'X', 'X', 'X', 'X', 0};
    f.row = static_cast<uint16_t>(1 + i % 24);
    f.col = static_cast<uint16_t>(i % 16 * 5);
    image.fields.push_back(f);
  }
  image.planes.push_back(fullPlane(TAG_FIELDPLANE, 0, 0, SCREEN_ROWS, SCREEN_COLS, 0x7000, 'f'));
  for (int i = 0; i < MAX_BOXES; ++i) {
    uint16_t attr = static_cast<uint16_t>((i + 1) << 8);
    image.planes.push_back(fullPlane(2, 1 + i, i * 3, 10, 30, attr, 0xC4));
    image.planes.push_back(fullPlane(TAG_INSIDE, 1 + i, i * 3, 10, 30, attr, 'a'));
  }
  image.planes.push_back(fullPlane(TAG_SCREENPLANE, 0, 0, SCREEN_ROWS, SCREEN_COLS, 0x0700, 'A'));
  return image;
}

// One typed key on the fullest design makes the step; then each iteration
// undoes or redoes it through the loop's own keys.
void BM_UndoRedoFullestDesign(benchmark::State& state) {
  setBackend(nullptr);
  bench::startEditor();
  if (INSTALLPANEL(fullestDesign(), 1) != 0) {
    state.SkipWithError("the design does not fit the pool");
    return;
  }
  HeadlessBackend& b = headless();
  b.clear();
  b.push('x');
  bench::loopStep();
  bool undo = true;
  for (auto _ : state) {
    b.push(undo ? KEY_ALT_U : KEY_ALT_R);
    bench::loopStep();
    undo = !undo;
  }
  if (UNDOCOUNT() + REDOCOUNT() != 1) state.SkipWithError("no step was undone and redone");
  benchmark::DoNotOptimize(videoMem[0]);
  RELEASESP();
}
BENCHMARK(BM_UndoRedoFullestDesign)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pano
