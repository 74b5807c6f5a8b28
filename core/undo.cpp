// Undo history: the design as the screen file holds it (SNAPSHOTDESIGN's
// image), taken at the boundaries of steps and put back whole with
// INSTALLPANEL. A step's before-state is taken when its first key comes; its
// after-state is taken only when the next step starts or an undo asks for
// it, and that one snapshot is the next step's before-state too. A run of
// typing or drawing is therefore one snapshot, however many keys it has, and
// a snapshot shares every row that its predecessor already holds. After
// keys that write only through GETCELL, a take looks only at the rows that
// GETCELL handed out since the last one (core/handedrows.h). This file
// never touches a file, the screen name, the movies, drawMode or the line
// characters.
#include "core/undo.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <vector>

#include "core/display.h"
#include "core/handedrows.h"
#include "core/keys.h"
#include "core/planes.h"
#include "core/pool.h"
#include "design/fields.h"
#include "files/screenfile.h"

namespace pano {

size_t undoBudget = UNDO_BUDGET_BYTES;
bool undoCheckMarks = false;

namespace {

// What a key of the loop means to the history.
enum class KeyKind {
  NONE,
  UNDO,
  REDO,
  TYPING,    // typed characters, Backspace, Ins, Del: runs into one step
  DRAWING,   // draw-mode arrows and edge keys: runs into one step
  MOVE,      // a one-cell cursor move: neither a change nor the end of a run
  BOUNDARY,  // a jump, Enter: ends a run, changes nothing
  DIALOG,    // Esc, help, setup: as BOUNDARY, but its dialogs may write
             // other than through GETCELL
  COMMAND,   // a menu: one step of its own
  ASIDE,     // try mode: leaves the design and the run under way alone
};

// The design as the screen file holds it, with each row, each plane's set
// of rows and the field table held once and shared by every snapshot in
// which they are the same: a step costs only what it changed.
using Blob = std::shared_ptr<const Bytes>;
struct RowSet {
  Blob rows[SCREEN_ROWS];  // null: the row is not allocated
};
using Rows = std::shared_ptr<const RowSet>;
// The table as the file holds it, and the pool bytes it was read from, by
// which a later look tells at once whether the fields are still the same.
struct FieldShot {
  std::vector<PanelField> table;
  Bytes raw;
};
using FieldTable = std::shared_ptr<const FieldShot>;

struct PlaneShot {
  uint16_t tag = 0, top = 0, left = 0, height = 0, width = 0, attr = 0;
  uint8_t fill = 0;
  Rows rows;  // never null
};

// The design with the field display that its fieldPlane shows; bytes is
// what it holds beyond the snapshot it was taken against.
struct Snapshot {
  FieldTable fields;
  std::vector<PlaneShot> planes;
  uint16_t showNames = 1;
  char modeLine[sizeof fieldModeLine] = {};
  size_t bytes = 0;
};
using SnapPtr = std::shared_ptr<const Snapshot>;

struct Step {
  std::string name;
  SnapPtr before, after;
  int posBefore = 0, posAfter = 0;  // cursor (GETPOS) before the first key, after the last
};

struct History {
  std::deque<Step> done;      // back: the step an undo takes back
  std::vector<Step> undone;   // back: the step a redo makes again
  size_t bytes = 0;           // what the states of done and undone hold
  Step open;                  // the step under way, until the next one starts
  bool hasOpen = false;
  KeyKind run = KeyKind::NONE;  // the run that open still takes keys into
  KeyKind key = KeyKind::NONE;  // the key being handled
  SnapPtr current;            // a snapshot equal to the design, or null
  SnapPtr latest;             // the snapshot taken or put back last
  // Since latest was taken, only keys that write through GETCELL have run,
  // so handedOutRows holds every row that can differ from it.
  bool marksHold = false;
  PanelImage scratch;         // the design as taken, reused from take to take
  SnapPtr sized;              // the oldest state last measured whole, and its size
  size_t sizedBytes = 0;
};

History history;

// Heap bytes, counting each block with its allocator overhead, so that the
// budget bounds real memory.
constexpr size_t BLOCK_OVERHEAD = 16;

size_t blobBytes(const Bytes& b) { return sizeof(Bytes) + b.capacity() + 2 * BLOCK_OVERHEAD; }

size_t rowSetBytes() { return sizeof(RowSet) + 2 * BLOCK_OVERHEAD; }

size_t tableBytes(const FieldShot& shot) {
  size_t n = sizeof(FieldShot) + shot.table.capacity() * sizeof(PanelField) + shot.raw.capacity() +
             4 * BLOCK_OVERHEAD;
  for (const PanelField& f : shot.table)
    for (const auto& t : f.texts)
      if (t) n += t->capacity() + BLOCK_OVERHEAD;
  return n;
}

size_t frameBytes(const Snapshot& s) {
  return sizeof(Snapshot) + 2 * BLOCK_OVERHEAD + s.planes.capacity() * sizeof(PlaneShot);
}

// Everything a snapshot holds, shared or not.
size_t fullBytes(const Snapshot& s) {
  size_t n = frameBytes(s) + tableBytes(*s.fields);
  for (const PlaneShot& p : s.planes) {
    n += rowSetBytes();
    for (const Blob& r : p.rows->rows)
      if (r) n += blobBytes(*r);
  }
  return n;
}

// The pool bytes of the field table: each record as the pool holds it
// (which includes the Handles of its texts), then for each of its four
// texts 0 for none, else 1, the text and its terminator (a text holds no 0
// before it), so that no two tables give the same bytes. fieldBytes makes
// them; sameFieldBytes compares the live table with them in place.
constexpr int TEXT_WORDS[] = {4, 5, 6, 7};  // extraText1, picture, extraText2, extraText3

// The text of a record word as [begin, end) without its terminator; false for none.
bool textOf(const uint8_t* record, int word, const uint8_t*& begin, const uint8_t*& end) {
  const uint8_t* w = record + FIELDDEF_WORDS_AT + 2 * word;
  const Handle h = static_cast<Handle>(w[0] | w[1] << 8);
  if (h == NULL_HANDLE || !SPLIVE(h)) return false;
  begin = SPADDR(h);
  end = std::find(begin, begin + SPLEN(h), 0);
  return true;
}

void fieldBytes(Bytes& out) {
  out.clear();
  const int n = std::min(fieldCount, MAX_FIELDS);
  for (int i = 0; i < n; ++i) {
    const uint8_t* record = SPADDR(fields[i]);
    out.insert(out.end(), record, record + FIELDDEF_BYTES);
    for (int w : TEXT_WORDS) {
      const uint8_t *b, *e;
      if (!textOf(record, w, b, e)) {
        out.push_back(0);
        continue;
      }
      out.push_back(1);
      out.insert(out.end(), b, e);
      out.push_back(0);
    }
  }
}

bool sameFieldBytes(const Bytes& raw) {
  const uint8_t* p = raw.data();
  const uint8_t* end = p + raw.size();
  const int n = std::min(fieldCount, MAX_FIELDS);
  for (int i = 0; i < n; ++i) {
    const uint8_t* record = SPADDR(fields[i]);
    if (static_cast<size_t>(end - p) < FIELDDEF_BYTES || std::memcmp(p, record, FIELDDEF_BYTES) != 0)
      return false;
    p += FIELDDEF_BYTES;
    for (int w : TEXT_WORDS) {
      const uint8_t *b, *e;
      const bool has = textOf(record, w, b, e);
      if (p == end || *p++ != (has ? 1 : 0)) return false;
      if (!has) continue;
      const size_t len = static_cast<size_t>(e - b);
      if (static_cast<size_t>(end - p) < len + 1 || std::memcmp(p, b, len) != 0 || p[len] != 0) return false;
      p += len + 1;
    }
  }
  return p == end;
}

bool sameBlob(const Blob& x, const Blob& y) { return x == y || (x && y && *x == *y); }

bool sameRow(const std::optional<Bytes>& row, const Blob& blob) {
  return row ? blob && *blob == *row : !blob;
}

// A plane's place, size, colour and fill (all but its rows), between the
// screen file's plane and the history's.
template <class From, class To>
void copyFrame(const From& from, To& to) {
  to.tag = from.tag;
  to.top = from.top;
  to.left = from.left;
  to.height = from.height;
  to.width = from.width;
  to.attr = from.attr;
  to.fill = from.fill;
}

template <class A, class B>
bool sameFrame(const A& a, const B& b) {
  return a.tag == b.tag && a.top == b.top && a.left == b.left && a.height == b.height &&
         a.width == b.width && a.attr == b.attr && a.fill == b.fill;
}

// The design from the scratch image and the field display, sharing what is
// the same in base (null: nothing to share).
std::shared_ptr<Snapshot> shoot(const PanelImage& image, const Snapshot* base) {
  auto s = std::make_shared<Snapshot>();
  s->bytes = frameBytes(*s);
  s->showNames = showNames;
  std::memcpy(s->modeLine, fieldModeLine, sizeof s->modeLine);
  if (base && base->fields->table == image.fields) {
    s->fields = base->fields;
  } else {
    auto table = std::make_shared<FieldShot>();
    table->table = image.fields;
    fieldBytes(table->raw);
    s->fields = table;
    s->bytes += tableBytes(*s->fields);
  }
  s->planes.resize(image.planes.size());
  s->bytes += s->planes.capacity() * sizeof(PlaneShot);
  for (size_t i = 0; i < image.planes.size(); ++i) {
    const PanelPlane& from = image.planes[i];
    PlaneShot& to = s->planes[i];
    copyFrame(from, to);
    const RowSet* old = base && i < base->planes.size() ? base->planes[i].rows.get() : nullptr;
    auto rows = std::make_shared<RowSet>();
    bool shared = old != nullptr;
    for (int r = 0; r < SCREEN_ROWS; ++r) {
      if (old && sameRow(from.rows[r], old->rows[r])) {
        rows->rows[r] = old->rows[r];
      } else {
        shared = false;
        if (!from.rows[r]) continue;
        rows->rows[r] = std::make_shared<const Bytes>(*from.rows[r]);
        s->bytes += blobBytes(*rows->rows[r]);
      }
    }
    if (shared) {
      to.rows = base->planes[i].rows;
    } else {
      to.rows = std::move(rows);
      s->bytes += rowSetBytes();
    }
  }
  return s;
}

// Where row r of a plane keeps the bytes a PlaneShot holds for it (null
// when the plane has no such row).
uint8_t* planeRow(const Plane* p, int r) {
  if (r >= p->height) return nullptr;
  uint8_t* row = ROWPTR(p, p->relative ? r : p->top + r);
  return row && !p->relative ? row + p->left : row;
}

bool rowIs(const uint8_t* live, int width, const Blob& blob) {
  if (!live) return !blob;
  return blob && blob->size() == static_cast<size_t>(width) &&
         std::memcmp(blob->data(), live, static_cast<size_t>(width)) == 0;
}

// The design taken straight from the planes and the pool against base, when
// it has the same planes in the same places and the same fields: only the
// rows that differ are copied, a plane whose rows are all the same shares
// base's set, and when nothing differs at all base itself is the design.
// Null when the quick look does not apply (then the design is taken whole).
// With byMarks, only the rows in handedOutRows are looked at and the fields
// are taken to be base's: what keys that write through GETCELL can change.
SnapPtr takeAgainst(const SnapPtr& base, bool byMarks) {
  const int n = COUNTPL();
  if (static_cast<size_t>(n) != base->planes.size() || showNames != base->showNames ||
      std::strcmp(fieldModeLine, base->modeLine) != 0)
    return nullptr;
  if (!byMarks && !sameFieldBytes(base->fields->raw)) return nullptr;
  const uint32_t looked = byMarks ? handedOutRows : ~0u;
  std::shared_ptr<Snapshot> s;
  for (int i = 0; i < n; ++i) {
    const Plane* p = smx[i];
    const PlaneShot& old = base->planes[i];
    const int tag = PLANETAG(p);
    if (tag < 0 || tag != old.tag || static_cast<uint16_t>(p->top) != old.top ||
        static_cast<uint16_t>(p->left) != old.left || p->height != old.height || p->width != old.width ||
        p->attr != old.attr || p->fill != old.fill)
      return nullptr;
    std::shared_ptr<RowSet> rows;
    for (int r = 0; r < SCREEN_ROWS; ++r) {
      const int screenRow = p->top + r;
      if (byMarks && (screenRow < 0 || screenRow >= SCREEN_ROWS || !(looked >> screenRow & 1))) continue;
      const uint8_t* row = planeRow(p, r);
      if (rowIs(row, p->width, old.rows->rows[r])) continue;
      if (!s) {
        s = std::make_shared<Snapshot>(*base);
        s->bytes = frameBytes(*s);
      }
      if (!rows) {
        rows = std::make_shared<RowSet>(*old.rows);
        s->bytes += rowSetBytes();
      }
      rows->rows[r] = row ? std::make_shared<const Bytes>(row, row + p->width) : nullptr;
      if (row) s->bytes += blobBytes(*rows->rows[r]);
    }
    if (rows) s->planes[i].rows = std::move(rows);
  }
  if (!s) return base;
  return s;
}

bool same(const Snapshot& a, const Snapshot& b);

// The design is now s: the rows handed out from here on are what can change.
void tookDesign(const SnapPtr& s) {
  history.latest = s;
  history.marksHold = true;
  handedOutRows = 0;
}

// A take by the marks that a look at everything contradicts has missed a
// write: the history would lose a change, so the tests stop at once, naming
// what was missed.
void checkMarks(const SnapPtr& byMarks) {
  PanelImage image;
  std::shared_ptr<Snapshot> whole;
  if (SNAPSHOTDESIGN(image)) {
    whole = shoot(image, nullptr);
    if (same(*whole, *byMarks)) return;
  }
  std::fprintf(stderr, "undo: a change outside the rows GETCELL handed out (rows %#x):", handedOutRows);
  if (!whole) std::fprintf(stderr, " the design cannot be taken");
  if (whole && whole->fields->table != byMarks->fields->table) std::fprintf(stderr, " the fields");
  for (size_t i = 0; whole && i < whole->planes.size(); ++i)
    for (int r = 0; r < SCREEN_ROWS; ++r)
      if (!sameBlob(whole->planes[i].rows->rows[r], byMarks->planes[i].rows->rows[r]))
        std::fprintf(stderr, " plane %zu row %d", i, whole->planes[i].top + r);
  std::fprintf(stderr, "\n");
  std::abort();
}

SnapPtr take() {
  if (history.latest) {
    SnapPtr quick = takeAgainst(history.latest, history.marksHold);
    if (quick && history.marksHold && undoCheckMarks) checkMarks(quick);
    if (quick) {
      tookDesign(quick);
      return quick;
    }
  }
  history.marksHold = false;
  if (!SNAPSHOTDESIGN(history.scratch)) return nullptr;
  SnapPtr s = shoot(history.scratch, history.latest.get());
  tookDesign(s);
  return s;
}

bool samePlane(const PlaneShot& a, const PlaneShot& b) {
  if (!sameFrame(a, b)) return false;
  if (a.rows == b.rows) return true;
  for (int r = 0; r < SCREEN_ROWS; ++r)
    if (!sameBlob(a.rows->rows[r], b.rows->rows[r])) return false;
  return true;
}

bool same(const Snapshot& a, const Snapshot& b) {
  if (a.showNames != b.showNames || std::strcmp(a.modeLine, b.modeLine) != 0) return false;
  if (a.fields != b.fields && a.fields->table != b.fields->table) return false;
  if (a.planes.size() != b.planes.size()) return false;
  for (size_t i = 0; i < a.planes.size(); ++i)
    if (!samePlane(a.planes[i], b.planes[i])) return false;
  return true;
}

PanelImage imageOf(const Snapshot& s) {
  PanelImage image;
  image.fields = s.fields->table;
  image.planes.resize(s.planes.size());
  for (size_t i = 0; i < s.planes.size(); ++i) {
    const PlaneShot& from = s.planes[i];
    PanelPlane& to = image.planes[i];
    copyFrame(from, to);
    for (int r = 0; r < SCREEN_ROWS; ++r)
      if (from.rows->rows[r]) to.rows[r] = *from.rows->rows[r];
  }
  return image;
}

// Whether the design, as live holds it, differs from target in its rows'
// bytes only: the same planes in the same places and colours with the same
// rows allocated, the same fields and field display.
bool onlyRowsDiffer(const Snapshot& target, const Snapshot& live) {
  if (target.showNames != live.showNames || std::strcmp(target.modeLine, live.modeLine) != 0) return false;
  if (target.fields != live.fields && target.fields->table != live.fields->table) return false;
  if (target.planes.size() != live.planes.size() || static_cast<int>(live.planes.size()) != COUNTPL())
    return false;
  for (size_t i = 0; i < target.planes.size(); ++i) {
    const PlaneShot& a = target.planes[i];
    const PlaneShot& b = live.planes[i];
    if (!sameFrame(a, b)) return false;
    if (a.rows == b.rows) continue;
    for (int r = 0; r < SCREEN_ROWS; ++r) {
      const Blob& x = a.rows->rows[r];
      const Blob& y = b.rows->rows[r];
      if (!x != !y || (x && x->size() != y->size())) return false;
      if (x && !planeRow(smx[i], r)) return false;
    }
  }
  return true;
}

// Puts target back over live (equal to the design) by writing only the
// rows that differ and repainting only the screen rows they cover. False,
// with nothing changed, when more than rows differ.
bool patchRows(const Snapshot& target, const Snapshot& live) {
  if (!onlyRowsDiffer(target, live)) return false;
  bool repaint[SCREEN_ROWS] = {};
  for (size_t i = 0; i < target.planes.size(); ++i) {
    const PlaneShot& t = target.planes[i];
    const PlaneShot& l = live.planes[i];
    if (t.rows == l.rows) continue;
    for (int r = 0; r < SCREEN_ROWS; ++r) {
      const Blob& x = t.rows->rows[r];
      const Blob& y = l.rows->rows[r];
      if (x == y || *x == *y) continue;
      std::memcpy(planeRow(smx[i], r), x->data(), x->size());
      if (t.top + r < SCREEN_ROWS) repaint[t.top + r] = true;
    }
  }
  REPAINT(1, 0, 0, 0, 0);  // the bright attribute a repaint leaves, even with no row to paint
  for (int row = 1; row < SCREEN_ROWS; ++row)
    if (repaint[row]) REPAINT(row, 0, 1, SCREEN_COLS, COUNTPL());
  return true;
}

bool install(const SnapPtr& s) {
  if (history.current && patchRows(*s, *history.current)) {
    tookDesign(s);
    return true;
  }
  history.marksHold = false;
  if (INSTALLPANEL(imageOf(*s), 1) < 0) return false;
  showNames = s->showNames;
  std::memcpy(fieldModeLine, s->modeLine, sizeof fieldModeLine);
  REPAINT(1, 0, SCREEN_ROWS - 1, SCREEN_COLS, COUNTPL());
  tookDesign(s);
  return true;
}

void forget() {
  History fresh;
  std::swap(history, fresh);
}

void dropRedo() {
  for (const Step& s : history.undone) history.bytes -= s.after->bytes;
  history.undone.clear();
}

// The oldest state kept, held whole; every later one holds what its step
// changed (Snapshot::bytes).
const Snapshot* oldest() {
  if (!history.done.empty()) return history.done.front().before.get();
  return history.undone.empty() ? nullptr : history.undone.back().before.get();
}

// The oldest state's whole size, measured again only when another state
// becomes the oldest (a snapshot never changes once taken).
size_t oldestBytes() {
  const Snapshot* first = oldest();
  if (!first) return 0;
  if (history.sized.get() != first) {
    history.sized = !history.done.empty() ? history.done.front().before : history.undone.back().before;
    history.sizedBytes = fullBytes(*first);
  }
  return history.sizedBytes;
}

size_t heldBytes() { return history.bytes + oldestBytes(); }

void trim() {
  while (!history.done.empty() && heldBytes() > undoBudget) {
    history.bytes -= history.done.front().after->bytes;
    history.done.pop_front();
  }
}

// The open step ends with the design as now is; a step that changed
// nothing is no step.
void finish(const SnapPtr& now) {
  Step s = std::move(history.open);
  history.open = Step();
  history.hasOpen = false;
  history.run = KeyKind::NONE;
  if (!now) {  // a plane in flight: the design cannot be taken, so nothing can be put back
    forget();
    return;
  }
  if (same(*s.before, *now)) return;
  s.after = now;
  dropRedo();
  history.bytes += s.after->bytes;
  history.done.push_back(std::move(s));
  trim();
}

// Takes the after-state of the open step, if any.
void settle() {
  if (!history.hasOpen) return;
  SnapPtr now = take();
  finish(now);
  history.current = now;
}

void begin(KeyKind kind, const char* name) {
  SnapPtr now = history.current ? history.current : take();
  if (history.hasOpen) finish(now);
  if (!now) return;
  history.open = Step{name, now, nullptr, GETPOS(), GETPOS()};
  history.hasOpen = true;
  history.run = kind;
  history.current = nullptr;  // the key about to run may change the design
}

KeyKind kindOf(int key) {
  const bool drawing = drawMode != 0;
  switch (key) {
    case KEY_ALT_U: case KEY_ALT_BS: return KeyKind::UNDO;
    case KEY_ALT_R: return KeyKind::REDO;
    case KEY_UP: case KEY_DOWN: case KEY_LEFT: case KEY_RIGHT:
      return drawing ? KeyKind::DRAWING : KeyKind::MOVE;
    case KEY_PGUP: case KEY_PGDN: case KEY_CTRL_HOME: case KEY_CTRL_END:
      return drawing ? KeyKind::DRAWING : KeyKind::BOUNDARY;
    case KEY_HOME: case KEY_END: case KEY_CTRL_LEFT: case KEY_CTRL_RIGHT: case KEY_TAB:
    case KEY_ENTER:
      return KeyKind::BOUNDARY;
    case KEY_ESC: case KEY_F1: case KEY_ALT_H: case KEY_F7: case KEY_ALT_S:
      return KeyKind::DIALOG;
    case KEY_F2: case KEY_ALT_M: case KEY_F3: case KEY_ALT_E: case KEY_F4: case KEY_ALT_F:
    case KEY_F5: case KEY_ALT_B: case KEY_F6: case KEY_ALT_D: case KEY_PASTE: case KEY_ALT_G:
    case KEY_ALT_I: case KEY_ALT_O: case KEY_ALT_K: case KEY_ALT_L:  // rows and columns
      return KeyKind::COMMAND;
    // Try mode puts the design and the cursor back as they were, so a run of
    // typing goes on across it as one step.
    case KEY_ALT_T: return KeyKind::ASIDE;
    default: return KeyKind::TYPING;
  }
}

// Kinds of key whose every write to the design goes through GETCELL
// (typing, erasing, drawing, cursor moves, jumps, Enter) or that leave the
// design as the history last took it (undo, redo). Any other key may write
// rows and fields in other ways, and the next take looks at everything.
bool writesThroughCells(KeyKind k) {
  switch (k) {
    case KeyKind::TYPING: case KeyKind::DRAWING: case KeyKind::MOVE: case KeyKind::BOUNDARY:
    case KeyKind::UNDO: case KeyKind::REDO:
      return true;
    default: return false;
  }
}

// The name of a menu's step until its command names it.
const char* menuName(int key) {
  switch (key) {
    case KEY_F2: case KEY_ALT_M: return "main menu";
    case KEY_F3: case KEY_ALT_E: return "area edit";
    case KEY_F4: case KEY_ALT_F: return "field command";
    case KEY_F5: case KEY_ALT_B: return "box command";
    case KEY_PASTE: return "paste";
    case KEY_ALT_G: return "GET clauses";
    default: return "drawing command";
  }
}

const char* baseName(const char* path) {
  const char* base = path;
  for (const char* p = path; *p; ++p)
    if (*p == '\\' || *p == '/' || *p == ':') base = p + 1;
  return base;
}

// What tells an undo from a redo: which stack it takes the step from, which
// of the step's states and cursors it puts back, and what it says.
struct Replay {
  SnapPtr Step::*state;
  int Step::*pos;
  const char* none;      // nothing to take
  const char* noMemory;  // the state could not be put back; the step's name follows
  const char* done;      // put back; the step's name follows
};

// Puts back the chosen state of the step at the back of `from` and moves the
// step to the back of `to`.
template <class From, class To>
int replay(From& from, To& to, const Replay& r) {
  settle();
  if (from.empty()) {
    BEEP();
    INFONOTE(r.none);
    return 0;
  }
  Step& s = from.back();
  if (!install(s.*r.state)) {
    BEEP();
    INFONOTE(r.noMemory, s.name.c_str());
    return 0;
  }
  RESTPOS(s.*r.pos);
  history.current = s.*r.state;
  std::string name = s.name;
  to.push_back(std::move(s));
  from.pop_back();
  INFONOTE(r.done, name.c_str());
  return 1;
}

constexpr Replay undoing{&Step::before, &Step::posBefore, "Nothing to undo",
                         "Not enough memory to undo ", "Undo: "};
constexpr Replay redoing{&Step::after, &Step::posAfter, "Nothing to redo",
                         "Not enough memory to redo ", "Redo: "};

}  // namespace

void resetUndo() {
  forget();
  undoBudget = UNDO_BUDGET_BYTES;
}

bool UNDOKEY(int key) {
  KeyKind k = kindOf(key);
  history.key = k;
  bool handled = false;
  switch (k) {
    case KeyKind::UNDO: UNDO(); handled = true; break;
    case KeyKind::REDO: REDO(); handled = true; break;
    case KeyKind::TYPING: case KeyKind::DRAWING:
      if (!history.hasOpen || history.run != k) begin(k, k == KeyKind::TYPING ? "typing" : "drawing");
      break;
    case KeyKind::MOVE:
      if (history.run != KeyKind::TYPING) history.run = KeyKind::NONE;
      break;
    case KeyKind::COMMAND: begin(k, menuName(key)); break;
    case KeyKind::ASIDE: break;
    default: history.run = KeyKind::NONE; break;
  }
  // What was taken above is the design before the key, which may now write
  // in ways the marks do not see.
  if (!writesThroughCells(k)) history.marksHold = false;
  return handled;
}

void UNDOKEYDONE() {
  KeyKind k = history.key;
  history.key = KeyKind::NONE;
  if (!history.hasOpen) return;
  if (k == KeyKind::TYPING || k == KeyKind::DRAWING || k == KeyKind::COMMAND)
    history.open.posAfter = GETPOS();
  if (k == KeyKind::COMMAND) history.run = KeyKind::NONE;
}

void NAMESTEP(const char* name, const char* file) {
  if (!history.hasOpen || history.key != KeyKind::COMMAND) return;
  history.open.name = name;
  if (file) history.open.name.append(" ").append(baseName(file));
}

void UNDOIDLE() {
  // Only between runs: inside one the next key adds to the open step, and
  // the design is taken only when it ends.
  if (history.current || !history.hasOpen || history.run != KeyKind::NONE) return;
  history.current = take();
}

int UNDO() {
  return replay(history.done, history.undone, undoing);
}

int REDO() {
  return replay(history.undone, history.done, redoing);
}

int UNDOCOUNT() {
  settle();
  return static_cast<int>(history.done.size());
}
int REDOCOUNT() {
  settle();
  return static_cast<int>(history.undone.size());
}
size_t UNDOBYTES() { return heldBytes(); }
std::string UNDONAME() {
  settle();
  return history.done.empty() ? "" : history.done.back().name;
}

}  // namespace pano
