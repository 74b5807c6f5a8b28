// Long random runs of the box commands with a fixed seed: after every command
// the box invariants hold, and once every box is gone again no pool block is
// left but the rows of the base Planes.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "core/display.h"
#include "core/planes.h"
#include "core/pool.h"
#include "design/boxes.h"
#include "design/moveshape.h"
#include "design_testkit.h"
#include "support/testscreen.h"

using namespace pano;
using namespace pano::test;

namespace {

int liveBlocks() {
  return static_cast<int>(std::count_if(pool.pointers.begin(), pool.pointers.end(),
                                        [](uint32_t p) { return p != 0; }));
}

int baseRows() {
  int n = 0;
  for (const Plane* p : {&fieldPlane, &screenPlane})
    for (Handle h : p->rows) n += h != NULL_HANDLE;
  return n;
}

// The invariants of every box in use, as a description of the first broken one.
std::string brokenInvariant() {
  for (int s = 0; s < MAX_BOXES; ++s) {
    const Box& b = boxes[s];
    if (!b.inUse) continue;
    const Plane* in = b.inside;
    std::string slot = "slot " + std::to_string(s) + ": ";
    if (in->relative != 1) return slot + "inside not relative";
    if (in->top < 1 || in->top + in->height - 1 > 24 || in->left < 0 ||
        in->left + in->width - 1 > 79 || in->height < 1 || in->width < 1)
      return slot + "outside the painted area";
    for (int r = in->height; r < SCREEN_ROWS; ++r)
      if (in->rows[r] != NULL_HANDLE) return slot + "inside row past its height";
    int k = FINDPL(in);
    if (k < 1 || k >= COUNTPL() - 1) return slot + "inside not between the base planes";
    if (!b.border) continue;
    const Plane* out = b.outline;
    if (out->top != in->top || out->left != in->left || out->height != in->height ||
        out->width != in->width)
      return slot + "outline and inside differ";
    if (FINDPL(out) != k - 1) return slot + "outline not directly above the inside";
    if (out->relative != 1) return slot + "outline not relative";
  }
  return "";
}

std::vector<int> randomKeys(std::mt19937& rng, int count) {
  static const int keys[] = {KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT, KEY_PGUP, KEY_PGDN,
                             KEY_CTRL_HOME, KEY_CTRL_END, KEY_HOME, KEY_END};
  std::vector<int> k;
  for (int i = 0; i < count; ++i) k.push_back(keys[rng() % 10]);
  return k;
}

int anyBox(std::mt19937& rng) {
  std::vector<int> used;
  for (int s = 0; s < MAX_BOXES; ++s)
    if (boxes[s].inUse) used.push_back(s);
  return used.empty() ? -1 : used[rng() % used.size()];
}

// One random command; the keys of interactive ones end with Esc.
void randomCommand(HeadlessBackend& b, std::mt19937& rng) {
  int op = static_cast<int>(rng() % 10);
  int slot = anyBox(rng);
  if (slot < 0 || op == 0 || op >= 8) {  // creating weighs most, so the slots fill up
    static const int styles[] = {STYLE_NONE, STYLE_SINGLE, STYLE_DOUBLE};
    int style = styles[rng() % 3];
    SETPOS(2 + static_cast<int>(rng() % 24), 1 + static_cast<int>(rng() % 80));
    if (style == STYLE_NONE) b.push(KEY_ENTER);
    for (int k : randomKeys(rng, 12)) b.push(k);
    b.push(KEY_ESC);
    if (rng() % 4 == 0) b.push('x');  // in case the slots are full
    runOp([&] { NEWBOX(style); });
    b.clear();
    return;
  }
  Box* box = &boxes[slot];
  switch (op) {
    case 1:
      for (int k : randomKeys(rng, 20)) b.push(k);
      b.push(KEY_ESC);
      ASSERT_TRUE(runOp([&] { SHAPEBOX(box); }));
      break;
    case 2:
      for (int k : randomKeys(rng, 8)) b.push(k);
      b.push(KEY_ESC);
      ASSERT_TRUE(runOp([&] { MOVEBOX(box); }));
      break;
    case 3: POPBOX(slot); break;
    case 4: PUSHBOX(slot); break;
    case 5: DROPBOX(box, static_cast<int>(rng() % 2)); break;
    case 6: LIFTBOX(box, static_cast<int>(rng() % 2)); break;
    case 7: {
      SETPOS(box->inside->top + 1, box->inside->left + 1);
      b.type("typed text");
      runKeys();
      break;
    }
  }
}

TEST(BoxSoak, InvariantsHoldAndNothingLeaks) {
  for (unsigned seed = 1; seed <= 20; ++seed) {
    auto& b = freshEditor();
    std::mt19937 rng(seed);
    int most = 0;
    for (int step = 0; step < 150; ++step) {
      randomCommand(b, rng);
      std::string broken = brokenInvariant();
      ASSERT_EQ(broken, "") << "seed " << seed << " step " << step;
      most = std::max(most, COUNTPL());
    }
    EXPECT_GE(most, 12) << "seed " << seed;  // the run reached several boxes
    for (int s = 0; s < MAX_BOXES; ++s)
      if (boxes[s].inUse) DROPBOX(&boxes[s], static_cast<int>(rng() % 2));
    EXPECT_EQ(COUNTPL(), 2) << "seed " << seed;
    EXPECT_EQ(liveBlocks(), baseRows()) << "seed " << seed;
    // The screen shows exactly what the plane stack holds.
    std::string shown = screenText().substr(81);
    REPAINT(0, 0, SCREEN_ROWS, SCREEN_COLS, COUNTPL());
    EXPECT_EQ(screenText().substr(81), shown) << "seed " << seed;
  }
}

}  // namespace
