/*
 * Puts the headless session into a known state, runs scripted keys through the editor's dispatch
 * and reads the result back as cells, text or encoded bytes. The helpers share the program's
 * global screen, field table and backend, so a test calls freshSession or freshEditor before the
 * others. Planes and fields are placed 0-based, while the cell and row readers count from 1.
 */
#include "support/testscreen.h"

#include "core/display.h"
#include "core/editloop.h"
#include "core/planes.h"
#include "core/pool.h"
#include "core/session.h"
#include "core/dispatch.h"
#include "design/fields.h"
#include "files/filelayer.h"
#include "files/screenfile.h"

#include <gtest/gtest.h>

#include <cstring>

namespace pano::test {

HeadlessBackend& freshSession() {
  // A test may have installed its own backend; dropping it first makes the reset run without it.
  setBackend(nullptr);
  RESETSESSION();
  headless().clear();
  headless().clock = 0;
  return headless();
}

HeadlessBackend& freshEditor() {
  HeadlessBackend& b = freshSession();
  VIDEOINIT();
  SETCOLORS();
  STARTEDITOR();
  return b;
}

bool runKeys() {
  try {
    // The loop ends by ScriptEnd, even when it is thrown from a key read deep inside DISPATCHKEY.
    for (;;) {
      int k = GETKEY();
      if (!DISPATCHKEY(k)) return false;
      SHOWPOS();
    }
  } catch (const ScriptEnd&) {
    return true;
  }
}

Plane makePlane(int top, int left, int height, int width, uint16_t attr, uint8_t fill) {
  Plane p;
  p.top = static_cast<int16_t>(top);
  p.left = static_cast<int16_t>(left);
  p.height = static_cast<uint16_t>(height);
  p.width = static_cast<uint16_t>(width);
  p.attr = attr;
  p.fill = fill;
  p.relative = 1;
  return p;
}

int placeField(const char* name, int length, int row, int col, const char* picture) {
  FieldDef f{};
  // f starts zeroed, so a name cut here keeps its terminating zero.
  std::strncpy(f.name, name, FIELD_NAME_BYTES - 1);
  f.type = 'C';
  f.length = static_cast<uint16_t>(length);
  f.isField = 1;
  f.isGet = 1;
  f.row = static_cast<uint16_t>(row);
  f.col = static_cast<uint16_t>(col);
  Handle h = NEWFIELDDEF(f);
  if (picture) {
    Handle p = GETSP(static_cast<uint32_t>(std::strlen(picture) + 1));
    std::strcpy(reinterpret_cast<char*>(SPADDR(p)), picture);
    f = GETFIELDDEF(h);
    f.picture = p;
    PUTFIELDDEF(h, f);
  }
  fields[fieldCount] = h;
  DRAWFIELD(h);
  return fieldCount++;
}

Bytes exactDesignBytes() {
  PanelImage image;
  EXPECT_TRUE(SNAPSHOTDESIGN(image));
  return ENCODEPANEL(image);
}

// A cell holds its attribute above its character: 0x1F41 at row 2, column 1 (index 80) gives 0x41
// here and 0x1F from attrAt.
int charAt(int row, int col) { return videoMem[(row - 1) * 80 + col - 1] & 0xFF; }
int attrAt(int row, int col) { return videoMem[(row - 1) * 80 + col - 1] >> 8; }

std::string rowText(int row) {
  std::string s;
  for (int c = 1; c <= 80; ++c) s.push_back(static_cast<char>(charAt(row, c)));
  return s;
}

std::string screenText() {
  std::string s;
  for (int r = 1; r <= 25; ++r) {
    s += rowText(r);
    // No newline follows row 25, so row r starts at offset (r - 1) * 81.
    if (r < 25) s.push_back('\n');
  }
  return s;
}

std::string diffRows(int firstRow, const std::vector<std::string>& expected) {
  std::string out;
  for (size_t i = 0; i < expected.size(); ++i) {
    std::string want = expected[i];
    // Short lines are padded with blanks and longer ones cut, so expected text may omit trailing
    // spaces.
    want.resize(80, ' ');
    std::string got = rowText(firstRow + static_cast<int>(i));
    if (got != want)
      out += "row " + std::to_string(firstRow + i) + ":\n  want |" + want + "|\n  got  |" + got + "|\n";
  }
  return out;
}

std::string readThroughFileLayer(const std::string& name) {
  int f = OPEN(name.c_str(), MODE_READ);
  if (f < 0) return "(refused)";
  std::string s;
  for (int c; (c = BGET(f)) >= 0;) s += static_cast<char>(c);
  BGETEND(f);
  CLOSE(f);
  return s;
}

}  // namespace pano::test
