// Field placeholders in fieldPlane, the choice of field by cursor, deleting,
// clearing, and the carrier that takes fields along with a moving Plane.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/display.h"
#include "core/planes.h"
#include "design/areaedit.h"
#include "design/fields.h"
#include "support/testscreen.h"

namespace pano {
namespace {

using test::attrAt;
using test::charAt;
using test::makePlane;
using test::placeField;
using test::rowText;

std::string cells(int row, int col, int n) { return rowText(row).substr(col - 1, n); }

std::string render(const char* name, int length, const char* picture, int names, int limit = -1) {
  int i = placeField(name, length, 5, 0, picture);
  showNames = static_cast<uint16_t>(names);
  std::string out(static_cast<size_t>(length) + 4, '#');
  RENDERFIELD(GETFIELDDEF(fields[i]), reinterpret_cast<uint8_t*>(out.data()), limit);
  DELFIELD(i);
  return out;
}

TEST(FieldRecord, PoolFormIs35BytesWithLittleEndianWords) {
  test::freshEditor();
  FieldDef f{};
  std::strcpy(f.name, "AMOUNT");
  f.type = 'N';
  f.length = 0x0108;
  f.isField = 1;
  f.picture = 0x0203;
  f.isGet = 1;
  f.row = 24;
  f.col = 0x4F;
  Handle h = NEWFIELDDEF(f);
  ASSERT_EQ(SPLEN(h), 35u);
  const uint8_t want[35] = {'A', 'M', 'O', 'U', 'N', 'T', 0, 0, 0, 0, 0, 0, 'N', 0x08, 0x01, 1, 0,
                            0,   0,   0,   0,   0,   0,   0x03, 0x02, 0, 0, 0, 0, 1, 0, 24, 0, 0x4F, 0};
  EXPECT_EQ(std::memcmp(SPADDR(h), want, 35), 0);
  FieldDef back = GETFIELDDEF(h);
  EXPECT_EQ(std::memcmp(back.name, f.name, FIELD_NAME_BYTES), 0);
  EXPECT_EQ(back.length, f.length);
  EXPECT_EQ(back.picture, f.picture);
  EXPECT_EQ(back.col, f.col);
}

TEST(FieldRender, NamesAndTemplatesByTheFunctionsRule) {
  test::freshEditor();
  struct Case {
    const char* name;
    int length;
    const char* picture;
    int names;
    const char* want;
  } cases[] = {
      {"CUST", 8, nullptr, 1, "CUST    ####"},
      {"CUST", 8, nullptr, 0, "        ####"},
      {"CUSTOMER", 5, "@! XXXXX", 1, "CUSTO####"},   // the name cut to the template
      {"CUSTOMER", 5, "@! XXXXX", 0, "XXXXX####"},
      {"CUSTOMER", 5, "@!", 0, "     ####"},          // functions only: a blank bar
      {"CUSTOMER", 5, "@!", 1, "CUSTO####"},          // functions only: w = length
      {"AMOUNT", 6, "999.99", 0, "999.99####"},
      {"AB", 6, "99", 1, "AB    ####"},              // short template: the bar stays whole
      {"AB", 6, "99", 0, "99    ####"},
      {"AMOUNT", 3, "99999999", 0, "999####"},        // a wider template stops at the field
      {"AMOUNT", 3, "@Z   99999999", 1, "AMO####"},
      {"X", 0, nullptr, 1, "####"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(render(c.name, c.length, c.picture, c.names), c.want)
        << c.name << " " << (c.picture ? c.picture : "-") << " names " << c.names;
  EXPECT_EQ(render("CUSTOMER", 8, nullptr, 1, 3), "CUS#########");
}

TEST(FieldDraw, PlaceholderShowsInFieldColourAndToggles) {
  test::freshEditor();
  placeField("CUST", 8, 4, 9);
  EXPECT_EQ(cells(5, 10, 8), "CUST    ");
  for (int c = 10; c < 18; ++c) EXPECT_EQ(attrAt(5, c), 0x70) << c;
  EXPECT_EQ(attrAt(5, 18), 0x07);
  TOGGLEFIELDS();
  EXPECT_EQ(cells(5, 10, 8), "        ");
  EXPECT_STREQ(fieldModeLine, "  (now showing formats)");
  TOGGLEFIELDS();
  EXPECT_EQ(cells(5, 10, 8), "CUST    ");
  EXPECT_STREQ(fieldModeLine, "  (now showing field names)");
}

TEST(FieldDraw, FieldPastColumn80NeverWritesPastTheRow) {
  test::freshEditor();
  // The row buffer is 80 bytes; a guard block right after it must survive.
  int i = placeField("LONGNAMEXYZ", 200, 3, 75, "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXX");
  EXPECT_EQ(cells(4, 76, 5), "LONGN");
  showNames = 0;
  Handle guard = NEWROW(16, 'G');
  REDRAWFIELDS();
  EXPECT_EQ(cells(4, 76, 5), "XXXXX");
  EXPECT_EQ(std::string(reinterpret_cast<char*>(SPADDR(guard)), 16), std::string(16, 'G'));
  EXPECT_EQ(charAt(5, 1), ' ');  // nothing spilled onto the next row
  DELFIELD(i);
  EXPECT_EQ(cells(4, 76, 5), "     ");
  EXPECT_EQ(attrAt(4, 80), 0x07);
}

TEST(FieldDraw, EraseShowsTextBelowAgain) {
  test::freshEditor();
  SETPOS(3, 1);
  for (char ch : std::string("hello world")) PUTCELL(ch);
  int i = placeField("F", 5, 2, 0);
  EXPECT_EQ(cells(3, 1, 11), "F     world");
  DELFIELD(i);
  EXPECT_EQ(cells(3, 1, 11), "hello world");
  EXPECT_EQ(fieldCount, 0);
}

TEST(FieldPick, CursorOnFieldWinsElseNearestFirstCell) {
  test::freshEditor();
  EXPECT_EQ(PICKFIELD(), FIELD_NO_PICK);
  placeField("A", 4, 5, 10);   // cols 10..13
  placeField("B", 4, 5, 14);   // adjacent: cols 14..17
  placeField("C", 3, 10, 10);
  placeField("D", 3, 10, 30);
  struct Case {
    int row, col, want;  // 1-based cursor
  } cases[] = {
      {6, 15, 1},   // first cell of the second of two adjacent fields
      {6, 14, 0},   // last cell of the first
      {6, 19, 1},   // beside B: distance 2*1 to B, 2*5 to A
      {9, 11, 2},   // two rows above C (5*2) beats A (5*3)
      {11, 21, 2},  // equal distance to C and D (2*10): the earlier field
      {25, 80, 3},
  };
  for (const Case& c : cases) {
    SETPOS(c.row, c.col);
    EXPECT_EQ(PICKFIELD(), c.want) << c.row << "," << c.col;
  }
}

TEST(FieldTable, DeleteClosesTheGapAndNextFieldTakesTheEnd) {
  test::freshEditor();
  placeField("A", 2, 2, 0);
  placeField("B", 2, 3, 0);
  placeField("C", 2, 4, 0);
  Handle c = fields[2];
  DELFIELD(0);
  ASSERT_EQ(fieldCount, 2);
  EXPECT_STREQ(GETFIELDDEF(fields[0]).name, "B");
  EXPECT_EQ(fields[1], c);
  EXPECT_EQ(fields[2], NULL_HANDLE);
  placeField("D", 2, 5, 0);
  EXPECT_STREQ(GETFIELDDEF(fields[2]).name, "D");
}

TEST(FieldTable, ClearFieldsReturnsRecordsAndTextsToThePool) {
  test::freshEditor();
  COLLECTSP();
  uint32_t before = pool.freeBytes;
  fieldPlane.rows[2] = NEWROW(SCREEN_COLS, 0);
  before -= SCREEN_COLS;
  for (int i = 0; i < 10; ++i) placeField("F", 3, 2, i * 4, "@! XXX");
  CLEARFIELDS();
  EXPECT_EQ(fieldCount, 0);
  EXPECT_EQ(pool.freeBytes, before);
}

// What MOVEBOX does around its key loop, without the keys.
void moveBy(Plane* p, int drow, int dcol) {
  LIFTFIELDS(p);
  MARKPL(p);
  if (FINDPL(FIELDCARRIER()) == 1) marks[1] = 1;
  SHIFTPL(p, drow, dcol);
  REPAINT(0, 0, SCREEN_ROWS, SCREEN_COLS, COUNTPL());
  DROPFIELDS();
  REPAINT(0, 0, SCREEN_ROWS, SCREEN_COLS, COUNTPL());
}

TEST(FieldCarrier, MovingPlaneCarriesFieldsWhollyOnItAndShownByIt) {
  test::freshEditor();
  Plane big = makePlane(2, 0, 10, 40, 0x1F00, ' ');
  ADDPL(&big, 1);
  Plane above = makePlane(8, 30, 3, 20, 0x2F00, ' ');  // above big, not wholly on it
  ADDPL(&above, 1);
  placeField("ON", 4, 3, 2);       // on big: travels
  placeField("EDGE", 4, 3, 38);    // hangs over big's right edge: stays
  placeField("OVER", 4, 9, 32);    // lies on big but shown by `above`: stays
  placeField("OFF", 3, 20, 50);
  LIFTFIELDS(&big);
  EXPECT_TRUE(FIELDCARRIED(0));
  EXPECT_FALSE(FIELDCARRIED(1));
  EXPECT_FALSE(FIELDCARRIED(2));
  EXPECT_FALSE(FIELDCARRIED(3));
  EXPECT_EQ(FINDPL(FIELDCARRIER()), 1);
  EXPECT_EQ(FIELDCARRIER()->attr, 0x7000 | 0x8000);
  REPAINT(0, 0, SCREEN_ROWS, SCREEN_COLS, COUNTPL());
  EXPECT_EQ(cells(4, 3, 4), "ON  ");
  EXPECT_EQ(attrAt(4, 3), 0xF0);  // blinking in the field colour
  DROPFIELDS();
  EXPECT_EQ(FINDPL(FIELDCARRIER()), -1);
  moveBy(&big, 5, 3);
  FieldDef on = GETFIELDDEF(fields[0]);
  EXPECT_EQ(+on.row, 8);
  EXPECT_EQ(+on.col, 5);
  EXPECT_EQ(cells(9, 6, 4), "ON  ");
  EXPECT_EQ(attrAt(9, 6), 0x70);
  EXPECT_EQ(+GETFIELDDEF(fields[1]).col, 38);
  EXPECT_EQ(+GETFIELDDEF(fields[2]).row, 9);
  EXPECT_EQ(cells(4, 3, 4), "    ");
  EXPECT_EQ(attrAt(4, 3), 0x07);  // the old place shows the screen again
}

TEST(FieldCarrier, CarrierBlinksBrightWhiteDuringAnAreaEdit) {
  test::freshEditor();
  Plane area = makePlane(1, 0, 5, 20, 0x7000, ' ');
  ADDPL(&area, 1);
  placeField("F", 3, 2, 2);
  areaActive = 1;
  LIFTFIELDS(&area);
  EXPECT_EQ(FIELDCARRIER()->attr, 0x8F00);
  DROPFIELDS();
  areaActive = 0;
}

TEST(FieldCarrier, NothingCarriedAddsNoPlane) {
  test::freshEditor();
  Plane box = makePlane(10, 10, 2, 2, 0x1F00, ' ');
  ADDPL(&box, 1);
  placeField("F", 3, 2, 2);
  int n = COUNTPL();
  LIFTFIELDS(&box);
  EXPECT_EQ(COUNTPL(), n);
  DROPFIELDS();
  EXPECT_EQ(COUNTPL(), n);
}

TEST(FieldColour, PreviewRepaintsOnlyLeftOfColumn49) {
  test::freshEditor();
  placeField("LEFT", 10, 3, 44);   // cols 45..54 (1-based)
  placeField("RIGHT", 5, 4, 60);
  FIELDPREVIEW(0x4E00);
  EXPECT_EQ(attrAt(4, 48), 0x4E);
  EXPECT_EQ(attrAt(4, 49), 0x70);
  EXPECT_EQ(attrAt(5, 61), 0x70);
  REDRAWFIELDS();
  EXPECT_EQ(attrAt(4, 54), 0x4E);
  EXPECT_EQ(attrAt(5, 61), 0x4E);
}

}  // namespace
}  // namespace pano
