// The four border strings of the xBase box.ch header, shared by the code
// that writes them and the import that reads them: a name and eight
// characters in DispBox order (top left, top, top right, right, bottom
// right, bottom, bottom left, left).
#pragma once
#include <cstdint>

namespace pano {

struct BoxFrame {
  const char* name;
  uint8_t cells[8];
};

inline constexpr BoxFrame BOX_FRAMES[] = {
    {"B_SINGLE", {0xDA, 0xC4, 0xBF, 0xB3, 0xD9, 0xC4, 0xC0, 0xB3}},
    {"B_DOUBLE", {0xC9, 0xCD, 0xBB, 0xBA, 0xBC, 0xCD, 0xC8, 0xBA}},
    {"B_SINGLE_DOUBLE", {0xD6, 0xC4, 0xB7, 0xBA, 0xBD, 0xC4, 0xD3, 0xBA}},
    {"B_DOUBLE_SINGLE", {0xD5, 0xCD, 0xB8, 0xB3, 0xBE, 0xCD, 0xD4, 0xB3}},
};

}  // namespace pano
