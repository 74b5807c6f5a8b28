// Line drawing and junction joining: the line character set, the F6 draw
// menu, drawing to the edge of the Plane under the cursor, and the tables
// that turn meeting lines into corner, tee and cross characters.
#pragma once
#include <cstdint>

#include "core/dispatch.h"

namespace pano {

// Line styles; also the border numbers of boxes.
enum LineStyle { STYLE_NONE = 0, STYLE_BLANKS = 1, STYLE_SINGLE = 2, STYLE_DOUBLE = 3 };

// The characters that have a line of one weight towards the cell being
// joined, seen from one neighbour.
enum StubSet {
  UP_SINGLE, UP_DOUBLE, DOWN_SINGLE, DOWN_DOUBLE,
  LEFT_SINGLE, LEFT_DOUBLE, RIGHT_SINGLE, RIGHT_DOUBLE, STUB_SETS
};
constexpr int STUB_SET_SIZE = 13;
extern const uint8_t stubSets[STUB_SETS][STUB_SET_SIZE];

// Indexed by 27 R + 9 L + 3 D + U with the weights 0 none, 1 single,
// 2 double found on each side; 0 where no junction fits.
constexpr int JUNCTIONS = 81;
extern const uint8_t junctionTable[JUNCTIONS];

void resetDraw();
void SETLINES(int style);
// Crossing character of a border style (the picture of a one-cell box).
uint8_t CROSSCHAR(int style);
int JOINCELL(int row, int col);
void JOINALL();

}  // namespace pano
