// The editor's pool must hold the largest design the program allows: every
// row of 15 boxes written, the screen and field rows, 128 fields with
// 68-character pictures, and the temporary Planes of an area edit (the area
// and the field carrier) at their largest.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/planes.h"
#include "core/pool.h"
#include "design/boxes.h"
#include "design/fields.h"
#include "support/testscreen.h"

namespace pano {
namespace {

constexpr int PAINTED_ROWS = SCREEN_ROWS - 1;

void writeEveryRow(Plane& p, int rows, int width) {
  for (int r = 0; r < rows; ++r) p.rows[r] = NEWROW(width, 'x');
}

TEST(FieldsPool, LargestDesignWithAnAreaEditInProgressFits) {
  test::freshEditor();
  for (int b = 0; b < MAX_BOXES; ++b) {
    writeEveryRow(boxInside[b], PAINTED_ROWS, SCREEN_COLS);
    writeEveryRow(boxOutline[b], PAINTED_ROWS, SCREEN_COLS);
  }
  writeEveryRow(screenPlane, SCREEN_ROWS, SCREEN_COLS);
  const std::string picture(FIELD_PICTURE_CHARS, 'X');
  for (int i = 0; i < MAX_FIELDS; ++i) {
    FieldDef f{};
    std::strcpy(f.name, "FIELDNAME1");
    f.length = 1;
    f.row = static_cast<uint16_t>(1 + i % PAINTED_ROWS);
    f.col = static_cast<uint16_t>(i / PAINTED_ROWS * 10);
    Handle h = NEWFIELDDEF(f);
    Handle p = GETSP(static_cast<uint32_t>(picture.size() + 1));
    std::strcpy(reinterpret_cast<char*>(SPADDR(p)), picture.c_str());
    f.picture = p;
    PUTFIELDDEF(h, f);
    fields[fieldCount++] = h;
    DRAWFIELD(h);
  }
  // The area Plane of a full-screen area edit, with every row lifted, and a
  // carrier holding every field.
  Plane area;
  area.top = 1;
  area.height = PAINTED_ROWS;
  area.width = SCREEN_COLS;
  area.fill = ' ';
  area.relative = 1;
  ADDPL(&area, 1);
  writeEveryRow(area, PAINTED_ROWS, SCREEN_COLS);
  EXPECT_NO_THROW(LIFTFIELDS(&area));
  for (int i = 0; i < MAX_FIELDS; ++i) EXPECT_TRUE(FIELDCARRIED(i)) << i;
  // A revision that grows a picture and a reshape that converts a box to
  // 80-byte rows still find room.
  EXPECT_NO_THROW(FREESP(GETSP(FIELD_PICTURE_CHARS + 1)));
  EXPECT_NO_THROW(ABSPL(&boxInside[0]));
  int liveSlots = 0;
  for (uint32_t p : pool.pointers) liveSlots += p != 0;
  RecordProperty("pool_bytes_used", static_cast<int>(pool.size - pool.freeBytes));
  RecordProperty("pool_slots_used", liveSlots);
  EXPECT_LT(pool.size - pool.freeBytes, static_cast<uint32_t>(EDITOR_POOL_BYTES) / 2);
  EXPECT_LT(liveSlots, EDITOR_POOL_SLOTS / 2);
  DROPFIELDS();
}

}  // namespace
}  // namespace pano
