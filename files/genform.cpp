// The generated form as data, shared by the code generator and try mode.
#include "files/genform.h"

#include <algorithm>

#include "core/planes.h"
#include "files/codegen.h"

namespace pano {

namespace {

// Upper bound on the distinct colours DISPLAYCOLORS collects; its scan stops once the list holds
// this many.
constexpr int COLOR_LIST_MAX = 40;

uint8_t charOf(uint16_t cell) { return static_cast<uint8_t>(cell & 0xFF); }
uint8_t attrOf(uint16_t cell) { return static_cast<uint8_t>(cell >> 8); }

// A cell shows in a colour when it has that attribute; a blank counts only
// when the colour's background differs from the screen's, where it paints an
// area that CLEAR does not.
struct RunColor {
  uint8_t attr;
  bool sameBack;
  bool visible(uint16_t cell) const {
    return attrOf(cell) == attr && !(sameBack && charOf(cell) == ' ');
  }
};

}  // namespace

// Scans from the highest index down to 1, keeps the first sight of each colour, then reverses.
// Colours A, B, A, S at indices 1 to 4 are met as S, A, B and returned as B, A, S, so a repeated
// colour takes its lowest place in the stack.
std::vector<uint16_t> DISPLAYCOLORS() {
  std::vector<uint16_t> list;
  for (int i = COUNTPL() - 1; i >= 1 && list.size() < COLOR_LIST_MAX; --i)
    if (std::find(list.begin(), list.end(), smx[i]->attr) == list.end())
      list.push_back(smx[i]->attr);
  std::reverse(list.begin(), list.end());
  return list;
}

std::vector<SaySpan> SAYSPANS(const uint16_t* image, uint16_t color) {
  // The mask compares the three background bits only, so 0x1F00 and 0x1E00 count as the same
  // background and blinking is ignored.
  const RunColor rc{static_cast<uint8_t>(color >> 8),
                    (color & 0x7000) == (screenPlane.attr & 0x7000)};
  std::vector<SaySpan> spans;
  for (int r = 0; r < SCREEN_ROWS; ++r) {
    const uint16_t* row = image + r * SCREEN_COLS;
    // Cutting the row at its last visible cell keeps trailing blanks that CLEAR already paints out
    // of the final run.
    int last = SCREEN_COLS - 1;
    while (last >= 0 && !rc.visible(row[last])) --last;
    for (int col = 0; col <= last;) {
      while (col <= last && !rc.visible(row[col])) ++col;
      if (col > last) break;
      // A run starts on a visible cell but continues over blanks of its own attribute, so "AB  CD"
      // is one span of length 6, not two.
      const int start = col;
      while (col <= last && attrOf(row[col]) == rc.attr) ++col;
      spans.push_back({r, start, col - start});
    }
  }
  return spans;
}

std::vector<SayRun> SAYRUNS(const uint16_t* image, uint16_t color) {
  std::vector<SayRun> runs;
  for (const SaySpan& s : SAYSPANS(image, color)) {
    SayRun run{s.row, s.col, std::string(static_cast<size_t>(s.len), ' ')};
    const uint16_t* cell = image + s.row * SCREEN_COLS + s.col;
    for (int i = 0; i < s.len; ++i) run.text[i] = static_cast<char>(charOf(cell[i]));
    runs.push_back(std::move(run));
  }
  return runs;
}

void DISPLAYIMAGE(uint16_t* screen) {
  uint16_t image[SCREEN_CELLS];
  COMPOSE(image);
  // Cells outside every span keep this blank. The ORs here and below need colours whose low byte
  // is zero. Spans of different colours never overlap, as each holds only cells of its own
  // attribute.
  std::fill(screen, screen + SCREEN_CELLS, static_cast<uint16_t>(screenPlane.attr | ' '));
  for (uint16_t color : DISPLAYCOLORS())
    for (const SaySpan& s : SAYSPANS(image, color))
      for (int i = 0; i < s.len; ++i) {
        const int at = s.row * SCREEN_COLS + s.col + i;
        screen[at] = static_cast<uint16_t>(color | charOf(image[at]));
      }
}

FieldColors FIELDCOLORS() { return {screenPlane.attr, fieldPlane.attr}; }

uint16_t FIELDSHOWN(const FieldDef& f) {
  FieldColors c = FIELDCOLORS();
  return f.isGet == 1 ? c.enhanced : c.standard;
}

std::vector<FieldDef> FIELDORDER() {
  std::vector<FieldDef> sorted;
  sorted.reserve(fieldCount);
  // Sorting works on copies, leaving the fields table in its own order.
  for (int i = 0; i < fieldCount; ++i) sorted.push_back(GETFIELDDEF(fields[i]));
  std::stable_sort(sorted.begin(), sorted.end(), [](const FieldDef& a, const FieldDef& b) {
    return a.row * SCREEN_COLS + a.col < b.row * SCREEN_COLS + b.col;
  });
  return sorted;
}

std::string GETPICTURE(const FieldDef& f) {
  std::string picture = FIELDPICTURE(f);
  if (f.type != 'N' || f.isField == 1 || *PICTURETEMPLATE(picture.c_str())) return picture;
  // The space separates a function part from the nines: "@Z" with length 3 becomes "@Z 999", an
  // empty picture just "999".
  if (!picture.empty() && picture.back() != ' ') picture += ' ';
  return picture + std::string(f.length, '9');
}

std::string STOREVALUE(const FieldDef& f) {
  switch (f.type) {
    case 'C': return "\"" + std::string(f.length, ' ') + "\"";
    case 'N': return "0";
    // A date variable is an empty date; 0 would make it a number.
    case 'D': return "CTOD(\"  /  /  \")";
    case 'L': return ".F.";
    default: return "";
  }
}

}  // namespace pano
