// A fresh editor session for each fuzz input: every subsystem reset, the
// pool and the base planes created, keys from an empty headless script.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/dispatch.h"
#include "core/display.h"
#include "core/editloop.h"
#include "core/planes.h"
#include "core/pool.h"
#include "core/session.h"
#include "files/importexport.h"
#include "platform/headless.h"

namespace pano::fuzz {

inline void freshEditor() {
  setBackend(nullptr);
  RESETSESSION();
  headless().clear();
  VIDEOINIT();
  SETCOLORS();
  STARTEDITOR();
}

// The fuzz input as an import file.
class InputSource : public ByteSource {
 public:
  InputSource(const uint8_t* d, size_t n) : data(d), size(n) {}
  int get() override { return pos < size ? data[pos++] : (++pos, -1); }
  void unget() override {
    if (pos > 0) --pos;
  }

 private:
  const uint8_t* data;
  size_t size, pos = 0;
};

// Every cell of the design still shows a character: no import may store the
// transparent or tint value.
inline bool cellsValid() {
  for (int r = 0; r < SCREEN_ROWS; ++r)
    for (int c = 0; c < SCREEN_COLS; ++c) {
      uint8_t ch = *GETCELL(r, c, 0);
      if (ch == CELL_TRANSPARENT || ch == CELL_TINT) return false;
    }
  return true;
}

}  // namespace pano::fuzz
