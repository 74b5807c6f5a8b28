// The fullest design a user can make, as the screen file holds it: 15
// bordered boxes with every row written over a full screen of text, and 128
// fields with pictures whose placeholders fill the field layer. Shared by the
// benchmarks and the tests that measure the undo history. The same 15 boxes
// can also be built straight into the editor's planes.
#pragma once
#include <algorithm>
#include <string>

#include "core/limits.h"
#include "core/planes.h"
#include "design/boxes.h"
#include "files/screenfile.h"

namespace pano::bench {

inline PanelPlane fullPlane(uint16_t tag, int top, int left, int height, int width,
                            uint16_t attr, uint8_t ch) {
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

inline PanelImage fullestDesign() {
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

// The 15 bordered boxes in the editor itself: every row of each box's inside
// and outline written, stacked over what is there.
inline void addFullestBoxes() {
  for (int i = 0; i < MAX_BOXES; ++i) {
    Box& b = boxes[ALLOCBOX()];
    b.border = 2;
    for (Plane* p : {b.inside, b.outline}) {
      *p = Plane();
      p->top = static_cast<int16_t>(1 + i);
      p->left = static_cast<int16_t>(i * 3);
      p->height = 10;
      p->width = 30;
      p->attr = static_cast<uint16_t>((i + 1) << 8);
      p->fill = ' ';
      p->relative = 1;
      for (int r = 0; r < p->height; ++r) p->rows[r] = NEWROW(p->width, 'a' + r % 7);
    }
    ADDPL(b.inside, 1);
    ADDPL(b.outline, 1);
  }
}

}  // namespace pano::bench
