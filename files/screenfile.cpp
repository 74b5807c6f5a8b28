// Screen file (.PN): Save, Load and Overlay. The reader takes a whole file
// into a PanelImage and checks every count, size, position and tag before the
// design is touched; the writer checks its own bytes the same way, so that no
// file is written that would read back as another design.
#include "files/screenfile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/display.h"
#include "core/planes.h"
#include "core/pool.h"
#include "core/savedstate.h"
#include "core/screensave.h"
#include "design/boxes.h"
#include "design/fieldname.h"
#include "design/fields.h"
#include "files/filelayer.h"
#include "files/openfailure.h"
#include "files/wholefile.h"
#include "ui/dirpicker.h"
#include "ui/settings.h"

namespace pano {

namespace {

// The largest file a valid design can give is about 206 KB (128 fields with
// the longest texts, 35 full planes); anything past this cannot matter.
constexpr size_t MAX_PANEL_BYTES = 256 * 1024;
constexpr uint16_t BORDER_SINGLE = 2, BORDER_DOUBLE = 3;

bool isOutlineTag(uint16_t tag) { return tag == BORDER_SINGLE || tag == BORDER_DOUBLE; }
bool isBoxTag(uint16_t tag) { return tag == TAG_INSIDE || isOutlineTag(tag); }

// ---- checks shared by the reader and the writer ----

const char* checkField(const PanelField& f) {
  // A name that is no name a program takes (a blank, a glyph: older
  // designs may hold one) still loads, with a note; only a name without its
  // terminator is a broken record.
  if (std::find(f.name.begin(), f.name.end(), 0) == f.name.end()) return "bad field name";
  // A text item is the text and its one terminating 0 (n = length + 1).
  for (const auto& t : f.texts)
    if (t && (t->empty() || t->size() > MAX_TEXT_ITEM ||
              std::find(t->begin(), t->end(), 0) != t->end() - 1))
      return "bad field text";
  // Fields and boxes belong to the painted area: row 0 is the top line.
  if (f.row < 1 || f.row >= SCREEN_ROWS || f.col >= SCREEN_COLS) return "bad field position";
  return nullptr;
}

const char* checkPlaneShape(const PanelPlane& p) {
  if (p.height < 1 || p.height > SCREEN_ROWS || p.width < 1 || p.width > SCREEN_COLS)
    return "bad plane size";
  if (p.top + p.height > SCREEN_ROWS || p.left + p.width > SCREEN_COLS)
    return "plane off the screen";
  return nullptr;
}

bool isFullScreen(const PanelPlane& p) {
  return p.top == 0 && p.left == 0 && p.height == SCREEN_ROWS && p.width == SCREEN_COLS;
}

bool sameRect(const PanelPlane& a, const PanelPlane& b) {
  return a.top == b.top && a.left == b.left && a.height == b.height && a.width == b.width;
}

// The order of the stack: fieldPlane first, screenPlane last, boxes between
// them as an outline directly above its inside or an inside alone.
const char* checkStack(const std::vector<PanelPlane>& planes) {
  if (planes.size() > MAX_PLANES) return "too many planes";
  if (planes.size() < 2 || planes.front().tag != TAG_FIELDPLANE ||
      planes.back().tag != TAG_SCREENPLANE)
    return "bad plane order";
  if (!isFullScreen(planes.front()) || !isFullScreen(planes.back())) return "bad base plane";
  uint8_t fill = planes.back().fill;
  if (fill == CELL_TRANSPARENT || fill == CELL_TINT) return "bad screen fill";
  int boxCount = 0;
  for (size_t i = 1; i + 1 < planes.size(); ++i) {
    const PanelPlane& p = planes[i];
    if (!isBoxTag(p.tag)) return "bad plane tag";
    if (p.top < 1) return "box over the top line";
    if (isOutlineTag(p.tag)) {
      if (i + 2 >= planes.size() || planes[i + 1].tag != TAG_INSIDE || !sameRect(p, planes[i + 1]))
        return "bad box outline";
      ++i;
    }
    if (++boxCount > MAX_BOXES) return "too many boxes";
  }
  return nullptr;
}

const char* checkImage(const PanelImage& image) {
  if (image.fields.size() > MAX_FIELDS) return "too many fields";
  for (const auto& f : image.fields)
    if (const char* why = checkField(f)) return why;
  for (const auto& p : image.planes)
    if (const char* why = checkPlaneShape(p)) return why;
  return checkStack(image.planes);
}

// ---- bytes ----

class Writer {
 public:
  explicit Writer(Bytes& out) : out_(out) {}
  void byte(uint8_t b) { out_.push_back(b); }
  void word(uint16_t w) {
    byte(static_cast<uint8_t>(w & 0xFF));
    byte(static_cast<uint8_t>(w >> 8));
  }
  void bytes(const uint8_t* p, size_t n) { out_.insert(out_.end(), p, p + n); }

