// The plane stack: lookups, tint and transparency, lazy rows, REPAINT from
// an index, the stack limit, and the absolute/relative round trip.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/display.h"
#include "core/planes.h"
#include "support/testscreen.h"

using namespace pano;
using namespace pano::test;

namespace {

// Builds small stacks of planes over the two base planes and checks cell lookup, painting,
// stacking and row storage. The order in smx runs from the top plane at index 0, fieldPlane, down
// to screenPlane at the end, and ADDPL at index 1 puts a plane between them. Content is read
// through GETCELL or a plane's row handles, and the painted result through charAt and attrAt.
// SETPOS, charAt and attrAt count from 1; planes, GETCELL and REPAINT count from 0.
TEST(Planes, EmptyScreenReadsFillWithoutAllocating) {
  freshEditor();
  uint8_t* loc = GETCELL(5, 5, 0);
  EXPECT_EQ(*loc, ' ');
  EXPECT_EQ(cellAttr, 0x0700);
  for (Handle h : screenPlane.rows) EXPECT_EQ(h, NULL_HANDLE);
  EXPECT_EQ(pool.top, 0u);
}

TEST(Planes, TypingIntoABoxAllocatesItsRowNotTheScreens) {
  freshEditor();
  Plane box = makePlane(3, 10, 4, 20, 0x1F00, ' ');
  ADDPL(&box, 1);
  SETPOS(5, 12);  // 0-based row 4, col 11: inside row 1, col 1
  PUTCELL('X');
  // An assertion, since the lines below go through this handle.
  ASSERT_NE(box.rows[1], NULL_HANDLE);
  EXPECT_EQ(SPADDR(box.rows[1])[1], 'X');
  // A new row is filled with the plane's fill, so cells beside the typed one read as blanks.
  EXPECT_EQ(SPADDR(box.rows[1])[0], ' ');
  // Screen row 4 lies under the box, and typing into the box must not create it.
  EXPECT_EQ(screenPlane.rows[4], NULL_HANDLE);
  EXPECT_EQ(charAt(5, 12), 'X');
  EXPECT_EQ(attrAt(5, 12), 0x1F);
  EXPECT_EQ(curAttr, 0x1F00);
  EXPECT_EQ(OWNERPL(4, 11), &box);
  FREEPL(&box);
}

TEST(Planes, TintShowsTheCharacterBelowInItsColour) {
  freshEditor();
  SETPOS(3, 1);
  PUTCELL('A');
  Plane tint = makePlane(2, 0, 1, 1, 0x4E00, CELL_TINT);
  ADDPL(&tint, 1);
  EXPECT_EQ(*GETCELL(2, 0, 0), 'A');
  EXPECT_EQ(cellAttr, 0x4E00);
  // A tint cell lends only its colour; the owner is the plane that supplies the character.
  EXPECT_EQ(OWNERPL(2, 0), &screenPlane);
  REPAINT(0, 0, 25, 80, COUNTPL());
  EXPECT_EQ(charAt(3, 1), 'A');
  EXPECT_EQ(attrAt(3, 1), 0x4E);
  EXPECT_EQ(curAttr, 0x0F00);
  FREEPL(&tint);
}

TEST(Planes, RepaintFromAnIndexOmitsPlanesBelow) {
  freshEditor();
  SETPOS(3, 1);
  PUTCELL('S');
  Plane box = makePlane(2, 0, 1, 3, 0x1000, CELL_TRANSPARENT);
  ADDPL(&box, 1);
  REPAINT(2, 0, 1, 3, 1);  // from the box: the screen text is not painted
  // Video memory is still untouched here: the box's cell is transparent, and the screen plane
  // below it was left out.
  EXPECT_EQ(videoMem[2 * 80], 0);
  REPAINT(2, 0, 1, 3, COUNTPL());
  EXPECT_EQ(charAt(3, 1), 'S');
  FREEPL(&box);
}

TEST(Planes, RepaintOfAnEmptyRectangleStillLeavesBrightAttribute) {
  freshEditor();
  // In turn: no size at all, no height, a start below the last row, and a start right of the last
  // column.
  const int rects[][4] = {{0, 0, 0, 0}, {3, 3, 0, 5}, {25, 0, 1, 80}, {0, 80, 25, 1}};
  for (const auto& r : rects) {
    // Set afresh to another value for each rectangle, so the check cannot pass on what the
    // previous call left.
    curAttr = 0x1E00;
    REPAINT(r[0], r[1], r[2], r[3], COUNTPL());
    EXPECT_EQ(curAttr, 0x0F00) << r[0] << "," << r[1] << " " << r[2] << "x" << r[3];
  }
}

TEST(Planes, StackLimitAndRemoval) {
  freshEditor();
  // Static because most of these planes are still in the stack when the test returns, and smx
  // holds pointers to them.
  static Plane extra[34];
  for (int i = 0; i < 33; ++i) ADDPL(&extra[i], 1);
  // The two base planes and 33 more fill the stack, so the next ADDPL is fatal.
  EXPECT_EQ(COUNTPL(), 35);
  EXPECT_THROW(ADDPL(&extra[33], 1), FatalError);
  FREEPL(&extra[0]);
  EXPECT_EQ(COUNTPL(), 34);
  // With 34 planes left in slots 0 to 33, the slot given up at the end must be cleared.
  EXPECT_EQ(smx[34], nullptr);
  EXPECT_THROW(FREEPL(&extra[0]), FatalError);
  RESTACKPL(&extra[5], 1);
  EXPECT_EQ(smx[1], &extra[5]);
  EXPECT_EQ(smx[0], &fieldPlane);
  EXPECT_EQ(smx[33], &screenPlane);
}

TEST(Planes, AbsoluteRelativeRoundTripKeepsContent) {
  freshEditor();
  Plane box = makePlane(5, 10, 3, 6, 0x1F00, ' ');
  ADDPL(&box, 1);
  SETPOS(7, 12);  // inside row 1, col 1
  PUTCELL('Q');
  // Absolute rows are indexed by screen row and span the full width. Row 1, column 1 of a box at
  // 5,10 thus moves to row 6, column 11, and its old entry becomes null.
  ABSPL(&box);
  EXPECT_EQ(box.relative, 0);
  EXPECT_EQ(box.rows[1], NULL_HANDLE);
  ASSERT_NE(box.rows[6], NULL_HANDLE);
  EXPECT_EQ(SPADDR(box.rows[6])[11], 'Q');
  EXPECT_EQ(SPLEN(box.rows[6]), 80u);
  EXPECT_EQ(*GETCELL(6, 11, 0), 'Q');
  // The reverse trip cuts the row back to the box's six columns and returns it to index 1.
  RELPL(&box);
  EXPECT_EQ(box.relative, 1);
  EXPECT_EQ(box.rows[6], NULL_HANDLE);
  ASSERT_NE(box.rows[1], NULL_HANDLE);
  EXPECT_EQ(SPLEN(box.rows[1]), 6u);
  EXPECT_EQ(SPADDR(box.rows[1])[1], 'Q');
  FREEPL(&box);
}

TEST(Planes, MarkAndShiftCarryWhollyContainedPlanes) {
  freshEditor();
  Plane big = makePlane(2, 2, 10, 30, 0x1000, ' ');
  Plane inner = makePlane(3, 3, 2, 5, 0x2000, ' ');
  Plane straddle = makePlane(10, 25, 5, 10, 0x3000, ' ');
  ADDPL(&big, 1);
  ADDPL(&inner, 1);
  // Each ADDPL at index 1 pushes the earlier planes down, so the last one added lies highest. The
  // entries of marks follow this same order.
  ADDPL(&straddle, 1);  // smx: field, straddle, inner, big, screen
  MARKPL(&big);
  EXPECT_EQ(marks[0], 0);  // fieldPlane covers the screen, not inside
  // The straddling plane reaches row 14 and column 34, while big ends at row 11 and column 31.
  EXPECT_EQ(marks[1], 0);
  EXPECT_EQ(marks[2], 1);
  EXPECT_EQ(marks[3], 1);
  // Moves the marked planes one row down and two columns right; the unmarked one stays at row 10.
  SHIFTPL(&big, 1, 2);
  EXPECT_EQ(big.top, 3);
  EXPECT_EQ(inner.left, 5);
  EXPECT_EQ(straddle.top, 10);
}

TEST(Planes, MarkClearedByAnUnmarkedOverlapBelow) {
  freshEditor();
  Plane big = makePlane(2, 2, 10, 30, 0x1000, ' ');
  Plane stray = makePlane(9, 20, 6, 20, 0x3000, ' ');  // overlaps big, sticks out
  Plane inner = makePlane(9, 21, 2, 5, 0x2000, ' ');   // inside big, above stray
  ADDPL(&big, 1);
  ADDPL(&stray, 1);
  ADDPL(&inner, 1);  // smx: field, inner, stray, big
  MARKPL(&big);
  // Inner lies wholly inside big, but shares rows 9 and 10 with stray. Being inside is not enough
  // when an unmarked plane is overlapped underneath.
  EXPECT_EQ(marks[1], 0);  // inner overlaps the unmarked stray below it
  EXPECT_EQ(marks[3], 1);
}

TEST(Planes, ResetPlReleasesRowsAndRecreatesBasePlanes) {
  freshEditor();
  SETPOS(4, 4);
  PUTCELL('Z');
  RESETPL();
  EXPECT_EQ(COUNTPL(), 2);
  EXPECT_EQ(smx[0], &fieldPlane);
  EXPECT_EQ(smx[1], &screenPlane);
  EXPECT_EQ(*GETCELL(3, 3, 0), ' ');
  // The pool is whole again: the typed row was released and the new base planes hold no rows yet.
  EXPECT_EQ(pool.freeBytes, pool.size);
}

// Painting a plane into a buffer, against the rule cell by cell: random
// planes of every width (whole blocks of cells and the rest), their rows
// a mix of transparent, tint and own cells, over random rectangles.
TEST(Planes, PaintingFollowsTheCellRuleAtEveryWidthAndOffset) {
  freshEditor();
  // A fixed seed keeps the sequence repeatable, so a trial number in a failure can be reached
  // again.
  uint32_t seed = 12345;
  auto next = [&seed](uint32_t n) {
    // The low bits of such a generator repeat after short periods, so they are shifted out before
    // the remainder is taken.
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % n;
  };
  for (int trial = 0; trial < 300; ++trial) {
    int height = 1 + static_cast<int>(next(SCREEN_ROWS)), width = 1 + static_cast<int>(next(SCREEN_COLS));
    // The range shrinks as the plane grows, so it always fits on the screen; a plane of full
    // height can only start at row 0.
    int top = static_cast<int>(next(SCREEN_ROWS - height + 1)), left = static_cast<int>(next(SCREEN_COLS - width + 1));
    const uint8_t kinds[] = {CELL_TRANSPARENT, CELL_TINT, 'x'};
    Plane p = makePlane(top, left, height, width, static_cast<uint16_t>(next(256) << 8), kinds[next(3)]);
    for (int r = 0; r < height; ++r) {
      if (next(4) == 0) continue;  // the fill's row
      p.rows[r] = NEWROW(width, p.fill);
      for (int c = 0; c < width; ++c) SPADDR(p.rows[r])[c] = next(3) == 2 ? static_cast<uint8_t>(1 + next(254)) : kinds[next(2)];
    }
    int row = static_cast<int>(next(SCREEN_ROWS)), col = static_cast<int>(next(SCREEN_COLS));
    int h = 1 + static_cast<int>(next(SCREEN_ROWS - row)), w = 1 + static_cast<int>(next(SCREEN_COLS - col));
    std::vector<uint16_t> got(static_cast<size_t>(h * w)), want;
    // Random contents beforehand reveal a write outside the plane, or a tint that loses the
    // character below.
    for (uint16_t& cell : got) cell = static_cast<uint16_t>(next(65536));
    want = got;
    PAINTPL(&p, row, col, h, w, got.data());
    const uint16_t a = p.attr & 0xFF00;
    // Only the overlap of rectangle and plane may change; the rest of want keeps its random cells.
    for (int r = std::max(row, top); r < std::min(row + h, top + height); ++r)
      for (int c = std::max(col, left); c < std::min(col + w, left + width); ++c) {
        // A null row stands for a whole row of the fill.
        uint8_t v = p.rows[r - top] ? SPADDR(p.rows[r - top])[c - left] : p.fill;
        // The buffer is as wide as the rectangle, not the screen, so its rows are w cells apart.
        uint16_t& cell = want[static_cast<size_t>((r - row) * w + (c - col))];
        if (v == CELL_TINT) cell = static_cast<uint16_t>((cell & 0x00FF) | a);
        else if (v != CELL_TRANSPARENT) cell = static_cast<uint16_t>(v | a);
      }
    ASSERT_EQ(got, want) << "trial " << trial;
    // This plane never enters the stack, so its rows are freed by hand; otherwise 300 trials would
    // pile up in the pool.
    for (Handle& row : p.rows) row = row ? FREEROW(row) : row;
  }
}

}  // namespace
