// The .PN byte layout: designs against fixtures written independently from
// the layout, round trips, overlay, and the reader's refusal of bad files.
#include <gtest/gtest.h>

#include "files/screenfile.h"
#include "screenfile_design.h"
#include "support/testscreen.h"

namespace pano::test {
namespace {

// Runs the .PN code both ways: the live design is snapshotted into a PanelImage and encoded, and
// bytes are decoded into an image and installed as planes, boxes and fields. SNAPSHOTPANEL and
// DECODEPANEL answer with a text, empty for success and otherwise the reason for refusal. The
// helpers work on the editor's global state, so tests that save or install a design begin with
// freshEditor. Bad files are patched copies of the fixtures or stacks put together by stackFile.
Bytes savedBytes() {
  PanelImage image;
  std::string why = SNAPSHOTPANEL(image);
  EXPECT_EQ(why, "");
  return ENCODEPANEL(image);
}

// With replace 1 the file takes the place of the design, with 0 its boxes are added to it;
// expectSkipped is the number of boxes that found no slot. A failed ASSERT leaves only this
// function, so the calling test runs on.
void load(const Bytes& file, int replace, int expectSkipped = 0) {
  PanelImage image;
  ASSERT_EQ(DECODEPANEL(file, image), "");
  ASSERT_EQ(INSTALLPANEL(image, replace), expectSkipped);
}

// Tags run from the top of the stack down: 'F' for fieldPlane, a border number for a box's
// outline, 0 for its inside, 'S' for screenPlane.
std::vector<int> stackTags() {
  PanelImage image;
  SNAPSHOTPANEL(image);
  std::vector<int> tags;
  for (const auto& p : image.planes) tags.push_back(p.tag);
  return tags;
}

TEST(ScreenFileFormat, ZappedDesignIs81BytesAsTheFixture) {
  freshEditor();
  Bytes bytes = savedBytes();
  // Two counts of 2 bytes and the end mark make 5; each of the two base planes has a 13-byte
  // header and 25 row marks: 5 + 2 * 38 = 81.
  EXPECT_EQ(bytes.size(), 81u);
  EXPECT_EQ(bytes, fixture("zapped.pn"));
}

TEST(ScreenFileFormat, SampleDesignWritesTheFixtureBytes) {
  freshEditor();
  buildSample();
  EXPECT_EQ(savedBytes(), fixture("sample.pn"));
  // The picture item: n = 3, "@!", 0.
  Bytes b = savedBytes();
  // Skips the field count (2), the record's fixed part (21) and the length of an empty text item
  // (2), so the length is at 25 and its text at 27. The 3 counts the closing 0.
  EXPECT_EQ(b[2 + 21 + 2], 3);
  EXPECT_EQ(b[2 + 21 + 4], '@');
}

TEST(ScreenFileFormat, LoadRebuildsTheStackBoxAndFieldAndSavesTheSameBytes) {
  freshEditor();
  typeAt(20, 0, "OLD TEXT");
  addBox(3, 3, 3, 3, 2, 0x4F00);
  load(fixture("sample.pn"), 1);
  EXPECT_EQ(stackTags(), (std::vector<int>{'F', 3, 0, 'S'}));
  EXPECT_EQ(boxes[0].border, 3);
  EXPECT_EQ(boxes[0].inside->attr, 0x1F00);
  EXPECT_EQ(boxes[0].outline->attr, 0x0E00);
  EXPECT_EQ(boxes[1].inUse, 0);
  ASSERT_EQ(fieldCount, 1);
  FieldDef f = GETFIELDDEF(fields[0]);
  EXPECT_STREQ(f.name, "NAME");
  EXPECT_STREQ(FIELDPICTURE(f), "@!");
  EXPECT_EQ(f.row, 5);
  EXPECT_EQ(f.col, 30);
  REPAINT(1, 0, 24, 80, COUNTPL());
  EXPECT_EQ(rowText(3).substr(4, 5), "HELLO");
  EXPECT_EQ(rowText(21).substr(0, 8), std::string(8, ' '));
  EXPECT_EQ(charAt(10, 12), 'H');
  EXPECT_EQ(attrAt(10, 12), 0x1F);
  // The outline covers the same rectangle as the inside, and H is the inside's cell 1,1, so the
  // outline's corner is one line up and one column left of it.
  EXPECT_EQ(charAt(9, 11), 0xC9);
  EXPECT_EQ(attrAt(9, 11), 0x0E);
  EXPECT_EQ(savedBytes(), fixture("sample.pn"));
}

TEST(ScreenFileFormat, OverlayInsertsBoxesBelowFieldPlaneAndKeepsTheRest) {
  freshEditor();
  buildSample();
  load(fixture("three.pn"), 0);
  EXPECT_EQ(stackTags(), (std::vector<int>{'F', 0, 0, 0, 3, 0, 'S'}));
  EXPECT_EQ(screenPlane.attr, 0x0700);  // the file's screen colour is not taken
  EXPECT_EQ(fieldCount, 1);
  EXPECT_EQ(boxes[1].inside->top, 3);  // the file's first box directly below fieldPlane
  EXPECT_EQ(smx[1], boxes[1].inside);
  // Save, load and save again after an overlay gives the same bytes.
  Bytes first = savedBytes();
  load(first, 1);
  EXPECT_EQ(savedBytes(), first);
}

TEST(ScreenFileFormat, OverlayOntoFourteenBoxesLoadsOneAndSkipsTwo) {
  freshEditor();
  for (int i = 0; i < 14; ++i) addBox(1 + i, 0, 1, 2, 0, 0x1000);
  typeAt(24, 0, "KEEP");
  load(fixture("three.pn"), 0, 2);
  int used = 0;
  for (const Box& b : boxes) used += b.inUse;
  EXPECT_EQ(used, 15);
  EXPECT_EQ(smx[1]->top, 3);
  // The limit is fifteen boxes, so one of the three still fits. Boxes without a border have one
  // plane each: 15 and the two base planes make 17.
  EXPECT_EQ(COUNTPL(), 17);
  REPAINT(1, 0, 24, 80, COUNTPL());
  EXPECT_EQ(rowText(25).substr(0, 4), "KEEP");
}

TEST(ScreenFileFormat, ColourBoxFileGivesBorderZeroAndSameOrder) {
  freshEditor();
  load(fixture("three.pn"), 1);
  EXPECT_EQ(stackTags(), (std::vector<int>{'F', 0, 0, 0, 'S'}));
  EXPECT_EQ(screenPlane.attr, 0x1700);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(boxes[i].border, 0);
  EXPECT_EQ(savedBytes(), fixture("three.pn"));
}

TEST(ScreenFileFormat, PaddingAfterTheEndMarkIsIgnored) {
  Bytes b = fixture("zapped.pn");
  // The end mark is itself 0x1A, so the reader has to stop at the first one and not expect the
  // file to end there.
  b.insert(b.end(), 100, 0x1A);
  PanelImage image;
  EXPECT_EQ(DECODEPANEL(b, image), "");
}

TEST(ScreenFileFormat, EveryTruncationOfAValidFileIsRefused) {
  for (const char* name : {"sample.pn", "three.pn", "zapped.pn"}) {
    Bytes full = fixture(name);
    for (size_t n = 0; n < full.size(); ++n) {
      Bytes cut(full.begin(), full.begin() + static_cast<long>(n));
      PanelImage image;
      EXPECT_NE(DECODEPANEL(cut, image), "") << name << " cut at " << n;
    }
  }
}

// Offsets in sample.pn: the field record starts at 2 and is 38 bytes long
// with its picture; the plane count follows at 40, the first plane at 42.
constexpr size_t FIELD = 2, PLANES = 40, FIRST_PLANE = 42;

// The bytes are written over a valid file from offset on, so its length stays the same. The table
// of odd field names leaves reason null and does not read it.
struct Corruption {
  const char* what;
  size_t offset;
  std::vector<uint8_t> bytes;
  const char* reason;
};

TEST(ScreenFileFormat, CorruptFilesAreRefusedWithTheirReason) {
  // Numbers are two bytes, low byte first: {0xFF, 0x7F} is a length of 32767, and {0xFF, 0xFF} as
  // a top is -1. Row 25, column 80, height 26 and width 81 are each one past the limit. In "@!"
  // the '!' is at FIELD + 26 and the closing 0 at FIELD + 27.
  const Corruption cases[] = {
      {"huge field count", 0, {0xFF, 0xFF}, "too many fields"},
      {"129 fields", 0, {129, 0}, "too many fields"},
      {"name without terminator", FIELD + 4, {'X', 'X', 'X', 'X', 'X', 'X', 'X', 'X'}, "bad field name"},
      {"huge text item", FIELD + 21, {0xFF, 0x7F}, "bad field text"},
      {"text without terminator", FIELD + 27, {'Q'}, "bad field text"},
      {"text with a 0 inside", FIELD + 26, {0}, "bad field text"},
      {"field off the screen", FIELD + 36, {80, 0}, "bad field position"},
      {"field below the screen", FIELD + 34, {25, 0}, "bad field position"},
      {"field on the top line", FIELD + 34, {0, 0}, "bad field position"},
      {"huge plane count", PLANES, {0xFF, 0xFF}, "too many planes"},
      {"36 planes", PLANES, {36, 0}, "too many planes"},
      {"bad tag", FIRST_PLANE, {'X', 0}, "bad plane order"},
      {"height 0", FIRST_PLANE + 6, {0, 0}, "bad plane size"},
      {"height 26", FIRST_PLANE + 6, {26, 0}, "bad plane size"},
      {"width 81", FIRST_PLANE + 8, {81, 0}, "bad plane size"},
      {"negative top", FIRST_PLANE + 2, {0xFF, 0xFF}, "plane off the screen"},
  };
  for (const auto& c : cases) {
    Bytes b = fixture("sample.pn");
    std::copy(c.bytes.begin(), c.bytes.end(), b.begin() + static_cast<long>(c.offset));
    PanelImage image;
    EXPECT_EQ(DECODEPANEL(b, image), c.reason) << c.what;
  }
}

// A field name no program takes (a design made before names were checked)
// loads as it is, and is named for the note that asks to rename it.
TEST(ScreenFileFormat, FieldNamesThatAreNoNamesLoadAndAreNamed) {
  const Corruption cases[] = {
      {"name with a blank", FIELD + 2, {' '}, nullptr},
      {"name with a box glyph", FIELD + 2, {0xC7}, nullptr},
      {"name starting with a digit", FIELD, {'1'}, nullptr},
      {"empty name", FIELD, {0}, nullptr},
  };
  PanelImage good;
  ASSERT_EQ(DECODEPANEL(fixture("sample.pn"), good), "");
  EXPECT_EQ(ODDFIELDNAME(good), "");
  for (const auto& c : cases) {
    Bytes b = fixture("sample.pn");
    std::copy(c.bytes.begin(), c.bytes.end(), b.begin() + static_cast<long>(c.offset));
    PanelImage image;
    EXPECT_EQ(DECODEPANEL(b, image), "") << c.what;
    const std::string name(reinterpret_cast<const char*>(image.fields.at(0).name.data()));
    EXPECT_EQ(ODDFIELDNAME(image), name) << c.what;
    // For the empty name the letters AME still follow the 0, so the image has to keep all the
    // name's bytes, not just the text up to the 0.
    EXPECT_EQ(ENCODEPANEL(image), b) << c.what << ": written back as read";
  }
}

// Stacks built from plane records, to break the order rules one at a time.
Bytes stackFile(const std::vector<std::vector<int>>& planes) {
  Bytes b = {0, 0, static_cast<uint8_t>(planes.size()), 0};
  for (const auto& p : planes) {
    // tag, top, left, height, width, attr, fill; rows unallocated
    for (int i = 0; i < 6; ++i) {
      b.push_back(static_cast<uint8_t>(p[i] & 0xFF));
      b.push_back(static_cast<uint8_t>(p[i] >> 8));
    }
    b.push_back(static_cast<uint8_t>(p[6]));
    // One 0xFF for each row marks it as unallocated, so a record takes 13 bytes plus its height.
    b.insert(b.end(), static_cast<size_t>(p[3]), 0xFF);
  }
  b.push_back(0x1A);
  return b;
}

TEST(ScreenFileFormat, StackOrderRulesAreChecked) {
  const std::vector<int> F = {'F', 0, 0, 25, 80, 0x7000, 0}, S = {'S', 0, 0, 25, 80, 0x0700, ' '};
  const std::vector<int> in = {0, 2, 2, 3, 3, 0x1000, ' '}, dbl = {3, 2, 2, 3, 3, 0x0F00, 0};
  // One row taller than dbl. An outline must have the position and size of the inside directly
  // below it, so this pair is refused.
  const std::vector<int> other = {0, 2, 2, 4, 3, 0x1000, ' '};
  struct Case {
    const char* what;
    std::vector<std::vector<int>> planes;
    const char* reason;
  };
  std::vector<std::vector<int>> sixteen = {F};
  for (int i = 0; i < 16; ++i) sixteen.push_back(in);
  sixteen.push_back(S);
  // Leaves out the first plane, then F replaces the first box: F, 15 boxes and S, 17 planes
  // against the 18 of sixteen.
  std::vector<std::vector<int>> fifteen(sixteen.begin() + 1, sixteen.end());
  fifteen.front() = F;
  // In {F, S, S} both ends are right, so the middle S fails as a tag that no box can have. A box
  // at column 78 and 3 wide would end at 81, past the 80 columns. The small screenPlane fits on
  // the screen but does not fill it.
  const Case cases[] = {
      {"valid", {F, dbl, in, in, S}, ""},
      {"fifteen boxes", fifteen, ""},
      {"sixteen boxes", sixteen, "too many boxes"},
      {"screenPlane not last", {F, S, in}, "bad plane order"},
      {"fieldPlane not first", {in, F, S}, "bad plane order"},
      {"two screenPlanes", {F, S, S}, "bad plane tag"},
      {"one plane", {F}, "bad plane order"},
      {"no planes", {}, "bad plane order"},
      {"tag 1", {F, {1, 2, 2, 3, 3, 0, 0}, S}, "bad plane tag"},
      {"outline without inside", {F, dbl, S}, "bad box outline"},
      {"outline over another shape", {F, dbl, other, S}, "bad box outline"},
      {"outline over outline", {F, dbl, dbl, in, S}, "bad box outline"},
      {"small screenPlane", {F, {'S', 1, 0, 24, 80, 0x0700, ' '}}, "bad base plane"},
      {"transparent screen fill", {F, {'S', 0, 0, 25, 80, 0x0700, 0}}, "bad screen fill"},
      {"box past the right edge", {F, {0, 2, 78, 3, 3, 0, ' '}, S}, "plane off the screen"},
      {"box over the top line", {F, {0, 0, 2, 3, 3, 0x1000, ' '}, S}, "box over the top line"},
  };
  for (const auto& c : cases) {
    PanelImage image;
    EXPECT_EQ(DECODEPANEL(stackFile(c.planes), image), c.reason) << c.what;
  }
}

TEST(ScreenFileFormat, MissingOrWrongEndMarkIsRefused) {
  Bytes b = fixture("zapped.pn");
  b.back() = 0;
  PanelImage image;
  EXPECT_EQ(DECODEPANEL(b, image), "no end mark");
  b.pop_back();
  EXPECT_EQ(DECODEPANEL(b, image), "file cut short");
}

TEST(ScreenFileFormat, ARowStartingWithATintCellCannotBeSaved) {
  freshEditor();
  typeAt(3, 0, "X");
  *GETCELL(3, 0, 0) = CELL_TINT;
  PanelImage image;
  // In the file, 255 at the start of a row means a row without cells, so a stored row beginning
  // with it would be read back as unallocated.
  EXPECT_EQ(SNAPSHOTPANEL(image), "char 255 starts a row at @3,0");
  // A tint cell elsewhere in the row is stored as it is.
  typeAt(4, 1, "Y");
  ROWPTR(&screenPlane, 3)[0] = 'X';
  ROWPTR(&screenPlane, 4)[1] = CELL_TINT;
  EXPECT_EQ(SNAPSHOTPANEL(image), "");
}

TEST(ScreenFileFormat, NoRoomInThePoolLeavesTheDesignAsItWas) {
  freshEditor();
  buildSample();
  Bytes before = savedBytes();
  PanelImage image;
  ASSERT_EQ(DECODEPANEL(fixture("sample.pn"), image), "");
  // Fill the pool so that not even the overlay's rows fit.
  while (pool.freeBytes >= 80) GETSP(80);
  // -1 means no room, as against 0 or more for boxes skipped. The image was decoded beforehand, so
  // the installation alone fails here.
  EXPECT_EQ(INSTALLPANEL(image, 0), -1);
  EXPECT_EQ(savedBytes(), before);
}

}  // namespace
}  // namespace pano::test
