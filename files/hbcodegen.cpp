// The Harbour/Clipper 5 program. Its screen is built in three layers that
// the text below follows: CLS in the screen colour, an @ BOX per box (from
// the bottom of the stack up, with the box.ch border string the outline
// matches best), then SAY lines for exactly the cells where those two leave
// something that looks otherwise than the dBASE III program's screen
// (DISPLAYIMAGE; a blank shows only its background). So the screens are
// equal cell for cell whatever was typed or drawn over a border.
#include "files/hbcodegen.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/planes.h"
#include "design/boxes.h"
#include "design/dbf.h"
#include "design/fields.h"
#include "design/getclauses.h"
#include "files/boxframes.h"
#include "files/codegen.h"
#include "files/genform.h"

namespace pano {

namespace {

constexpr const char* EOL = "\r\n";
constexpr const char* INDENT = "   ";
constexpr int MESSAGE_ROW = 24;  // READ MSG AT: the last row, whole width

constexpr int BORDER_SINGLE = 2;

struct Rect {
  int top, left, bottom, right;
};

uint16_t cellOf(uint16_t attr, unsigned char ch) { return static_cast<uint16_t>((attr & 0xFF00) | ch); }

std::string number(int n) { return std::to_string(n); }

// COLORSTR's text as a string of its own: its buffer is overwritten by the
// next call.
std::string colorText(uint16_t attr) { return COLORSTR(attr); }
// A COLOR clause: one colour, or a pair for a GET (unselected, selected).
std::string colorClause(uint16_t attr) { return " COLOR \"" + colorText(attr) + "\""; }
std::string colorPair(uint16_t a, uint16_t b) { return colorText(a) + "," + colorText(b); }

// The frame position (0..7) of a cell of the rectangle's ring, -1 inside.
int framePart(const Rect& r, int row, int col) {
  const bool top = row == r.top, bottom = row == r.bottom;
  const bool left = col == r.left, right = col == r.right;
  if (top) return left ? 0 : right ? 2 : 1;
  if (bottom) return left ? 6 : right ? 4 : 5;
  if (right) return 3;
  if (left) return 7;
  return -1;
}

// The drawn screen as the program builds it, and the text that builds it.
struct Builder {
  uint16_t drawn[SCREEN_CELLS];
  std::string text;

