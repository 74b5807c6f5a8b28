// The Harbour/Clipper 5 form of the program: its text for small designs,
// the clauses of its GET lines, the box strings it picks, and the clauses
// in the dBASE III program.
#include <gtest/gtest.h>

#include <cerrno>

#include "core/keys.h"
#include "core/session.h"
#include "design/dbf.h"
#include "design/getclauses.h"
#include "files/codegen.h"
#include "files/atomicwrite.h"
#include "files/hbcodegen.h"
#include "screenfile_design.h"
#include "support/faultsession.h"
#include "support/scratchdir.h"
#include "ui/settings.h"

namespace pano::test {
namespace {

void setClauses(int index, const GetClauses& c) {
  FieldDef f = GETFIELDDEF(fields[index]);
  WRITECLAUSES(f, c);
  PUTFIELDDEF(fields[index], f);
}

GetClauses rest(const std::string& text) {
  GetClauses c;
  DECODECLAUSEREST(text, c);
  return c;
}

// The lines of a program text without its CR LF ends and the Ctrl-Z.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  EXPECT_EQ(text.substr(start), "\x1A");
  return lines;
}

bool hasLine(const std::string& text, const std::string& line) {
  for (const std::string& l : linesOf(text))
    if (l == line) return true;
  return false;
}

TEST(HarbourProgram, SampleDesign) {
  freshEditor();
  buildSample();
  const std::vector<std::string> want = {
      "",
      "// Display code for full screen, Harbour/Clipper 5",
      "",
      "#include \"box.ch\"",
      "",
      "PROCEDURE Main()",
      "",
      "   LOCAL GetList := {}",
      "   LOCAL cScreen",
      "   LOCAL cColor",
      "   MEMVAR NAME",
      "",
      "   PRIVATE NAME := Space( 5 )",
      "",
      "   SAVE SCREEN TO cScreen",
      "   cColor := SetColor( \"W/ , /W\" )",
      "   CLS",
      "   @ 8, 10, 11, 29 BOX B_DOUBLE COLOR \"+GR/ \"",
      "   @ 9, 11, 10, 28 BOX \"         \" COLOR \"+W/B\"",
      "   @ 2, 4 SAY \"HELLO\" COLOR \"W/ \"",
      "   @ 9, 11 SAY \"HI\" COLOR \"+W/B\"",
      "   @ 5, 30 GET NAME PICTURE \"@!\" COLOR \" /W, /W\"",
      "   READ",
      "   SetColor( cColor )",
      "   RESTORE SCREEN FROM cScreen",
      "",
      "   RETURN",
  };
  EXPECT_EQ(linesOf(GENHARBOUR()), want);
}

TEST(HarbourProgram, EveryNameIsDeclaredAndEveryVariableInitialised) {
  freshEditor();
  addField("CUSTNO", 'N', 6, 1, 2, 10);
  addField("TITLE", 'C', 7, 0, 3, 10);
  addField("AGE", 'N', 3, 0, 4, 10);
  addField("BORN", 'D', 8, 0, 5, 10);
  addField("OK", 'L', 1, 0, 6, 10);
  addField("TITLE", 'C', 7, 0, 7, 10);  // a second GET of one variable
  addField("CITY", 'C', 9, 1, 8, 10, nullptr, 0);
  std::strcpy(dbfName, "C:\\DATA\\CUST.DBF");
  const std::string text = GENHARBOUR();
  EXPECT_TRUE(hasLine(text, "   MEMVAR TITLE, AGE, BORN, OK"));
  EXPECT_TRUE(hasLine(text, "   FIELD CUSTNO, CITY IN CUST"));
  for (const char* line : {"   PRIVATE TITLE := Space( 7 )", "   PRIVATE AGE := 0",
                           "   PRIVATE BORN := CToD( \"\" )", "   PRIVATE OK := .F."})
    EXPECT_TRUE(hasLine(text, line)) << line;
  // A number without a template GETs as wide as it was painted.
  EXPECT_TRUE(hasLine(text, "   @ 4, 10 GET AGE PICTURE \"999\" COLOR \" /W, /W\""));
  EXPECT_TRUE(hasLine(text, "   @ 2, 10 GET CUSTNO COLOR \" /W, /W\""));
  EXPECT_TRUE(hasLine(text, "   @ 8, 10 SAY CITY COLOR \"W/ \""));
  dbfName[0] = 0;
  EXPECT_TRUE(hasLine(GENHARBOUR(), "   FIELD CUSTNO, CITY"));
}

TEST(HarbourProgram, ClausesOfTheGetLine) {
  struct Case {
    const char* valid;
    const char* when;
    const char* rest;
    const char* line;
  };
  const Case cases[] = {
      {"", "", "", "@ 3, 4 GET QTY PICTURE \"999\" COLOR \" /W, /W\""},
      {"QTY > 0", ".F.", "", "@ 3, 4 GET QTY PICTURE \"999\" COLOR \" /W, /W\" VALID QTY > 0 WHEN .F."},
      {"", "", "RANGE 1,100\nMESSAGE \"How many\"",
       "@ 3, 4 GET QTY PICTURE \"999\" COLOR \" /W, /W\" MESSAGE \"How many\" RANGE 1, 100"},
      {"", "", "COLOR \"W+/R,GR+/R\"", "@ 3, 4 GET QTY PICTURE \"999\" COLOR \"W+/R,GR+/R\""},
      // RANGE is a VALID of its own: beside a VALID both are checked.
      {"QTY % 2 == 0", "", "RANGE 1,100",
       "@ 3, 4 GET QTY PICTURE \"999\" COLOR \" /W, /W\" VALID RangeCheck( GetActive(),, 1, 100 ) "
       ".AND. ( QTY % 2 == 0 )"},
  };
  for (const Case& c : cases) {
    freshEditor();
    addField("QTY", 'N', 3, 0, 3, 4);
    GetClauses g = rest(c.rest);
    g.valid = c.valid;
    g.when = c.when;
    setClauses(0, g);
    const std::string text = GENHARBOUR();
    EXPECT_TRUE(hasLine(text, std::string("   ") + c.line)) << c.line << "\n" << text;
    // A message needs the READ to name its row.
    EXPECT_EQ(hasLine(text, "   READ MSG AT 24, 0, 79"), std::string(c.rest).find("MESSAGE") != std::string::npos);
  }
}

TEST(HarbourProgram, ABoxTakesTheBorderStringItsOutlineShowsAndSaysMendTheRest) {
  freshEditor();
  addBox(3, 5, 4, 10, 2, 0x1F00, 0x1E00);
  std::string text = GENHARBOUR();
  EXPECT_TRUE(hasLine(text, "   @ 3, 5, 6, 14 BOX B_SINGLE COLOR \"+GR/B\"")) << text;
  EXPECT_TRUE(hasLine(text, "   @ 4, 6, 5, 13 BOX \"         \" COLOR \"+W/B\"")) << text;
  // Double lines over both sides: the mixed string of box.ch, and the
  // junction drawn into the top border is a SAY of that one cell.
  for (int r = 4; r <= 5; ++r) {
    typeAt(r, 5, "\xBA");
    typeAt(r, 14, "\xBA");
  }
  typeAt(3, 5, "\xD6");
  typeAt(3, 14, "\xB7");
  typeAt(6, 5, "\xD3");
  typeAt(6, 14, "\xBD");
  typeAt(3, 8, "\xD2");
  text = GENHARBOUR();
  EXPECT_TRUE(hasLine(text, "   @ 3, 5, 6, 14 BOX B_SINGLE_DOUBLE COLOR \"+GR/B\"")) << text;
  EXPECT_TRUE(hasLine(text, "   @ 3, 8 SAY \"\xD2\" COLOR \"+GR/B\"")) << text;
  // One colour inside and out: the fill is the ninth character.
  freshEditor();
  addBox(10, 20, 3, 6, 3, 0x4F00, 0x4F00);
  EXPECT_TRUE(hasLine(GENHARBOUR(), "   @ 10, 20, 12, 25 BOX B_DOUBLE + \" \" COLOR \"+W/R\""));
  // A colour box on the screen's own background is drawn all the same: its
  // blanks look as the screen's do, so no SAY mends them.
  freshEditor();
  addBox(10, 20, 3, 6, 0, 0x0E00);
  typeAt(11, 21, "in");
  text = GENHARBOUR();
  EXPECT_TRUE(hasLine(text, "   @ 10, 20, 12, 25 BOX \"         \" COLOR \"+GR/ \"")) << text;
  EXPECT_TRUE(hasLine(text, "   @ 11, 21 SAY \"in\" COLOR \"+GR/ \"")) << text;
  EXPECT_EQ(text.find(" SAY \" "), std::string::npos) << text;
}

TEST(HarbourProgram, AFormWithoutGetsStaysOnTheScreen) {
  freshEditor();
  typeAt(2, 2, "Display only");
  addField("TOTAL", 'N', 5, 0, 3, 2, "99999", 0);
  const std::string text = GENHARBOUR();
  EXPECT_EQ(text.find("SAVE SCREEN"), std::string::npos);
  EXPECT_EQ(text.find("RESTORE SCREEN"), std::string::npos);
  EXPECT_TRUE(hasLine(text, "   @ 3, 2 SAY TOTAL PICTURE \"99999\" COLOR \"W/ \""));
}

TEST(DbaseProgramClauses, RangeOnTheGetLineAndOneLineNamingWhatIsLeftOut) {
  freshEditor();
  addField("QTY", 'N', 3, 0, 3, 4, "999");
  addField("NAME", 'C', 5, 0, 4, 4);
  addField("SHOWN", 'N', 3, 0, 5, 4, nullptr, 0);
  GetClauses q = rest("RANGE 1,100\nCOLOR \"W+/R\"");
  setClauses(0, q);
  GetClauses n;
  n.valid = "!Empty(NAME)";
  setClauses(1, n);
  setClauses(2, rest("RANGE 1,2\nMESSAGE \"never\""));  // a SAY has no clauses
  for (int kind : {KIND_PRG, KIND_FMT}) {
    const std::string text = GENTEXT(kind);
    const std::string note = "\r\n* Clauses left out, as dBASE III has none of them: VALID, COLOR";
    EXPECT_NE(text.find(note + "\r\n@ 3,4 GET QTY PICTURE \"999\"  RANGE 1,100\r\n@ 4,4 GET NAME\r\n@ 5,4 SAY SHOWN"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find(note), text.rfind(note));
  }
}

// F2 P X in the editor: the program goes to the offered .PRG through the
// atomic writer, so a failure at any of its calls leaves the old program
// (and its backup) as they were, never a part of the new one.
class HarbourFile : public FaultSession {
 protected:
  // F2 P X, the offered name, the overwrite question when the file exists,
  // then keys enough for any message's wait.
  static void generate() { generateBy({'P', 'X'}, "FORM.PRG"); }
  ScratchDir scratch{"panohbf."};
};

TEST_F(HarbourFile, TheProgramIsWrittenWholeOrTheOldOneStays) {
  saveSample("FORM");
  generate();
  const std::string program = GENHARBOUR();
  ASSERT_EQ(readBytes("FORM.PRG"), program);
  writeBytes("FORM.PRG", "old program");
  writeBytes("FORM.BAK", "older");
  ATOMICFAILCALL(0, 0);
  generate();
  const int calls = ATOMICCALLS();
  ASSERT_GT(calls, 0);
  int kept = 0;
  for (int n = 1; n <= calls; ++n)
    for (int err : {ENOSPC, EFBIG, EIO, ATOMIC_SHORT}) {
      writeBytes("FORM.PRG", "old program");
      writeBytes("FORM.BAK", "older");
      ATOMICFAILCALL(n, err);
      generate();
      ATOMICFAILCALL(0, 0);
      const std::string now = readBytes("FORM.PRG"), backup = readBytes("FORM.BAK");
      const bool isOld = now == "old program" && backup == "older";
      const bool isNew = now == program && backup == "old program";
      EXPECT_TRUE(isOld || isNew) << "call " << n << " of " << calls << ", error " << err << ": "
                                  << now.substr(0, 12) << " / " << backup.substr(0, 12);
      kept += isOld;
    }
  EXPECT_GT(kept, 0) << "no injected failure kept the old program";
}

}  // namespace
}  // namespace pano::test
