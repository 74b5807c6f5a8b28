// Each line character is the lines it sends out of its cell: up, down, left
// and right, none, single or double, as the junction table of the drawing
// commands lists them. Every line is a rectangle of the text colour (a CSS
// gradient of one colour) that reaches the edge of the cell, so neighbours
// join; where lines meet, each one stops at the line it turns into or
// crosses, as the box-drawing glyphs of code page 437 show.
#include "files/htmllines.h"

#include <array>
#include <cstdio>
#include <vector>

#include "design/draw.h"

namespace pano {

namespace {

struct Rect {
  int x, y, w, h;
};

struct Arms {
  int up = 0, down = 0, left = 0, right = 0;  // 0 none, 1 single, 2 double
};

// Where the lines run across the cell: the single line in the middle, the
// two of a double line on either side of it, the same on both axes
// (mirrored about the centre).
constexpr int V_SINGLE = 4, V_DOUBLE_NEAR = 2, V_DOUBLE_FAR = 6;  // x of vertical lines
constexpr int H_SINGLE = 9, H_DOUBLE_NEAR = 7, H_DOUBLE_FAR = 11;  // y of horizontal lines
constexpr int THICK = 2;

bool armsOf(uint8_t ch, Arms& arms) {
  if (ch == 0) return false;  // the table's mark for "no junction fits"
  for (int i = 0; i < JUNCTIONS; ++i) {
    if (junctionTable[i] != ch) continue;
    arms.right = i / 27;
    arms.left = i / 9 % 3;
    arms.down = i / 3 % 3;
    arms.up = i % 3;
    return true;
  }
  return false;
}

// How far from the cell's edge one line of a double arm runs. same is the
// arm on the side the line lies on, other the arm on the far side, straight
// the arm that continues it; near and far are the reaches to the crossing
// lines (the first and second line of a double one).
int doubleReach(int same, int other, int straight, int size, int nearStop, int singleStop, int farStop) {
  if (same == 2) return nearStop;
  if (same == 1) return singleStop;
  if (straight == 2) return size;
  if (other == 2) return farStop;
  if (other == 1) return singleStop;
  return size / 2;
}

int singleReach(int straight, int side1, int side2, int size, int nearStop, int singleStop, int farStop) {
  if (straight == 1) return size;
  int across = side1 > side2 ? side1 : side2;
  if (across == 0) return size / 2;
  if (across == 1) return singleStop;
  return side1 && side2 ? nearStop : farStop;
}

// One arm's lines, from the top edge (vertical) or the left edge
// (horizontal), before mirroring for the down and right arms.
void verticalArm(int weight, int straight, int left, int right, bool fromBottom, std::vector<Rect>& out) {
  const int H = HTML_CELL_HEIGHT;
  auto add = [&](int x, int reach) { out.push_back({x, fromBottom ? H - reach : 0, THICK, reach}); };
  if (weight == 1) {
    add(V_SINGLE, singleReach(straight, left, right, H, H_DOUBLE_NEAR + THICK, H_SINGLE + THICK,
                              H_DOUBLE_FAR + THICK));
  } else if (weight == 2) {
    // Seen from the bottom edge the lines of the arms to the sides come in
    // the other order, at the same distances.
    const int nearStop = H_DOUBLE_NEAR + THICK, singleStop = H_SINGLE + THICK, farStop = H_DOUBLE_FAR + THICK;
    add(V_DOUBLE_NEAR, doubleReach(left, right, straight, H, nearStop, singleStop, farStop));
    add(V_DOUBLE_FAR, doubleReach(right, left, straight, H, nearStop, singleStop, farStop));
  }
}

void horizontalArm(int weight, int straight, int up, int down, bool fromRight, std::vector<Rect>& out) {
  const int W = HTML_CELL_WIDTH;
  auto add = [&](int y, int reach) { out.push_back({fromRight ? W - reach : 0, y, reach, THICK}); };
  const int nearStop = V_DOUBLE_NEAR + THICK, singleStop = V_SINGLE + THICK, farStop = V_DOUBLE_FAR + THICK;
  if (weight == 1) {
    add(H_SINGLE, singleReach(straight, up, down, W, nearStop, singleStop, farStop));
  } else if (weight == 2) {
    add(H_DOUBLE_NEAR, doubleReach(up, down, straight, W, nearStop, singleStop, farStop));
    add(H_DOUBLE_FAR, doubleReach(down, up, straight, W, nearStop, singleStop, farStop));
  }
}

std::vector<Rect> lineRects(const Arms& a) {
  std::vector<Rect> out;
  verticalArm(a.up, a.down, a.left, a.right, false, out);
  verticalArm(a.down, a.up, a.left, a.right, true, out);
  horizontalArm(a.left, a.right, a.up, a.down, false, out);
  horizontalArm(a.right, a.left, a.up, a.down, true, out);
  return out;
}

// The block characters: full, lower half, left half, right half, upper half.
bool blockRect(uint8_t ch, Rect& r) {
  const int W = HTML_CELL_WIDTH, H = HTML_CELL_HEIGHT;
  switch (ch) {
    case 0xDB: r = {0, 0, W, H}; return true;
    case 0xDC: r = {0, H / 2, W, H - H / 2}; return true;
    case 0xDD: r = {0, 0, W / 2, H}; return true;
    case 0xDE: r = {W / 2, 0, W - W / 2, H}; return true;
    case 0xDF: r = {0, 0, W, H / 2}; return true;
    default: return false;
  }
}

std::string styleOf(const std::vector<Rect>& rects) {
  std::string images, positions, sizes;
  char buf[64];
  for (size_t i = 0; i < rects.size(); ++i) {
    const Rect& r = rects[i];
    bool again = false;  // a straight line's two arms are one rectangle
    for (size_t j = 0; j < i; ++j)
      again = again || (rects[j].x == r.x && rects[j].y == r.y && rects[j].w == r.w && rects[j].h == r.h);
    if (again) continue;
    const char* sep = images.empty() ? "" : ",";
    images += std::string(sep) + "linear-gradient(currentColor,currentColor)";
    std::snprintf(buf, sizeof buf, "%s%dpx %dpx", sep, r.x, r.y);
    positions += buf;
    std::snprintf(buf, sizeof buf, "%s%dpx %dpx", sep, r.w, r.h);
    sizes += buf;
  }
  return "background-image:" + images + ";background-position:" + positions + ";background-size:" + sizes +
         ";background-repeat:no-repeat;-webkit-text-fill-color:transparent";
}

std::string styleFor(uint8_t ch) {
  Arms arms;
  if (armsOf(ch, arms)) return styleOf(lineRects(arms));
  Rect block;
  if (blockRect(ch, block)) return styleOf({block});
  return "";
}

// Every character's style, worked out once: a constant of the program.
std::array<std::string, 256> allStyles() {
  std::array<std::string, 256> styles;
  for (int ch = 0; ch < 256; ++ch) styles[ch] = styleFor(static_cast<uint8_t>(ch));
  return styles;
}

const std::array<std::string, 256> cellStyles = allStyles();

}  // namespace

const std::string& LINECELLSTYLE(uint8_t ch) { return cellStyles[ch]; }

}  // namespace pano
