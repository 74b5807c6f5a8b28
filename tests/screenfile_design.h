// Small designs built directly in the plane stack and the field table, and
// fixture access, shared by the screen file, code generator and import tests.
#pragma once
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/display.h"
#include "core/planes.h"
#include "core/pool.h"
#include "design/boxes.h"
#include "design/fields.h"
#include "files/screenfile.h"
#include "support/scratchdir.h"
#include "support/testscreen.h"

namespace pano::test {

// A host file as bytes, and bytes written as a host file.
inline Bytes readFile(const std::string& path) {
  std::string s = readBytes(path);
  return Bytes(s.begin(), s.end());
}

inline void writeFile(const std::string& path, const Bytes& b) {
  writeBytes(path, std::string(b.begin(), b.end()));
}

inline std::vector<uint8_t> fixture(const std::string& name) {
  return readFile(std::string(PANO_SOURCE_DIR) + "/tests/fixtures/pn/" + name);
}

// The screen file bytes of the current design.
inline Bytes designBytes() {
  PanelImage image;
  EXPECT_EQ(SNAPSHOTPANEL(image), "");
  return ENCODEPANEL(image);
}

inline std::string fixtureText(const std::string& name) {
  auto b = fixture(name);
  return std::string(b.begin(), b.end());
}

// Types text at a 0-based cell through the plane stack, as the loop does.
inline void typeAt(int row, int col, const std::string& text) {
  SETPOS(row + 1, col + 1);
  for (unsigned char c : text) PUTCELL(c);
}

// A box in the lowest free slot, stacked directly below fieldPlane, with its
// border drawn in the outline plane.
inline int addBox(int top, int left, int height, int width, int border, uint16_t insideAttr,
                  uint16_t outlineAttr = 0x0F00) {
  int slot = 0;
  while (boxes[slot].inUse) ++slot;
  Box& b = boxes[slot];
  b.inside = &boxInside[slot];
  b.outline = &boxOutline[slot];
  b.inUse = 1;
  b.border = static_cast<uint16_t>(border);
  Plane in = makePlane(top, left, height, width, insideAttr, ' ');
  *b.inside = in;
  ADDPL(b.inside, 1);
  if (border) {
    Plane out = in;
    out.attr = outlineAttr;
    out.fill = 0;
    *b.outline = out;
    const uint8_t dbl[] = {0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA};
    const uint8_t sgl[] = {0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3};
    const uint8_t* ch = border == 3 ? dbl : sgl;
    for (int r = 0; r < height; ++r) {
      Handle h = NEWROW(width, 0);
      uint8_t* p = SPADDR(h);
      bool edge = r == 0 || r == height - 1;
      if (edge) std::memset(p, ch[4], width);
      p[0] = r == 0 ? ch[0] : r == height - 1 ? ch[2] : ch[5];
      p[width - 1] = r == 0 ? ch[1] : r == height - 1 ? ch[3] : ch[5];
      b.outline->rows[r] = h;
    }
    ADDPL(b.outline, 1);
  }
  return slot;
}

// A field record appended to the table, its placeholder (the name padded)
// written into fieldPlane.
inline void addField(const char* name, char type, int length, int isField, int row, int col,
                     const char* picture = nullptr, int isGet = 1) {
  FieldDef d{};
  std::strncpy(d.name, name, FIELD_NAME_BYTES - 1);
  d.type = static_cast<uint8_t>(type);
  d.length = static_cast<uint16_t>(length);
  d.isField = static_cast<uint16_t>(isField);
  d.isGet = static_cast<uint16_t>(isGet);
  d.row = static_cast<uint16_t>(row);
  d.col = static_cast<uint16_t>(col);
  if (picture) {
    d.picture = GETSP(static_cast<uint32_t>(std::strlen(picture) + 1));
    std::memcpy(SPADDR(d.picture), picture, std::strlen(picture) + 1);
  }
  fields[fieldCount++] = NEWFIELDDEF(d);
  if (fieldPlane.rows[row] == NULL_HANDLE) fieldPlane.rows[row] = NEWROW(SCREEN_COLS, 0);
  uint8_t* p = SPADDR(fieldPlane.rows[row]);
  size_t n = std::strlen(name);
  for (int i = 0; i < length && col + i < SCREEN_COLS; ++i)
    p[col + i] = static_cast<uint8_t>(i < static_cast<int>(n) ? name[i] : ' ');
}

// The design of the fixture sample.pn.
inline void buildSample() {
  addField("NAME", 'C', 5, 0, 5, 30, "@!");
  int slot = addBox(8, 10, 4, 20, 3, 0x1F00, 0x0E00);
  (void)slot;
  typeAt(9, 11, "HI");
  typeAt(2, 4, "HELLO");
}

}  // namespace pano::test
