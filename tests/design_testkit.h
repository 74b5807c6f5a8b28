// Helpers shared by the design tests: running a modal operation over the
// scripted keys, making boxes through the shaping keys, and a backend that
// lets a test look at the screen while an operation waits for a key.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/display.h"
#include "design/boxes.h"
#include "design/draw.h"
#include "platform/headless.h"
#include "support/testscreen.h"

namespace pano::test {

// Runs an interactive operation; true when it ended by itself, false when
// the script ran out first.
template <typename Op>
bool runOp(Op op) {
  try {
    op();
    return true;
  } catch (const ScriptEnd&) {
    return false;
  }
}

// The shaping keys that drag a new box to height by width, then Esc.
inline std::vector<int> sizeKeys(int height, int width) {
  std::vector<int> k;
  for (int i = 1; i < height; ++i) k.push_back(KEY_DOWN);
  for (int i = 1; i < width; ++i) k.push_back(KEY_RIGHT);
  k.push_back(KEY_ESC);
  return k;
}

// A new box with its upper-left cell at (row, col), 1-based, dragged by keys.
inline void newBoxKeys(HeadlessBackend& b, int style, int row, int col, const std::vector<int>& keys) {
  SETPOS(row, col);
  if (style == STYLE_NONE) b.push(KEY_ENTER);  // accepts the colour dialog
  for (int k : keys) b.push(k);
  ASSERT_TRUE(runOp([&] { NEWBOX(style); }));
}

inline void newBox(HeadlessBackend& b, int style, int row, int col, int height, int width) {
  newBoxKeys(b, style, row, col, sizeKeys(height, width));
}

// Runs a hook before every key read (argument: keys read so far).
struct HookedBackend : HeadlessBackend {
  std::function<void(int)> beforeKey;
  int readKey() override {
    if (beforeKey) beforeKey(keysRead);
    return HeadlessBackend::readKey();
  }
};

// Runs op with the given keys on a hooked backend and returns the top line as
// it stood when the key numbered at (from 0) was read.
template <typename Op>
std::string topLineAtKey(int at, const std::vector<int>& keys, Op op) {
  HookedBackend hooked;
  std::string line;
  hooked.beforeKey = [&](int read) {
    if (read == at) line = rowText(1);
  };
  for (int k : keys) hooked.push(k);
  setBackend(&hooked);
  runOp(op);
  setBackend(nullptr);
  headless().beeps += hooked.beeps;
  return line;
}

}  // namespace pano::test