 private:
  Bytes& out_;
};

// Reads from a whole file; any read past its end marks the file cut short.
class Reader {
 public:
  explicit Reader(const Bytes& in) : in_(in) {}
  bool ok() const { return ok_; }
  uint8_t byte() {
    if (pos_ >= in_.size()) {
      ok_ = false;
      return 0;
    }
    return in_[pos_++];
  }
  uint16_t word() {
    uint16_t lo = byte();
    return static_cast<uint16_t>(lo | (byte() << 8));
  }
  bool bytes(uint8_t* p, size_t n) {
    if (!ok_ || in_.size() - pos_ < n) return ok_ = false;
    std::memcpy(p, in_.data() + pos_, n);
    pos_ += n;
    return true;
  }

 private:
  const Bytes& in_;
  size_t pos_ = 0;
  bool ok_ = true;
};

void encodeField(Writer& w, const PanelField& f) {
  w.bytes(f.name.data(), f.name.size());
  w.byte(f.type);
  w.word(f.length);
  w.word(f.isField);
  w.word(f.reserved2);
  w.word(f.reserved1);
  for (const auto& t : f.texts) {
    w.word(t ? static_cast<uint16_t>(t->size()) : 0);
    if (t) w.bytes(t->data(), t->size());
  }
  w.word(f.isGet);
  w.word(f.row);
  w.word(f.col);
}

void encodePlane(Writer& w, const PanelPlane& p) {
  for (uint16_t v : {p.tag, p.top, p.left, p.height, p.width, p.attr}) w.word(v);
  w.byte(p.fill);
  for (int r = 0; r < p.height && r < SCREEN_ROWS; ++r) {
    if (p.rows[r])
      w.bytes(p.rows[r]->data(), p.rows[r]->size());
    else
      w.byte(ROW_UNALLOCATED);
  }
}

const char* decodeField(Reader& in, PanelField& f) {
  in.bytes(f.name.data(), f.name.size());
  f.type = in.byte();
  f.length = in.word();
  f.isField = in.word();
  f.reserved2 = in.word();
  f.reserved1 = in.word();
  for (auto& t : f.texts) {
    uint16_t n = in.word();
    if (!in.ok()) return nullptr;
    if (n == 0) continue;
    if (n > MAX_TEXT_ITEM) return "bad field text";
    t.emplace(n);
    in.bytes(t->data(), n);
  }
  f.isGet = in.word();
  f.row = in.word();
  f.col = in.word();
  return in.ok() ? checkField(f) : nullptr;
}

const char* decodePlane(Reader& in, PanelPlane& p) {
  p.tag = in.word();
  p.top = in.word();
  p.left = in.word();
  p.height = in.word();
  p.width = in.word();
  p.attr = in.word();
  p.fill = in.byte();
  if (!in.ok()) return nullptr;
  if (const char* why = checkPlaneShape(p)) return why;
  for (int r = 0; r < p.height; ++r) {
    uint8_t first = in.byte();
    if (first == ROW_UNALLOCATED) continue;
    p.rows[r].emplace(p.width);
    (*p.rows[r])[0] = first;
    in.bytes(p.rows[r]->data() + 1, p.width - 1u);
  }
  return nullptr;
}

const char* decode(const Bytes& file, PanelImage& image) {
  Reader in(file);
  uint16_t n = in.word();
  if (in.ok() && n > MAX_FIELDS) return "too many fields";
  for (int i = 0; i < n && in.ok(); ++i) {
    image.fields.emplace_back();
    if (const char* why = decodeField(in, image.fields.back())) return why;
  }
  uint16_t m = in.word();
  if (in.ok() && m > MAX_PLANES) return "too many planes";
  for (int i = 0; i < m && in.ok(); ++i) {
    image.planes.emplace_back();
    if (const char* why = decodePlane(in, image.planes.back())) return why;
  }
  uint8_t end = in.byte();
  if (!in.ok()) return "file cut short";
  // Bytes after the Ctrl-Z are left alone: DOS copies may pad a file there.
  if (end != FILE_END) return "no end mark";
  return checkStack(image.planes);
}

// ---- the design in the pool ----

// Sets an item to the bytes from..to, in the storage it already has.
void setBytes(std::optional<Bytes>& item, const uint8_t* from, const uint8_t* to) {
  if (item)
    item->assign(from, to);
  else
    item.emplace(from, to);
}

void setText(std::optional<Bytes>& item, Handle h) {
  if (h == NULL_HANDLE) {
    item.reset();
    return;
  }
  const uint8_t* p = SPADDR(h);
  uint32_t len = SPLEN(h);
  setBytes(item, p, std::find(p, p + len, 0));
  item->push_back(0);
}

void setField(PanelField& f, Handle h) {
  FieldDef d = GETFIELDDEF(h);
  std::memcpy(f.name.data(), d.name, FIELD_NAME_BYTES);
  f.type = d.type;
  f.length = d.length;
  f.isField = d.isField;
  f.reserved1 = d.reserved1;
  f.reserved2 = d.reserved2;
  const Handle texts[FIELD_TEXTS] = {d.extraText1, d.picture, d.extraText2, d.extraText3};
  for (int i = 0; i < FIELD_TEXTS; ++i) setText(f.texts[i], texts[i]);
  f.isGet = d.isGet;
  f.row = d.row;
  f.col = d.col;
}

PanelField snapField(Handle h) {
  PanelField f;
  setField(f, h);
  return f;
}

// The file tag of a stacked plane, or -1 for a plane that belongs to no box
// (a carrier or area plane in the middle of a command).
int tagOf(const Plane* p) {
  if (p == &fieldPlane) return TAG_FIELDPLANE;
  if (p == &screenPlane) return TAG_SCREENPLANE;
  for (const Box& b : boxes) {
    if (!b.inUse) continue;
    if (p == b.inside) return TAG_INSIDE;
    if (p == b.outline && b.border != 0) return b.border;
  }
  return -1;
}

const Box* boxOf(const Plane* p) {
  for (const Box& b : boxes)
    if (b.inUse && (p == b.inside || (p == b.outline && b.border != 0))) return &b;
  return nullptr;
}

// A plane's rows from its own origin, whichever storage form it is in.
void setRows(const Plane* p, PanelPlane& out) {
  for (int r = 0; r < SCREEN_ROWS; ++r) {
    int index = p->relative ? r : p->top + r;
    const uint8_t* row = r < p->height ? ROWPTR(p, index) : nullptr;
    if (!row) {
      out.rows[r].reset();
      continue;
    }
    const uint8_t* from = p->relative ? row : row + p->left;
    setBytes(out.rows[r], from, from + p->width);
  }
}

void setPlane(PanelPlane& out, const Plane* p, uint16_t tag) {
  out.tag = tag;
  out.top = static_cast<uint16_t>(p->top);
  out.left = static_cast<uint16_t>(p->left);
  out.height = p->height;
  out.width = p->width;
  out.attr = p->attr;
  out.fill = p->fill;
  setRows(p, out);
}

PanelPlane snapPlane(const Plane* p, uint16_t tag) {
  PanelPlane out;
  setPlane(out, p, tag);
  return out;
}

// Where a row of the plane starts with the tint value, which the file cannot
// tell from an unallocated row ("" when none): the cell in the position
// indicator's 0-based form, so that the user can find it.
std::string tintFirstCell(const PanelPlane& p) {
  for (int r = 0; r < SCREEN_ROWS; ++r)
    if (p.rows[r] && !p.rows[r]->empty() && p.rows[r]->front() == CELL_TINT)
      return "char 255 starts a row at @" + std::to_string(p.top + r) + "," +
             std::to_string(p.left);
  return "";
}

// Pool bytes and blocks a design needs.
struct PoolNeed {
  uint32_t bytes = 0, blocks = 0;
  void add(uint32_t n) {
    if (n == 0) return;
    bytes += n;
    ++blocks;
  }
};

PoolNeed needOf(const PanelImage& image, int replace) {
  PoolNeed need;
  if (replace)
    for (const auto& f : image.fields) {
      need.add(FIELDDEF_BYTES);
      for (const auto& t : f.texts)
        if (t) need.add(static_cast<uint32_t>(t->size()));
    }
  for (const auto& p : image.planes)
    if (replace || isBoxTag(p.tag))
      for (const auto& r : p.rows)
        if (r) need.add(static_cast<uint32_t>(r->size()));
  return need;
}

// What releasing the current design would give back to the pool.
PoolNeed heldByDesign() {
  PoolNeed held;
  for (int i = 0; i < COUNTPL(); ++i)
    for (Handle h : smx[i]->rows)
      if (h != NULL_HANDLE) held.add(SPLEN(h));
  for (int i = 0; i < fieldCount; ++i) {
    held.add(SPLEN(fields[i]));
    FieldDef d = GETFIELDDEF(fields[i]);
    for (Handle h : {d.extraText1, d.picture, d.extraText2, d.extraText3})
      if (h != NULL_HANDLE) held.add(SPLEN(h));
  }
  return held;
}

bool poolHasRoom(const PoolNeed& need, int replace) {
  PoolNeed have;
  have.bytes = pool.freeBytes;
  have.blocks = FREESLOTS();
  if (replace) {
    PoolNeed held = heldByDesign();
    have.bytes += held.bytes;
    have.blocks += held.blocks;
  }
  return need.bytes <= have.bytes && need.blocks <= have.blocks;
}

Handle newText(const Bytes& t) {
  Handle h = GETSP(static_cast<uint32_t>(t.size()));
  std::memcpy(SPADDR(h), t.data(), t.size());
  return h;
}

void installField(const PanelField& f) {
  FieldDef d{};
  std::memcpy(d.name, f.name.data(), FIELD_NAME_BYTES);
  d.type = f.type;
  d.length = f.length;
  d.isField = f.isField;
  d.reserved1 = f.reserved1;
  d.reserved2 = f.reserved2;
  Handle texts[FIELD_TEXTS] = {};
  for (int i = 0; i < FIELD_TEXTS; ++i)
    if (f.texts[i]) texts[i] = newText(*f.texts[i]);
  d.extraText1 = texts[0];
  d.picture = texts[1];
  d.extraText2 = texts[2];
  d.extraText3 = texts[3];
  d.isGet = f.isGet;
  d.row = f.row;
  d.col = f.col;
  fields[fieldCount++] = NEWFIELDDEF(d);
}

void fillPlane(Plane& p, const PanelPlane& from) {
  p = Plane();
  p.top = static_cast<int16_t>(from.top);
  p.left = static_cast<int16_t>(from.left);
  p.height = from.height;
  p.width = from.width;
  p.attr = from.attr;
  p.fill = from.fill;
  p.relative = 1;
  for (int r = 0; r < from.height; ++r)
    if (from.rows[r]) p.rows[r] = newText(*from.rows[r]);
}

Box* takeBoxSlot() {
  int slot = ALLOCBOX();
  return slot < 0 ? nullptr : &boxes[slot];
}

// Stacks the boxes of the image from smx position pos on, in file order.
// Returns the number of boxes that found no free slot.
int installBoxes(const std::vector<PanelPlane>& planes, int pos) {
  int skipped = 0;
  for (size_t i = 1; i + 1 < planes.size(); ++i) {
    bool bordered = isOutlineTag(planes[i].tag);
    Box* box = COUNTPL() + (bordered ? 2 : 1) <= MAX_PLANES ? takeBoxSlot() : nullptr;
    if (!box) {
      ++skipped;
      if (bordered) ++i;
      continue;
    }
    box->border = bordered ? planes[i].tag : 0;
    if (bordered) {
      fillPlane(*box->outline, planes[i]);
      ADDPL(box->outline, pos++);
      ++i;
    }
    fillPlane(*box->inside, planes[i]);
    ADDPL(box->inside, pos++);
  }
  return skipped;
}

void installAll(const PanelImage& image) {
  CLEARFIELDS();
  CLEARPLANES();
  for (const auto& f : image.fields) installField(f);
  fillPlane(fieldPlane, image.planes.front());
  ADDPL(&fieldPlane, 0);
  installBoxes(image.planes, 1);
  fillPlane(screenPlane, image.planes.back());
  ADDPL(&screenPlane, COUNTPL());
}

// ---- the file ----

}  // namespace

void resetScreenFile() {}

bool SNAPSHOTDESIGN(PanelImage& image) {
  image.fields.resize(std::min(fieldCount, MAX_FIELDS));
  for (size_t i = 0; i < image.fields.size(); ++i) setField(image.fields[i], fields[i]);
  image.planes.resize(COUNTPL());
  for (int i = 0; i < COUNTPL(); ++i) {
    int tag = tagOf(smx[i]);
    if (tag < 0) return false;
    setPlane(image.planes[i], smx[i], static_cast<uint16_t>(tag));
  }
  return true;
}

int PLANETAG(const Plane* plane) { return tagOf(plane); }

std::string ODDFIELDNAME(const PanelImage& image) {
  for (const PanelField& f : image.fields) {
    const char* name = reinterpret_cast<const char*>(f.name.data());
    if (!VALIDNAME(name, f.name.size())) return std::string(name, strnlen(name, f.name.size()));
  }
  return "";
}

void ODDNAMENOTE(const PanelImage& image) {
  const std::string odd = ODDFIELDNAME(image);
  if (odd.empty()) return;
  const std::string text = "Field \"" + odd + "\" is no name a program takes: F4 R renames it";
  INFONOTE(text.c_str());
}

std::string SNAPSHOTPANEL(PanelImage& image) {
  if (!SNAPSHOTDESIGN(image)) return "a plane belongs to no box";
  for (const PanelPlane& p : image.planes) {
    std::string tint = tintFirstCell(p);
    if (!tint.empty()) return tint;
  }
  const char* why = checkImage(image);
  return why ? why : "";
}

void SNAPSHOTRECOVERY(PanelImage& image) {
  image = PanelImage();
  for (int i = 0; i < fieldCount && image.fields.size() < MAX_FIELDS; ++i) {
    PanelField f = snapField(fields[i]);
    if (!checkField(f)) image.fields.push_back(f);
  }
  image.planes.push_back(snapPlane(&fieldPlane, TAG_FIELDPLANE));
  for (int i = 0; i < COUNTPL(); ++i) {
    int tag = tagOf(smx[i]);
    if (tag < 0 || tag == TAG_FIELDPLANE || tag == TAG_SCREENPLANE) continue;
    PanelPlane p = snapPlane(smx[i], static_cast<uint16_t>(tag));
    bool pairs = isOutlineTag(p.tag) && i + 1 < COUNTPL() && smx[i + 1] == boxOf(smx[i])->inside;
    if (isOutlineTag(p.tag) && !pairs) continue;
    PanelPlane in = pairs ? snapPlane(smx[++i], TAG_INSIDE) : p;
    if (checkPlaneShape(in) || (pairs && (checkPlaneShape(p) || !sameRect(p, in)))) continue;
    if (pairs) image.planes.push_back(p);
    image.planes.push_back(in);
  }
  image.planes.push_back(snapPlane(&screenPlane, TAG_SCREENPLANE));
  for (auto& p : image.planes)
    for (auto& r : p.rows)
      if (r && r->front() == CELL_TINT) r->front() = ' ';
}

Bytes ENCODEPANEL(const PanelImage& image) {
  Bytes out;
  Writer w(out);
  w.word(static_cast<uint16_t>(image.fields.size()));
  for (const auto& f : image.fields) encodeField(w, f);
  w.word(static_cast<uint16_t>(image.planes.size()));
  for (const auto& p : image.planes) encodePlane(w, p);
  w.byte(FILE_END);
  return out;
}

std::string DECODEPANEL(const Bytes& file, PanelImage& image) {
  image = PanelImage();
  const char* why = decode(file, image);
  if (why) image = PanelImage();
  return why ? why : "";
}

int INSTALLPANEL(const PanelImage& image, int replace) {
  if (!poolHasRoom(needOf(image, replace), replace)) return -1;
  if (replace) {
    installAll(image);
    return 0;
  }
  return installBoxes(image.planes, 1);
}

void CLEARPLANES() { CLEARSTACK(); }

std::string PANELBYTES(Bytes& data) {
  PanelImage image;
  std::string why = SNAPSHOTPANEL(image);
  if (why.empty()) {
    data = ENCODEPANEL(image);
    PanelImage check;
    why = DECODEPANEL(data, check);
    if (why.empty() && !(check == image)) why = "the design does not read back";
  }
  return why;
}

void WRITEPANEL() {
  Bytes data;
  std::string why = PANELBYTES(data);
  if (!why.empty()) {
    MESSAGE(1, "Can't save this design: ", why.c_str(), " ");
    return;
  }
  if (!nameKnown) std::snprintf(screenName, SCREEN_NAME_SIZE, "%s", settings.screenDir);
  int f = OPENOUT("What file to save in? ", screenName, ".PN", NAME_PROMPT_SIZE);
  if (f < 0) return;
  MESSAGE(0, "   SAVING ", screenName, " ... ");
  BPUTN(f, data.data(), static_cast<int>(data.size()));
  // A failed write has already been reported by the file layer; the name is
  // only taken as the design's own once the file really holds it.
  if (BPUT(f, -1) < 0) return;
  nameKnown = 1;
  MARKSAVED();
}

bool READPANELFILE(const char* name, PanelImage& image, std::string& why) {
  Bytes data;
  if (!READFILE(name, data, MAX_PANEL_BYTES)) return false;
  why = DECODEPANEL(data, image);
  return true;
}

int CHOOSEPANEL() {
  char dir[DIR_TEXT_SIZE + 1];
  std::snprintf(dir, sizeof dir, "%s", settings.screenDir);
  size_t len = std::strlen(dir);
  // "B:" names the current directory of a drive; a backslash after it would
  // turn it into the root, so only a directory name is completed.
  if (len > 0 && dir[len - 1] != '\\' && dir[len - 1] != '/' && dir[len - 1] != ':' && len + 1 < sizeof dir)
    std::strcat(dir, "\\");
  int r = PICKDIRFILE(dir, ".PN", ".PN files in directory ", screenName, SCREEN_NAME_SIZE);
  if (r == 1 || r == 0) return r;
  return -1;
}

void READPANEL(int replace) {
  char previous[SCREEN_NAME_SIZE];
  std::memcpy(previous, screenName, SCREEN_NAME_SIZE);
  int r = CHOOSEPANEL();
  if (r <= 0) {
    if (r == 0) MESSAGE(1, "No .PN files in directory ", settings.screenDir, ", check F7:Setup");
    RESTSCREEN();
    return;
  }
  PanelImage image;
  std::string why;
  if (!READPANELFILE(screenName, image, why)) {
    std::string reason = ": " + WHYNOTOPEN(screenName) + " ";
    MESSAGE(1, "Can't open .PN file ", screenName, reason.c_str());
    std::memcpy(screenName, previous, SCREEN_NAME_SIZE);
    RESTSCREEN();
    return;
  }
  RESTSCREEN();
  int skipped = why.empty() ? INSTALLPANEL(image, replace) : 0;
  if (skipped < 0) why = "not enough memory";
  if (!why.empty()) {
    // The design and the name it belongs to stay as they were.
    std::memcpy(screenName, previous, SCREEN_NAME_SIZE);
    MESSAGE(1, "Bad .PN file (", why.c_str(), "), not loaded ");
    return;
  }
  MESSAGE(0, "   LOADING ", screenName, " ... ");
  if (skipped > 0) {
    MESSAGE(0, "Too many boxes: not all boxes from file will be loaded");
    PAUSESEC(2);
  }
  nameKnown = 1;
  if (replace) MARKSAVED();
  REPAINT(1, 0, 24, 80, COUNTPL());
  if (replace) ODDNAMENOTE(image);
}

}  // namespace pano