  // DispBox: the frame in its cells, the fill (when given) inside.
  void box(const Rect& r, const unsigned char* frame, int fill, uint16_t attr) {
    for (int row = r.top; row <= r.bottom; ++row)
      for (int col = r.left; col <= r.right; ++col) {
        const int part = framePart(r, row, col);
        if (part >= 0) drawn[row * SCREEN_COLS + col] = cellOf(attr, frame[part]);
        else if (fill >= 0) drawn[row * SCREEN_COLS + col] = cellOf(attr, static_cast<unsigned char>(fill));
      }
  }
  void line(const std::string& s) { text += INDENT + s + EOL; }
};

// The box.ch string that most border cells of the box show (the box's own
// style on a tie), from the outline Plane alone.
const BoxFrame& bestFrame(const Box& b, const Rect& r) {
  uint16_t cells[SCREEN_CELLS] = {};
  PAINTPL(b.outline, 0, 0, SCREEN_ROWS, SCREEN_COLS, cells);
  const BoxFrame* best = &BOX_FRAMES[b.border == BORDER_SINGLE ? 0 : 1];
  int bestHits = -1;
  for (const BoxFrame* f : {best, &BOX_FRAMES[0], &BOX_FRAMES[1], &BOX_FRAMES[2], &BOX_FRAMES[3]}) {
    int hits = 0;
    for (int row = r.top; row <= r.bottom; ++row)
      for (int col = r.left; col <= r.right; ++col) {
        const int part = framePart(r, row, col);
        if (part >= 0 && (cells[row * SCREEN_COLS + col] & 0xFF) == f->cells[part]) ++hits;
      }
    if (hits > bestHits) best = f, bestHits = hits;
  }
  return *best;
}

// Whether a box's fill is a character a BOX can paint (not transparent, not
// a tint of what lies below).
bool fillPaints(uint8_t fill) { return fill != CELL_TRANSPARENT && fill != CELL_TINT; }

// Whether two cells look the same: a blank shows only its background (and
// blinking), so its foreground does not count. The dBASE III program draws
// no blanks of the screen's background; a box may paint them in its colour.
bool looksSame(uint16_t a, uint16_t b) {
  if ((a & 0xFF) == ' ' && (b & 0xFF) == ' ') return (a & 0xF000) == (b & 0xF000);
  return a == b;
}

std::string boxLine(const Rect& r, const std::string& string, uint16_t attr) {
  return "@ " + number(r.top) + ", " + number(r.left) + ", " + number(r.bottom) + ", " +
         number(r.right) + " BOX " + string + colorClause(attr);
}

void genBox(Builder& b, const Box& box) {
  const Plane* in = box.inside;
  const Rect r{in->top, in->left, in->top + in->height - 1, in->left + in->width - 1};
  if (r.top < 0 || r.left < 0 || r.bottom >= SCREEN_ROWS || r.right >= SCREEN_COLS) return;
  const bool framed = box.border && box.outline && in->height >= 2 && in->width >= 2;
  const bool fills = fillPaints(in->fill);
  if (framed) {
    const BoxFrame& f = bestFrame(box, r);
    const bool oneColour = fills && (in->attr & 0xFF00) == (box.outline->attr & 0xFF00);
    b.box(r, f.cells, oneColour ? in->fill : -1, box.outline->attr);
    const std::string fill = oneColour ? " + " + QUOTESTR(std::string(1, static_cast<char>(in->fill))) : "";
    b.line(boxLine(r, f.name + fill, box.outline->attr));
    if (oneColour || !fills || in->height < 3 || in->width < 3) return;
    const Rect inner{r.top + 1, r.left + 1, r.bottom - 1, r.right - 1};
    const unsigned char blanks[8] = {in->fill, in->fill, in->fill, in->fill,
                                     in->fill, in->fill, in->fill, in->fill};
    b.box(inner, blanks, in->fill, in->attr);
    b.line(boxLine(inner, QUOTESTR(std::string(9, static_cast<char>(in->fill))), in->attr));
  } else if (fills) {
    const unsigned char all[8] = {in->fill, in->fill, in->fill, in->fill,
                                  in->fill, in->fill, in->fill, in->fill};
    b.box(r, all, in->fill, in->attr);
    b.line(boxLine(r, QUOTESTR(std::string(9, static_cast<char>(in->fill))), in->attr));
  }
}

// The boxes from the bottom of the stack to the top.
std::vector<const Box*> boxesUpward() {
  std::vector<const Box*> list;
  for (const Box& b : boxes)
    if (b.inUse && b.inside && FINDPL(b.inside) > 0) list.push_back(&b);
  std::sort(list.begin(), list.end(),
            [](const Box* a, const Box* b) { return FINDPL(a->inside) > FINDPL(b->inside); });
  return list;
}

// SAY lines for the cells the boxes leave different from the display: per
// row, runs of one colour from a differing cell to the last differing cell
// before the colour changes.
void genSays(Builder& b, const uint16_t* want) {
  for (int row = 0; row < SCREEN_ROWS; ++row) {
    const uint16_t* w = want + row * SCREEN_COLS;
    const uint16_t* d = b.drawn + row * SCREEN_COLS;
    for (int col = 0; col < SCREEN_COLS;) {
      if (looksSame(w[col], d[col])) {
        ++col;
        continue;
      }
      const uint16_t attr = w[col] & 0xFF00;
      int end = col, last = col;
      while (end < SCREEN_COLS && (w[end] & 0xFF00) == attr) {
        if (!looksSame(w[end], d[end])) last = end;
        ++end;
      }
      std::string s;
      for (int i = col; i <= last; ++i) s += static_cast<char>(w[i] & 0xFF);
      b.line("@ " + number(row) + ", " + number(col) + " SAY " + QUOTESTR(s) + colorClause(attr));
      col = last + 1;
    }
  }
}

std::string fieldName(const FieldDef& f) { return std::string(f.name, strnlen(f.name, FIELD_NAME_BYTES)); }

// The memory variables' initial values by type and length.
std::string initialValue(const FieldDef& f) {
  switch (f.type) {
    case 'C': return "Space( " + number(f.length) + " )";
    case 'N': return "0";
    case 'D': return "CToD( \"\" )";
    case 'L': return ".F.";
    default: return "NIL";
  }
}

// The alias of the working .DBF: its file name without directory and
// extension ("" when none is in use).
std::string workingAlias() {
  std::string name(dbfName);
  const size_t sep = name.find_last_of("\\/:");
  if (sep != std::string::npos) name = name.substr(sep + 1);
  const size_t dot = name.find('.');
  if (dot != std::string::npos) name.resize(dot);
  for (char& c : name) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  return name;
}

struct Names {
  std::vector<FieldDef> memvars, dbFields;
};

Names namesOf() {
  Names n;
  auto seen = [](const std::vector<FieldDef>& list, const std::string& name) {
    return std::any_of(list.begin(), list.end(), [&](const FieldDef& f) { return fieldName(f) == name; });
  };
  for (int i = 0; i < fieldCount; ++i) {
    const FieldDef f = GETFIELDDEF(fields[i]);
    const std::string name = fieldName(f);
    if (name.empty() || seen(n.memvars, name) || seen(n.dbFields, name)) continue;
    (f.isField == 1 ? n.dbFields : n.memvars).push_back(f);
  }
  return n;
}

std::string nameList(const std::vector<FieldDef>& list) {
  std::string s;
  for (const FieldDef& f : list) s += (s.empty() ? "" : ", ") + fieldName(f);
  return s;
}

void genDeclarations(Builder& b, const Names& n, bool anyGet) {
  b.line("LOCAL GetList := {}");
  if (anyGet) b.line("LOCAL cScreen");
  b.line("LOCAL cColor");
  if (!n.memvars.empty()) b.line("MEMVAR " + nameList(n.memvars));
  if (!n.dbFields.empty()) {
    const std::string alias = workingAlias();
    b.line("FIELD " + nameList(n.dbFields) + (alias.empty() ? "" : " IN " + alias));
  }
  b.text += EOL;
  if (!n.dbFields.empty()) {
    const std::string alias = workingAlias();
    b.line("// The FIELD names are read from " + (alias.empty() ? std::string("the table") : alias) +
           ": open it (USE) before this procedure runs");
  }
  for (const FieldDef& f : n.memvars) b.line("PRIVATE " + fieldName(f) + " := " + initialValue(f));
  if (!n.memvars.empty()) b.text += EOL;
}

std::string getLine(const FieldDef& f, bool& anyMessage) {
  const FieldColors colors = FIELDCOLORS();
  std::string line = "@ " + number(f.row) + ", " + number(f.col);
  const std::string picture = GETPICTURE(f);
  if (f.isGet != 1) {
    line += " SAY " + fieldName(f);
    if (!picture.empty()) line += " PICTURE " + QUOTESTR(picture);
    return line + colorClause(colors.standard);
  }
  const GetClauses c = READCLAUSES(f);
  line += " GET " + fieldName(f);
  if (!picture.empty()) line += " PICTURE " + QUOTESTR(picture);
  if (!c.color.empty()) line += " COLOR " + c.color;
  else line += " COLOR \"" + colorPair(colors.enhanced, colors.enhanced) + "\"";
  // RANGE is a VALID of its own: with a VALID beside it both are checked.
  if (!c.valid.empty() && c.hasRange())
    line += " VALID RangeCheck( GetActive(),, " + c.rangeLow + ", " + c.rangeHigh + " ) .AND. ( " +
            c.valid + " )";
  else if (!c.valid.empty())
    line += " VALID " + c.valid;
  if (!c.when.empty()) line += " WHEN " + c.when;
  if (!c.message.empty()) {
    line += " MESSAGE " + c.message;
    anyMessage = true;
  }
  if (c.hasRange() && c.valid.empty()) line += " RANGE " + c.rangeLow + ", " + c.rangeHigh;
  return line;
}

}  // namespace

std::string GENHARBOUR() {
  Builder b;
  std::fill(b.drawn, b.drawn + SCREEN_CELLS, cellOf(screenPlane.attr, ' '));
  b.text = std::string(EOL) + "// Display code for full screen, Harbour/Clipper 5" + EOL + EOL +
           "#include \"box.ch\"" + EOL + EOL + "PROCEDURE Main()" + EOL + EOL;
  const Names names = namesOf();
  const std::vector<FieldDef> order = FIELDORDER();
  // The screen under the form comes back when the READ is done; a form
  // without GETs is a display that stays.
  const bool anyGet = std::any_of(order.begin(), order.end(), [](const FieldDef& f) { return f.isGet == 1; });
  genDeclarations(b, names, anyGet);
  const FieldColors colors = FIELDCOLORS();
  if (anyGet) b.line("SAVE SCREEN TO cScreen");
  b.line("cColor := SetColor( \"" + colorPair(colors.standard, colors.enhanced) + "\" )");
  b.line("CLS");
  for (const Box* box : boxesUpward()) genBox(b, *box);
  uint16_t want[SCREEN_CELLS];
  DISPLAYIMAGE(want);
  genSays(b, want);
  bool anyMessage = false;
  std::string getLines;
  for (const FieldDef& f : order) getLines += INDENT + getLine(f, anyMessage) + EOL;
  b.text += getLines;
  b.line(anyMessage ? "READ MSG AT " + number(MESSAGE_ROW) + ", 0, " + number(SCREEN_COLS - 1) : "READ");
  b.line("SetColor( cColor )");
  if (anyGet) b.line("RESTORE SCREEN FROM cScreen");
  b.text += EOL;
  b.line("RETURN");
  b.text.push_back(0x1A);
  return b.text;
}

void GENERATEHARBOUR() {
  GENERATE(KIND_PRG, [](int) { return GENHARBOUR(); });
}

}  // namespace pano
