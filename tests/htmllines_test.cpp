// The web page's line characters: every line a character sends out of its
// cell reaches that edge where its neighbour's line comes in, and nothing
// else reaches an edge, so that boxes join across rows and columns.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "design/draw.h"
#include "files/htmllines.h"

namespace pano {
namespace {

struct Rect {
  int x, y, w, h;
};

// The rectangles of a style: its background positions and sizes, in order.
std::vector<Rect> rectsOf(const std::string& style) {
  auto list = [&](const std::string& key) {
    std::vector<std::pair<int, int>> out;
    size_t at = style.find(key);
    if (at == std::string::npos) return out;
    std::string items = style.substr(at + key.size(), style.find(';', at) - at - key.size());
    for (size_t p = 0; p < items.size();) {
      int a, b;
      EXPECT_EQ(std::sscanf(items.c_str() + p, "%dpx %dpx", &a, &b), 2) << items;
      out.push_back({a, b});
      size_t comma = items.find(',', p);
      p = comma == std::string::npos ? items.size() : comma + 1;
    }
    return out;
  };
  auto pos = list("background-position:"), size = list("background-size:");
  EXPECT_EQ(pos.size(), size.size());
  std::vector<Rect> rects;
  for (size_t i = 0; i < pos.size() && i < size.size(); ++i)
    rects.push_back({pos[i].first, pos[i].second, size[i].first, size[i].second});
  return rects;
}

// Where lines cross one edge of the cell: x of vertical lines at the top or
// bottom, y of horizontal ones at the left or right.
std::set<int> crossings(const std::vector<Rect>& rects, char edge) {
  std::set<int> at;
  for (const Rect& r : rects) {
    if (edge == 'U' && r.y == 0 && r.w < r.h) at.insert(r.x);
    if (edge == 'D' && r.y + r.h == HTML_CELL_HEIGHT && r.w < r.h) at.insert(r.x);
    if (edge == 'L' && r.x == 0 && r.h < r.w) at.insert(r.y);
    if (edge == 'R' && r.x + r.w == HTML_CELL_WIDTH && r.h < r.w) at.insert(r.y);
  }
  return at;
}

TEST(HtmlLines, EveryLineReachesItsEdgeWhereTheNeighboursLineComesIn) {
  const std::set<int> vertical[3] = {{}, {4}, {2, 6}}, horizontal[3] = {{}, {9}, {7, 11}};
  int drawn = 0;
  for (int i = 0; i < JUNCTIONS; ++i) {
    if (!junctionTable[i]) continue;
    ++drawn;
    const int right = i / 27, left = i / 9 % 3, down = i / 3 % 3, up = i % 3;
    std::vector<Rect> rects = rectsOf(LINECELLSTYLE(junctionTable[i]));
    SCOPED_TRACE(testing::Message() << "character 0x" << std::hex << int(junctionTable[i]));
    EXPECT_EQ(crossings(rects, 'U'), vertical[up]);
    EXPECT_EQ(crossings(rects, 'D'), vertical[down]);
    EXPECT_EQ(crossings(rects, 'L'), horizontal[left]);
    EXPECT_EQ(crossings(rects, 'R'), horizontal[right]);
    for (const Rect& r : rects) {
      EXPECT_GE(r.x, 0);
      EXPECT_GE(r.y, 0);
      EXPECT_LE(r.x + r.w, HTML_CELL_WIDTH);
      EXPECT_LE(r.y + r.h, HTML_CELL_HEIGHT);
    }
  }
  EXPECT_EQ(drawn, 40) << "all the line characters of code page 437";
}

TEST(HtmlLines, BlocksFillTheirPartAndOtherCharactersAreTheFonts) {
  const struct {
    uint8_t ch;
    int x, y, w, h;
  } blocks[] = {{0xDB, 0, 0, 10, 20}, {0xDC, 0, 10, 10, 10}, {0xDD, 0, 0, 5, 20},
                {0xDE, 5, 0, 5, 20}, {0xDF, 0, 0, 10, 10}};
  for (const auto& b : blocks) {
    std::vector<Rect> rects = rectsOf(LINECELLSTYLE(b.ch));
    ASSERT_EQ(rects.size(), 1u) << int(b.ch);
    EXPECT_EQ((std::vector<int>{rects[0].x, rects[0].y, rects[0].w, rects[0].h}),
              (std::vector<int>{b.x, b.y, b.w, b.h}));
  }
  for (int ch : {0x41, 0x20, 0x00, 0xB0, 0xB1, 0xB2, 0xFE, 0xFF})
    EXPECT_EQ(LINECELLSTYLE(static_cast<uint8_t>(ch)), "") << ch;
  EXPECT_NE(LINECELLSTYLE(0xBA).find("-webkit-text-fill-color:transparent"), std::string::npos)
      << "the glyph stays in the page as unseen text";
}

}  // namespace
}  // namespace pano
