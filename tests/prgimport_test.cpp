// The full import of xBase screen programs: generated programs (both forms)
// come back as designs that generate the same bytes (fixtures, the screen
// file corpus and seeded random designs), and hand-written screen code is
// placed as it would show: texts in their colours, boxes, GETs with their
// declarations, pictures and clauses, row 0, and the lines that are skipped.
#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <random>

#include "design/getclauses.h"
#include "files/codegen.h"
#include "files/filelayer.h"
#include "files/hbcodegen.h"
#include "files/mainmenu.h"
#include "files/prgimport.h"
#include "files/xbaselex.h"
#include "screenfile_design.h"
#include "core/keys.h"
#include "platform/headless.h"
#include "support/scratchdir.h"
#include "support/testscreen.h"

namespace pano::test {
namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> bytesOf(const std::string& s) { return {s.begin(), s.end()}; }

ImportReport importText(const std::string& program, const std::string& dir = "") {
  freshEditor();
  ImportReport report;
  IMPORTPROGRAM(bytesOf(program), dir, report);
  return report;
}

// The composed screen (without fields) of the current design.
struct Screen {
  uint16_t cells[SCREEN_CELLS];
  Screen() { COMPOSE(cells); }
  uint8_t ch(int r, int c) const { return static_cast<uint8_t>(cells[r * SCREEN_COLS + c] & 0xFF); }
  uint16_t attr(int r, int c) const { return static_cast<uint16_t>(cells[r * SCREEN_COLS + c] & 0xFF00); }
  std::string text(int r, int c, int n) const {
    std::string s;
    for (int i = 0; i < n; ++i) s.push_back(static_cast<char>(ch(r, c + i)));
    return s;
  }
};

std::string generated(int kind) {
  std::snprintf(outName, NAME_BUFFER_SIZE, "%s", "FORM.MRD");
  return GENTEXT(kind);
}

// The design a dBASE III program stands for: of a GET's clauses only RANGE,
// which that language has (the program names the others in a comment and
// leaves them out, so no import can bring them back).
void keepOnlyRanges() {
  for (int i = 0; i < fieldCount; ++i) {
    FieldDef f = GETFIELDDEF(fields[i]);
    GetClauses c = READCLAUSES(f);
    GetClauses range;
    range.rangeLow = c.rangeLow;
    range.rangeHigh = c.rangeHigh;
    WRITECLAUSES(f, range);
    PUTFIELDDEF(fields[i], f);
  }
}

// The same for the Harbour/Clipper 5 form, which keeps every clause.
void expectHarbourRoundTrip(const std::string& what) {
  PanelImage design;
  ASSERT_EQ(SNAPSHOTPANEL(design), "") << what;
  const std::string first = GENHARBOUR();
  ImportReport report;
  IMPORTPROGRAM(bytesOf(first), "", report);
  EXPECT_EQ(GENHARBOUR(), first) << what << " harbour: " << report.summary();
  EXPECT_TRUE(report.skipped.empty()) << what << " harbour: " << report.skipped.front().reason;
  ASSERT_GE(INSTALLPANEL(design, 1), 0);
}

// Generate, import in full, generate again: the same bytes for each kind,
// the Harbour/Clipper 5 form too.
void expectRoundTrip(const std::string& what) {
  for (int kind : {KIND_PRG, KIND_FMT, KIND_MRD}) {
    PanelImage design;
    ASSERT_EQ(SNAPSHOTPANEL(design), "") << what;
    keepOnlyRanges();
    const std::string first = generated(kind);
    ImportReport report;
    IMPORTPROGRAM(bytesOf(first), "", report);
    EXPECT_EQ(generated(kind), first) << what << " kind " << kind;
    if (kind != KIND_MRD) {
      EXPECT_TRUE(report.skipped.empty()) << what << " kind " << kind << ": " << report.skipped.front().reason;
    }
    // The next kind starts again from the design itself.
    ASSERT_GE(INSTALLPANEL(design, 1), 0);
  }
  expectHarbourRoundTrip(what);
}

TEST(FullImportRoundTrip, ScreenFilesOfTheFixturesAndTheCorpus) {
  std::vector<std::string> files;
  for (const char* dir : {"/tests/fixtures/pn", "/fuzz/corpus/screenfile"})
    for (const auto& e : fs::directory_iterator(std::string(PANO_SOURCE_DIR) + dir))
      if (e.path().extension() == ".pn") files.push_back(e.path().string());
  ASSERT_FALSE(files.empty());
  for (const std::string& f : files) {
    freshEditor();
    PanelImage image;
    ASSERT_EQ(DECODEPANEL(readFile(f), image), "") << f;
    ASSERT_GE(INSTALLPANEL(image, 1), 0);
    expectRoundTrip(f);
  }
}

TEST(FullImportRoundTrip, FixturePrograms) {
  for (const auto& e : fs::directory_iterator(std::string(PANO_SOURCE_DIR) + "/tests/fixtures/pn")) {
    const std::string ext = e.path().extension().string();
    if (ext != ".prg" && ext != ".fmt") continue;
    const std::vector<uint8_t> program = readFile(e.path().string());
    freshEditor();
    ImportReport report;
    IMPORTPROGRAM(program, "", report);
    const std::string again = GENTEXT(ext == ".prg" ? KIND_PRG : KIND_FMT);
    EXPECT_EQ(again, std::string(program.begin(), program.end())) << e.path();
  }
}

bool peopleLookup(const std::string&, const std::string& name, std::vector<uint8_t>& bytes) {
  if (name != "PEOPLE.DBF") return false;
  bytes = readFile(std::string(PANO_SOURCE_DIR) + "/tests/fixtures/dbf/PEOPLE.DBF");
  return true;
}

// The field plane or the screen plane: the whole screen in one colour.
PanelPlane wholeScreen(uint16_t tag, uint16_t attr) {
  PanelPlane p;
  p.tag = tag;
  p.height = SCREEN_ROWS;
  p.width = SCREEN_COLS;
  p.attr = attr;
  return p;
}

// Designs drawn at random from a seed: stacked boxes of any colours and
// border characters, text of every byte a cell can hold, fields of all
// kinds with pictures that need quoting.
void randomDesign(std::mt19937& rng) {
  auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  const uint16_t palette[] = {0x0700, 0x0F00, 0x1F00, 0x1700, 0x7000, 0x4E00, 0x0E00, 0x3F00, 0xCE00, 0x0100};
  auto color = [&] { return palette[pick(0, 9)]; };
  auto byte = [&] { return static_cast<uint8_t>(pick(0, 3) ? pick(' ', '~') : pick(1, 254)); };
  PanelImage image;
  image.planes.push_back(wholeScreen(TAG_FIELDPLANE, color()));
  const int boxCount = pick(0, 6);
  for (int b = 0; b < boxCount; ++b) {
    PanelPlane in;
    in.tag = TAG_INSIDE;
    in.top = static_cast<uint16_t>(pick(1, 20));
    in.left = static_cast<uint16_t>(pick(0, 70));
    in.height = static_cast<uint16_t>(pick(1, SCREEN_ROWS - in.top));
    in.width = static_cast<uint16_t>(pick(1, SCREEN_COLS - in.left));
    in.attr = color();
    in.fill = ' ';
    for (int r = 0; r < in.height; ++r)
      if (pick(0, 2) == 0) {
        in.rows[r].emplace(in.width, ' ');
        for (auto& c : *in.rows[r])
          if (pick(0, 3) == 0) c = byte();
      }
    const bool bordered = pick(0, 1);
    if (bordered) {
      PanelPlane out = in;
      out.tag = static_cast<uint16_t>(pick(2, 3));
      out.attr = pick(0, 1) ? in.attr : color();
      out.fill = 0;
      for (int r = 0; r < out.height; ++r) {
        out.rows[r].emplace(out.width, 0);
        for (int c = 0; c < out.width; ++c)
          if (r == 0 || r == out.height - 1 || c == 0 || c == out.width - 1) (*out.rows[r])[c] = byte();
      }
      image.planes.push_back(out);
    }
    image.planes.push_back(in);
  }
  PanelPlane screen = wholeScreen(TAG_SCREENPLANE, color());
  screen.fill = ' ';
  for (int r = 0; r < SCREEN_ROWS; ++r)
    if (pick(0, 2) == 0) {
      screen.rows[r].emplace(SCREEN_COLS, ' ');
      for (int i = pick(0, 3); i > 0; --i) {
        int at = pick(0, 70), n = pick(1, 9);
        for (int k = 0; k < n; ++k) (*screen.rows[r])[at + k] = byte();
      }
    }
  image.planes.push_back(screen);
  const char* names[] = {"NAME", "CITY", "AGE", "BORN", "PAID", "X", "CUST_NO", "NOTE1", "Q1", "LAST"};
  const char types[] = {'C', 'N', 'D', 'L', 'M'};
  const char* pictures[] = {"", "@!", "999.99", "@D", "XXX\"X'", "A]B\"C'D", "@R 99/99"};
  // Each name once: two fields of one name and of different kinds cannot be
  // told apart in the program (which STORE is whose).
  std::vector<int> order{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  std::shuffle(order.begin(), order.end(), rng);
  for (int i = pick(0, 8); i > 0; --i) {
    PanelField f;
    const char* n = names[order[static_cast<size_t>(i)]];
    std::memcpy(f.name.data(), n, std::strlen(n));
    f.isField = static_cast<uint16_t>(pick(0, 1));
    f.type = static_cast<uint8_t>(types[pick(0, f.isField ? 4 : 3)]);
    f.length = static_cast<uint16_t>(pick(0, 30));
    const char* p = pictures[pick(0, 6)];
    if (*p) f.texts[1] = Bytes(p, p + std::strlen(p) + 1);
    f.isGet = static_cast<uint16_t>(pick(0, 3) != 0);
    f.row = static_cast<uint16_t>(pick(1, 24));
    f.col = static_cast<uint16_t>(pick(0, 79));
    image.fields.push_back(f);
  }
  freshEditor();
  ASSERT_GE(INSTALLPANEL(image, 1), 0);
}

TEST(FullImportRoundTrip, SeededRandomDesigns) {
  for (unsigned seed = 1; seed <= 300; ++seed) {
    std::mt19937 rng(seed);
    randomDesign(rng);
    expectRoundTrip("seed " + std::to_string(seed));
  }
}

// GETs with every clause, alone and together: a VALID beside a RANGE (which
// the Harbour form joins into one VALID), a MESSAGE (READ MSG AT), a COLOR
// of its own.
TEST(FullImportRoundTrip, HarbourClauses) {
  struct Case {
    const char *valid, *when, *low, *high, *message, *color;
  } cases[] = {
      {"!Empty( A1 )", "", "", "", "", ""},
      {"", ".F.", "", "", "", ""},
      {"", "", "1", "100", "", ""},
      {"A4 > 0", "", "1", "100", "", ""},
      {"", "", "", "", "\"Your name\"", ""},
      {"", "", "", "", "", "\"W+/R,GR+/R\""},
      {"A7 <> 3", "A6 == 1", "CToD( \"01/01/90\" )", "CToD( \"12/31/99\" )", "[a ; b]", "\"N/W,W+/B\""},
  };
  freshEditor();
  PanelImage image;
  ASSERT_EQ(SNAPSHOTPANEL(image), "");
  for (int row = 2; row < 2 + static_cast<int>(std::size(cases)); ++row) {
    PanelField f;
    const std::string name = "A" + std::to_string(row - 1);
    std::memcpy(f.name.data(), name.data(), name.size());
    f.type = 'N';
    f.length = 6;
    f.isGet = 1;
    f.row = static_cast<uint16_t>(row);
    f.col = 10;
    image.fields.push_back(f);
  }
  ASSERT_GE(INSTALLPANEL(image, 1), 0);
  for (int i = 0; i < fieldCount; ++i) {
    FieldDef f = GETFIELDDEF(fields[i]);
    const Case& c = cases[f.row - 2];
    GetClauses g;
    g.valid = c.valid, g.when = c.when, g.rangeLow = c.low, g.rangeHigh = c.high;
    g.message = c.message, g.color = c.color;
    WRITECLAUSES(f, g);
    PUTFIELDDEF(fields[i], f);
  }
  const std::string program = GENHARBOUR();
  for (const char* part : {"VALID RangeCheck( GetActive(),, 1, 100 ) .AND. ( A4 > 0 )", "WHEN .F.",
                           "RANGE 1, 100", "MESSAGE [a ; b]", "COLOR \"W+/R,GR+/R\"", "READ MSG AT 24, 0, 79"})
    EXPECT_NE(program.find(part), std::string::npos) << part;
  expectHarbourRoundTrip("clauses");
}

// Fifteen bordered boxes of two colours each and the screen's: 31 colours,
// as many as a design can have, all in SET COLOR lines of their own.
TEST(FullImportRoundTrip, EveryColourADesignCanHave) {
  PanelImage image;
  image.planes.push_back(wholeScreen(TAG_FIELDPLANE, 0x7000));
  for (int i = 0; i < MAX_BOXES; ++i) {
    PanelPlane in;
    in.tag = TAG_INSIDE;
    in.top = static_cast<uint16_t>(1 + i);
    in.left = static_cast<uint16_t>(i * 4);
    in.height = 4;
    in.width = 12;
    in.attr = static_cast<uint16_t>((0x20 + 2 * i) << 8);
    in.fill = ' ';
    in.rows[1].emplace(12, 'a' + i);
    PanelPlane out = in;
    out.tag = 3;
    out.attr = static_cast<uint16_t>((0x21 + 2 * i) << 8);
    out.fill = 0;
    out.rows[1].reset();
    out.rows[0].emplace(12, 0xCD);
    out.rows[3].emplace(12, 0xC4);
    image.planes.push_back(out);
    image.planes.push_back(in);
  }
  PanelPlane screen = wholeScreen(TAG_SCREENPLANE, 0x0700);
  screen.fill = ' ';
  screen.rows[24].emplace(SCREEN_COLS, 'z');
  image.planes.push_back(screen);
  freshEditor();
  ASSERT_GE(INSTALLPANEL(image, 1), 0);
  // The frames have no sides: the Harbour form shows the inside's blanks
  // there, which are the box's own.
  expectRoundTrip("31 colours");
}

// ---- hand-written screen code --------------------------------------------------

TEST(FullImport, SaysInTheirColours) {
  importText(
      "SET COLOR TO W/B\r\nCLEAR\r\n"
      "@ 2,5 SAY \"Name:\"\r\n"
      "SET COLOR TO GR+/B\r\n@ 3,5 SAY 'Code' + CHR(179) + [x]\r\n"
      "@ 4,5 SAY \"Red\" COLOR \"W+/R\"\r\n"
      "@ 5,5 SAY \"Amount\" PICTURE \"@( 99,999.99\"\r\n"
      "@ 6,5 SAY \"caps\" PICTURE \"@!\"\r\n");
  Screen s;
  EXPECT_EQ(s.text(2, 5, 5), "Name:");
  EXPECT_EQ(s.attr(2, 5), 0x1700);
  EXPECT_EQ(s.attr(10, 40), 0x1700);  // CLEAR paints the screen colour
  EXPECT_EQ(screenPlane.attr, 0x1700);
  EXPECT_EQ(s.text(3, 5, 6), "Code\xB3x");
  EXPECT_EQ(s.attr(3, 5), 0x1E00);
  EXPECT_EQ(s.text(4, 5, 3), "Red");
  EXPECT_EQ(s.attr(4, 5), 0x4F00);
  EXPECT_EQ(s.text(5, 5, 7), "Amount ");  // the picture is not text
  EXPECT_EQ(s.attr(5, 5), 0x1E00);
  EXPECT_EQ(s.text(6, 5, 4), "CAPS");
}

TEST(FullImport, ColourStrings) {
  struct Case {
    const char* setting;
    uint16_t attr;
  } cases[] = {
      {"W+/B", 0x1F00}, {"+W/B", 0x1F00}, {"GR+/N", 0x0E00}, {"N/W", 0x7000}, {"W/ ", 0x0700},
      {"*+GR/R", 0xCE00}, {"15/1", 0x1F00}, {"BG/RB", 0x5300}, {"W*/B", 0x9700}, {"I", 0x7000},
  };
  for (const Case& c : cases) {
    importText(std::string("SET COLOR TO ") + c.setting + "\r\n@ 1,0 SAY \"X\"\r\n");
    EXPECT_EQ(Screen().attr(1, 0), c.attr) << c.setting;
    importText(std::string("SetColor(\"") + c.setting + "\")\r\n@ 1,0 SAY \"X\"\r\n");
    EXPECT_EQ(Screen().attr(1, 0), c.attr) << c.setting;
  }
}

// What a statement leaves on the screen, as screen text, colour and fields.
TEST(FullImport, ScreenStatements) {
  const struct {
    const char* program;
    int row, col;
    const char* text;
    uint16_t attr;
    int fields;
  } cases[] = {
      // a format file: its SAYs take the standard colour of its GETs' line
      {"@ 2,0 SAY \"Fmt\"\r\nSET COLOR TO W+/B,N/W\r\n@ 3,0 GET X\r\n", 2, 0, "Fmt", 0x1F00, 1},
      // CLEAR takes the GETs with it, CLS and CLEAR SCREEN do not
      {"@ 3,0 GET X\r\nCLEAR\r\n@ 2,0 SAY \"a\"\r\n", 2, 0, "a", 0x0700, 0},
      {"@ 3,0 GET X\r\nCLS\r\n", 3, 0, " ", 0x0700, 1},
      {"@ 3,0 GET X\r\nCLEAR SCREEN\r\n", 3, 0, " ", 0x0700, 1},
      // @ r,c alone blanks the rest of its row, @ r,c CLEAR the rest of the screen
      {"@ 2,0 SAY \"abcdef\"\r\n@ 2,3\r\n", 2, 0, "abc   ", 0x0700, 0},
      {"@ 5,0 SAY \"abcdef\"\r\nSET COLOR TO W/R\r\n@ 4,2 CLEAR\r\n", 5, 0, "ab    ", 0x0700, 0},
      {"@ 5,0 SAY \"abcdef\"\r\nSET COLOR TO W/R\r\n@ 4,2 CLEAR\r\n", 24, 79, " ", 0x4700, 0},
      // SAY of a variable: a display-only field, the GET after it beyond its length
      {"x := Space(4)\r\n@ 2,0 SAY x GET y\r\n", 2, 0, " ", 0x0700, 2},
      // coordinates as sums, MaxRow() and MaxCol()
      {"@ MaxRow() - 1, MaxCol() - 2 SAY \"end\"\r\n", 23, 77, "end", 0x0700, 0},
      {"@ (2 + 3) * 2, 10 / 2 SAY 'x'\r\n", 10, 5, "x", 0x0700, 0},
      // a loop on .T. around the screen: its first pass up to the READ
      {"DO WHILE .T.\r\n  CLEAR\r\n  @ 2,0 SAY \"in\"\r\n  @ 3,0 GET X\r\n  READ\r\n"
       "  IF LastKey() == 27\r\n    EXIT\r\n  ENDIF\r\nENDDO\r\n@ 2,0 SAY \"out\"\r\n", 2, 0, "in ", 0x0700, 1},
      {"DO WHILE nPage < 3\r\n  @ 2,0 SAY \"in\"\r\nENDDO\r\n", 2, 0, "  ", 0x0700, 0},
      // variables of known value in coordinates, while the program runs straight on
      {"nTop := 3\r\nLOCAL nLeft := 4\r\nSTORE 2 TO nGap\r\nnTop++\r\nnTop += nGap\r\n@ nTop, nLeft * 2 SAY \"v\"\r\n",
       6, 8, "v", 0x0700, 0},
      {"n := 3\r\nIF lMore\r\n  n := 9\r\nENDIF\r\n@ n, 0 SAY \"v\"\r\n", 3, 0, " ", 0x0700, 0},
      {"n := 3\r\n@ n++, 0 SAY \"v\"\r\n", 3, 0, " ", 0x0700, 0},
      // cOld := SetColor(...) sets the colour too
      {"cOld := SetColor(\"W+/B\")\r\n@ 2,0 SAY \"x\"\r\n", 2, 0, "x", 0x1F00, 0},
      // PadR(), PadL(), PadC() of literal text
      {"@ 2,0 SAY PadL(\"ab\", 4) + PadR(\"cd\", 3, \".\") + PadC(\"e\", 3) + PadR(\"long\", 2)\r\n", 2, 0,
       "  abcd. e lo", 0x0700, 0},
      // Space() and Replicate() are text
      {"@ 2,0 SAY Replicate(\"-\", 3) + Space(1) + \"x\"\r\n", 2, 0, "--- x", 0x0700, 0},
  };
  for (const auto& c : cases) {
    importText(c.program);
    Screen s;
    EXPECT_EQ(s.text(c.row, c.col, static_cast<int>(std::strlen(c.text))), c.text) << c.program;
    EXPECT_EQ(s.attr(c.row, c.col), c.attr) << c.program;
    EXPECT_EQ(fieldCount, c.fields) << c.program;
  }
  importText("x := Space(4)\r\n@ 2,0 SAY x GET y\r\n");
  ASSERT_EQ(fieldCount, 2);
  FieldDef get = GETFIELDDEF(fields[1]).isGet ? GETFIELDDEF(fields[1]) : GETFIELDDEF(fields[0]);
  EXPECT_EQ(get.col, 5);
}

TEST(FullImport, BoxesWithBordersAndFills) {
  ImportReport r = importText(
      "SET COLOR TO W/N\r\nCLEAR\r\n"
      "SET COLOR TO W+/B\r\n@ 2,10 CLEAR TO 6,30\r\n@ 2,10 TO 6,30 DOUBLE\r\n"
      "@ 3,12 SAY \"Inside\"\r\n"
      "@ 8,0,10,9 BOX \"\xDA\xC4\xBF\xB3\xD9\xC4\xC0\xB3\xB0\" COLOR \"GR+/R\"\r\n"
      "DispBox(12, 40, 14, 50, 1, \"N/W\")\r\n");
  Screen s;
  EXPECT_EQ(r.boxes, 3);
  EXPECT_EQ(s.ch(2, 10), 0xC9);
  EXPECT_EQ(s.ch(6, 30), 0xBC);
  EXPECT_EQ(s.attr(4, 20), 0x1F00);
  EXPECT_EQ(s.text(3, 12, 6), "Inside");
  EXPECT_EQ(s.ch(9, 5), 0xB0);
  EXPECT_EQ(s.attr(9, 5), 0x4E00);
  EXPECT_EQ(s.ch(12, 40), 0xDA);
  EXPECT_EQ(s.attr(13, 40), 0x7000);
  EXPECT_EQ(s.attr(13, 45), 0x0700);  // a frame without a fill keeps what is inside
  int bordered = 0, double3 = 0;
  for (const Box& b : boxes)
    if (b.inUse) {
      bordered += b.border != 0;
      double3 += b.border == 3;
    }
  EXPECT_EQ(bordered, 3);
  EXPECT_EQ(double3, 1);
  // The text typed inside the double box belongs to it.
  const Box* inner = nullptr;
  for (const Box& b : boxes)
    if (b.inUse && b.border == 3) inner = &b;
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(inner->inside->top, 2);
  EXPECT_EQ(inner->inside->attr, 0x1F00);
}

TEST(FullImport, GetsWithDeclarationsPicturesAndClauses) {
  ImportReport r = importText(
      "PRIVATE cName := Space(20), nAge := 0\r\n"
      "STORE CTOD(\"\") TO dBorn\r\n"
      "lPaid = .F.\r\n"
      "MEMVAR cCity\r\n"
      "@ 3,2 SAY \"Name\" GET cName PICTURE \"@!\" VALID !Empty(cName) ;\r\n"
      "      WHEN lPaid MESSAGE \"Your name\"\r\n"
      "@ 4,2 GET nAge PICTURE \"999\" RANGE 1, 120 COLOR \"W+/B,N/W\"\r\n"
      "@ 5,2 GET dBorn\r\n"
      "@ 6,2 GET lPaid\r\n"
      "@ 7,2 GET cCity PICTURE \"XXXXXXXX\"\r\n"
      "@ 8,2 SAY cName\r\n"
      "@ 9,2 GET CUST->NAME\r\n"
      "READ\r\n");
  EXPECT_EQ(r.gets, 6);
  EXPECT_EQ(r.sayFields, 1);
  ASSERT_EQ(fieldCount, 7);
  struct Want {
    const char* name;
    char type;
    int length, isField, isGet, row, col;
    const char* picture;
  } want[] = {
      {"cName", 'C', 20, 0, 1, 3, 7, "@!"},  {"nAge", 'N', 10, 0, 1, 4, 2, "999"},
      {"dBorn", 'D', 8, 0, 1, 5, 2, ""},     {"lPaid", 'L', 1, 0, 1, 6, 2, ""},
      {"cCity", 'C', 8, 0, 1, 7, 2, "XXXXXXXX"}, {"cName", 'C', 20, 0, 0, 8, 2, ""},
      {"NAME", 'C', 10, 1, 1, 9, 2, ""},
  };
  for (const Want& w : want) {
    bool found = false;
    for (int i = 0; i < fieldCount; ++i) {
      FieldDef f = GETFIELDDEF(fields[i]);
      if (f.row != w.row) continue;
      found = true;
      EXPECT_STREQ(f.name, w.name);
      EXPECT_EQ(f.type, w.type) << w.name;
      EXPECT_EQ(f.length, w.length) << w.name;
      EXPECT_EQ(f.isField, w.isField) << w.name;
      EXPECT_EQ(f.isGet, w.isGet) << w.name;
      EXPECT_EQ(f.col, w.col) << w.name;
      EXPECT_EQ(std::string(FIELDPICTURE(f)), w.picture) << w.name;
    }
    EXPECT_TRUE(found) << w.name;
  }
  for (int i = 0; i < fieldCount; ++i) {
    FieldDef f = GETFIELDDEF(fields[i]);
    GetClauses c = READCLAUSES(f);
    if (f.row == 3) {
      EXPECT_EQ(c.valid, "!Empty(cName)");
      EXPECT_EQ(c.when, "lPaid");
      EXPECT_EQ(c.message, "\"Your name\"");
    } else if (f.row == 4) {
      EXPECT_EQ(c.rangeLow, "1");
      EXPECT_EQ(c.rangeHigh, "120");
      EXPECT_EQ(c.color, "\"W+/B,N/W\"");
    } else {
      EXPECT_TRUE(c.empty()) << f.name;
    }
  }
}

TEST(FullImport, UseTakesTheTypesOfTheDbf) {
  ImportReport report;
  PanelImage image;
  READPROGRAM(bytesOf("USE people\r\n@ 2,2 GET NAME\r\n@ 3,2 GET AGE\r\n@ 4,2 GET BORN\r\nUSE other\r\n"), "",
              peopleLookup, image, report);
  ASSERT_EQ(image.fields.size(), 3u);
  const std::pair<char, int> want[] = {{'C', 20}, {'N', 3}, {'D', 8}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(image.fields[i].type, want[i].first);
    EXPECT_EQ(image.fields[i].length, want[i].second);
    EXPECT_EQ(image.fields[i].isField, 1);
  }
  ASSERT_EQ(report.skipped.size(), 1u);
  EXPECT_EQ(report.skipped[0].line, 5);
  EXPECT_EQ(report.skipped[0].reason, "USE: OTHER.DBF not found beside the program");
}

// Programs written by hand: what PANO makes of them generates code that
// imports back to the same design again.
TEST(FullImportRoundTrip, HandWrittenPrograms) {
  const struct {
    const char* name;
    const char* summary;
  } cases[] = {
      {"CUSTCARD.PRG", "7 SAYs, 5 GETs, 3 boxes placed; 1 line skipped: see line 35"},
      {"ORDERS.PRG", "8 SAYs, 4 GETs, 2 boxes placed; 1 line skipped: see line 22"},
  };
  for (const auto& c : cases) {
    freshEditor();
    ImportReport report;
    PanelImage image;
    READPROGRAM(readFile(std::string(PANO_SOURCE_DIR) + "/tests/fixtures/prg/" + c.name), "", peopleLookup,
                image, report);
    EXPECT_EQ(report.summary(), c.summary);
    ASSERT_GE(INSTALLPANEL(image, 1), 0);
    expectRoundTrip(c.name);
  }
  // The .DBF gave the types: NAME C 20, AGE N 3, BORN D 8 of CUSTCARD.
  freshEditor();
  ImportReport report;
  PanelImage image;
  READPROGRAM(readFile(std::string(PANO_SOURCE_DIR) + "/tests/fixtures/prg/CUSTCARD.PRG"), "", peopleLookup,
              image, report);
  ASSERT_EQ(image.fields.size(), 5u);
  // Memory variables first, in the order of their declarations, then the
  // database fields in the order of their GETs.
  const char* names[] = {"CNOTE", "LACTIVE", "NAME", "AGE", "BORN"};
  const std::pair<char, int> types[] = {{'C', 30}, {'L', 1}, {'C', 20}, {'N', 3}, {'D', 8}};
  for (int i = 0; i < 5; ++i) {
    std::string name(reinterpret_cast<const char*>(image.fields[i].name.data()));
    for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    EXPECT_EQ(name, names[i]);
    EXPECT_EQ(image.fields[i].type, types[i].first) << names[i];
    EXPECT_EQ(image.fields[i].length, types[i].second) << names[i];
    EXPECT_EQ(image.fields[i].isField, i >= 2 ? 1 : 0) << names[i];
  }
}

TEST(FullImport, RowZero) {
  ImportReport r = importText(
      "CLEAR\r\n@ 0,0 SAY \"Title\"\r\n@ 0,20 SAY \"Red\" COLOR \"W+/R\"\r\n@ 0,30 GET X\r\n");
  Screen s;
  EXPECT_EQ(s.text(0, 0, 5), "Title");  // the screen colour: the screen text's row 0
  EXPECT_EQ(s.ch(0, 20), ' ');
  EXPECT_EQ(r.row0Says, 1);
  EXPECT_EQ(r.row0Gets, 1);
  EXPECT_EQ(fieldCount, 0);
  EXPECT_EQ(r.row0Note(), "1 SAY and 1 field on row 0 are not placed");
  EXPECT_EQ(r.summary(), "1 SAY, 0 GETs, 0 boxes placed");
}

TEST(FullImport, SkippedLinesWithTheirNumbers) {
  ImportReport r = importText(
      "* a comment line\r\n"                        // 1
      "CLEAR\r\n"                                   // 2
      "@ nRow, 5 SAY \"x\"\r\n"                     // 3
      "FOR i := 1 TO 3\r\n"                         // 4
      "   @ i, 0 SAY \"y\"\r\n"                     // 5
      "NEXT\r\n"                                    // 6
      "@ 5,5 SAY Date()\r\n"                        // 7
      "@ 6,6 SAY &cText\r\n"                        // 8
      "? \"hello\"\r\n"                             // 9
      "/* a comment\r\n   @ 7,7 SAY \"no\" */\r\n"  // 10, 11
      "@ 12,0 SAY \"ok\" && a remark\r\n"           // 12
      "@ 30,0 SAY \"off\"\r\n"                      // 13
      "READ\r\n"                                    // 14
      "@ 14,0 SAY \"late\"\r\n");                   // 15
  const std::vector<std::pair<int, std::string>> want = {
      {3, "coordinates that are not constants"}, {5, "inside a loop or condition"},
      {7, "SAY of an expression not resolved"},  {8, "macro"},
      {9, "screen output not read"},             {13, "position off the screen"},
      {15, "after the first READ"},
  };
  ASSERT_EQ(r.skipped.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(r.skipped[i].line, want[i].first);
    EXPECT_EQ(r.skipped[i].reason, want[i].second);
  }
  EXPECT_EQ(Screen().text(12, 0, 3), "ok ");
  EXPECT_EQ(Screen().ch(7, 7), ' ');
  EXPECT_EQ(r.summary(), "1 SAY, 0 GETs, 0 boxes placed; 7 lines skipped: see line 3");
}

// Words after a GET's name that are no clause are no part of the name: the
// line is skipped, and no field holds a name a program cannot (a fuzz find:
// "GET NAME POK" made a field called "NAME POK").
TEST(FullImport, AGetOfSeveralWordsIsSkipped) {
  ImportReport r = importText(
      "@ 2,70 GET NAME POK\r\n"              // 1
      "@ 3,10 GET CUSTOMERNUMB\r\n"          // 2: eleven characters
      "@ 4,10 SAY cX NOPE\r\n"               // 3
      "@ 5,10 GET OK\r\n");                  // 4
  const std::vector<std::pair<int, std::string>> want = {
      {1, "GET of something that is not a name"}, {2, "name longer than 10 characters"},
      {3, "SAY of an expression not resolved"},
  };
  ASSERT_EQ(r.skipped.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(r.skipped[i].line, want[i].first);
    EXPECT_EQ(r.skipped[i].reason, want[i].second);
  }
  ASSERT_EQ(fieldCount, 1);
  EXPECT_STREQ(GETFIELDDEF(fields[0]).name, "OK");
}

TEST(FullImport, LinesOfAnyLengthAndBrokenInput) {
  // A very long line, an unclosed string, a deep expression, bytes of every
  // value: read to the end without a fault.
  std::string longLine = "@ 2,0 SAY \"" + std::string(200000, 'A') + "\"\r\n";
  ImportReport r = importText(longLine + "@ 3,0 SAY \"open\r\n@ 4,0 SAY " + std::string(5000, '(') + "\"x\"\r\n" +
                              "@ " + std::string(100000, '-') + "1,0 SAY \"x\"\r\n");
  EXPECT_EQ(Screen().text(2, 0, 3), "AAA");
  EXPECT_EQ(r.skipped.size(), 3u);
  std::string all;
  for (int i = 0; i < 256; ++i) all.push_back(static_cast<char>(i));
  importText("@ 1,0 SAY \"" + all + "\"\r\n" + all);
  SUCCEED();
}

// F2 G in the editing loop: the program's design replaces the current one,
// and one undo brings the old one back.
TEST(FullImportCommand, ReplacesTheDesignAndUndoes) {
  freshEditor();
  ScratchDir scratch{"panofull."};
  writeBytes("CARD.PRG", "SET COLOR TO W+/B\r\nCLEAR\r\n@ 3,4 SAY \"Card\"\r\n@ 5,4 GET X\r\n");
  SETPOS(10, 10);
  headless().type("HELLO");
  headless().push({KEY_F2, 'G'});
  headless().type("CARD.PRG");
  headless().push(KEY_ENTER);
  runKeys();
  Screen imported;
  EXPECT_EQ(imported.text(3, 4, 4), "Card");
  EXPECT_EQ(imported.attr(3, 4), 0x1F00);
  EXPECT_EQ(imported.ch(9, 9), ' ');
  EXPECT_EQ(fieldCount, 1);
  headless().push(KEY_ALT_U);
  runKeys();
  Screen back;
  EXPECT_EQ(back.text(9, 9, 5), "HELLO");
  EXPECT_EQ(fieldCount, 0);
  EXPECT_EQ(screenPlane.attr, 0x0700);
}

// A UTF-8 program: → and ◙ are the glyphs of Ctrl-Z and LF, characters of
// the text like any other; a character with no glyph becomes "?", counted.
TEST(FullImport, Utf8ProgramsTakeEveryGlyphAsACharacter) {
  ImportReport r = importText("@ 2,0 SAY \"a\u2192b\u25D9c\u2554\u20AC\"\n@ 3,0 SAY \"next\"\n");
  Screen s;
  EXPECT_EQ(s.text(2, 0, 6), "a\x1A" "b\x0A" "c\xC9");
  EXPECT_EQ(s.text(2, 6, 1), "?");
  EXPECT_EQ(s.text(3, 0, 4), "next");
  EXPECT_EQ(r.foreign, 1);
}

// USE finds its .DBF beside the program in the letter cases it is usually
// written in, under host names too (where the file layer matches no other
// case), and in the directory the program was named in.
TEST(FullImport, UseFindsTheDbfInItsUsualLetterCases) {
  const std::string people = readBytes(std::string(PANO_SOURCE_DIR) + "/tests/fixtures/dbf/PEOPLE.DBF");
  ASSERT_FALSE(people.empty());
  for (bool host : {false, true})
    for (const char* name : {"PEOPLE.DBF", "people.dbf", "PEOPLE.dbf", "people.DBF"})
      for (const char* dir : {"", "forms/"}) {
        ScratchDir scratch{"panouse."};
        if (*dir) fs::create_directory(scratch.at("forms"));
        writeBytes(scratch.at(std::string(dir) + name), people);
        freshEditor();
        HOSTNAMES(host);
        ImportReport r;
        IMPORTPROGRAM(bytesOf("USE People\r\n@ 2,2 GET NAME\r\n"), dir, r);
        HOSTNAMES(false);
        const std::string what = std::string(dir) + name + (host ? " (host names)" : "");
        EXPECT_TRUE(r.skipped.empty()) << what << ": " << (r.skipped.empty() ? "" : r.skipped[0].reason);
        ASSERT_EQ(fieldCount, 1) << what;
        FieldDef f = GETFIELDDEF(fields[0]);
        EXPECT_EQ(f.type, 'C') << what;
        EXPECT_EQ(f.length, 20) << what;
        EXPECT_EQ(f.isField, 1) << what;
      }
}

TEST(FullImport, DirectoryPartOfAProgramName) {
  const std::pair<const char*, const char*> cases[] = {
      {"CARD.PRG", ""},         {"forms/CARD.PRG", "forms/"}, {"\\PRG\\CARD.PRG", "\\PRG\\"},
      {"B:CARD.PRG", "B:"},     {"B:\\CARD.PRG", "B:\\"},     {"a/b/", "a/b/"},
      {"", ""},
  };
  for (const auto& [name, dir] : cases) EXPECT_EQ(DIRECTORYPART(name), dir) << name;
}

TEST(XbaseStatements, ContinuationsCommentsAndStrings) {
  auto st = XBASESTATEMENTS(bytesOf(
      "@ 1, 2 SAY ;\r\n  \"a;b\" // note\n* whole\rNOTE also\r\n"
      "x := [y] + a[1]\r\n/* one\r\ntwo */ STORE 1 TO n\r\n"));
  ASSERT_EQ(st.size(), 5u);
  EXPECT_EQ(st[0].line, 1);
  ASSERT_EQ(st[0].tokens.size(), 6u);
  EXPECT_EQ(st[0].tokens[5].text, "a;b");
  EXPECT_TRUE(st[1].comment);
  EXPECT_TRUE(st[2].comment);
  EXPECT_EQ(st[3].tokens[2].kind, TokenKind::String);
  EXPECT_EQ(st[3].tokens[5].kind, TokenKind::Operator);  // a[1] indexes
  EXPECT_EQ(st[4].line, 7);
  EXPECT_EQ(st[4].tokens[0].text, "STORE");
}

// Keywords are taken in full or cut to four letters at least; a name
// longer than the keyword, or a cut shorter than four letters, is another
// name.
TEST(XbaseStatements, KeywordsCutToFourLetters) {
  const std::pair<const char*, bool> cases[] = {
      {"PICTURE", true}, {"pict", true},  {"PICTU", true}, {"PIC", false},
      {"PICTURES", false}, {"PICK", false}, {"\"PICT\"", false},
  };
  for (const auto& [word, want] : cases) {
    auto st = XBASESTATEMENTS(bytesOf(std::string("x ") + word));
    ASSERT_EQ(st.size(), 1u) << word;
    ASSERT_EQ(st[0].tokens.size(), 2u) << word;
    EXPECT_EQ(ISKEYWORD(st[0].tokens[1], "PICTURE"), want) << word;
  }
  auto to = XBASESTATEMENTS(bytesOf("x TO"));
  EXPECT_TRUE(ISKEYWORD(to[0].tokens[1], "TO"));  // a keyword of fewer than four letters, in full
}

// Lines end at CR LF, a lone CR or a lone LF, and Ctrl-Z ends the text;
// the source of a run of tokens is the text as written.
TEST(XbaseStatements, LineEndsTheEndOfTheTextAndTokenSource) {
  auto st = XBASESTATEMENTS(bytesOf("a := 1\rb := 2\nc := 3\r\n@ 1,  2 SAY x\x1A" "d := 4\r\n"));
  ASSERT_EQ(st.size(), 4u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(st[static_cast<size_t>(i)].line, i + 1);
  EXPECT_EQ(TOKENSOURCE(st[3], 1, 3), "1,  2");
  EXPECT_EQ(TOKENSOURCE(st[3], 3, 1), "");
  EXPECT_EQ(TOKENSOURCE(st[3], 0, 99), "");
}

}  // namespace
}  // namespace pano::test
