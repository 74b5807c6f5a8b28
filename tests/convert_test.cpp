// The converter against the interactive commands: the same design written
// by the main menu's keys and by pano-convert gives the same bytes for every
// format, imports included; the backups, the names beside the inputs, the
// checks and the exit statuses.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/keys.h"
#include "core/session.h"
#include "files/convert.h"
#include "files/screenexport.h"
#include "screenfile_design.h"
#include "support/testscreen.h"
#include "ui/settings.h"

namespace pano::test {
namespace {

// What the last convert() call printed.
std::string stdoutText, stderrText;
// Both texts are replaced by each convert() call, so a test must look at them before it converts
// again.
std::string& lastStdout() { return stdoutText; }
std::string& lastStderr() { return stderrText; }

// Runs CONVERTMAIN in this process as if from a shell. The arguments are copied into strings
// because argv needs writable characters, and the strings stay alive until the call is over. The
// return value is the exit status.
int convert(std::initializer_list<const char*> args) {
  std::vector<std::string> words{"pano-convert"};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  int status = CONVERTMAIN(static_cast<int>(argv.size()), argv.data());
  lastStdout() = testing::internal::GetCapturedStdout();
  lastStderr() = testing::internal::GetCapturedStderr();
  return status;
}

// Each test starts from a fresh editor, makes its reference files through the menu, and compares
// them with what convert() writes. The session is reset afterwards so that no design or setting
// reaches the next test.
class Convert : public ::testing::Test {
 protected:
  void SetUp() override {
    freshEditor();
    TRIMSETTINGS();
  }
  void TearDown() override { RESETSESSION(); }
  // Plays one main menu command: F2, the command letter, the typed text, then the closing keys.
  // The whole script is queued before runKeys starts, so every prompt finds its answer waiting.
  void menu(int letter, const std::string& typed = "", std::initializer_list<int> after = {}) {
    headless().push({KEY_F2, letter});
    headless().type(typed);
    headless().push(after);
    runKeys();
  }
  // The sample with a second, blinking box, a memory variable and a
  // coloured screen: every generator section has something to write.
  static void buildDesign() {
    buildSample();
    // Both attribute words have the top bit set, which is the blink bit: 0xCE00 is blinking yellow
    // on red.
    addBox(14, 40, 5, 30, 2, 0xCE00, 0x8B00);
    typeAt(15, 42, "Total:");
    addField("TOTAL", 'N', 8, 0, 16, 42, "99999.99");
    addField("MEMO", 'L', 1, 2, 20, 5, nullptr, 0);
    screenPlane.attr = 0x1700;
    REPAINT(1, 0, 24, 80, COUNTPL());
  }
  ScratchDir scratch{"panocv."};
};

TEST_F(Convert, EveryFormatGivesTheBytesOfTheInteractiveCommand) {
  buildDesign();
  // The save comes first because it gives the design its name; the commands after it accept the
  // proposed file name with Enter alone or after one choice key.
  menu('S', "FORM", {KEY_ENTER});
  menu('F', "", {KEY_ENTER});
  menu('P', "S", {KEY_ENTER});
  menu('M', "S", {KEY_ENTER});
  menu('X', "FORM.TXT", {KEY_ENTER});
  struct Output {
    // The order matters at the end of the test, where outputs[3], FORM.TXT, is expected to be the
    // last file backed up.
    const char* name;
    std::string bytes;
  } outputs[] = {{"FORM.PRG", ""}, {"FORM.FMT", ""}, {"FORM.MRD", ""}, {"FORM.TXT", ""}};
  for (Output& o : outputs) {
    o.bytes = readBytes(o.name);
    // An empty reference would let a comparison of two missing files succeed.
    ASSERT_FALSE(o.bytes.empty()) << o.name;
  }
  // The image is read now because converting to FORM.MRD writes FORM.SIF again, and the two must
  // be compared.
  std::string image = readBytes("FORM.SIF");
  ASSERT_EQ(image.size(), 4096u);
  for (const Output& o : outputs) {
    // Each output already exists from the menu command, so every round replaces a file by its
    // equal. All four share the backup name FORM.BAK, so it has to be checked within the round,
    // before the next one overwrites it.
    ASSERT_EQ(convert({"FORM.PN", o.name}), 0) << o.name << lastStderr();
    EXPECT_EQ(readBytes(o.name), o.bytes) << o.name;
    // The file replaced is kept as the interactive commands keep it.
    EXPECT_EQ(readBytes("FORM.BAK"), o.bytes) << o.name;
  }
  EXPECT_EQ(readBytes("FORM.SIF"), image);
  std::string design = readBytes("FORM.PN");
  // AGAIN.PN is a new file, so this conversion has nothing to back up and leaves FORM.BAK alone.
  ASSERT_EQ(convert({"FORM.TXT", "AGAIN.PN"}), 0) << lastStderr();
  // A screen file may be written over itself: it must be read completely before the output
  // replaces it. The bytes have to survive the round trip unchanged.
  ASSERT_EQ(convert({"--no-backup", "FORM.PN", "FORM.PN"}), 0) << lastStderr();
  EXPECT_EQ(readBytes("FORM.PN"), design);
  EXPECT_EQ(readBytes("FORM.BAK"), outputs[3].bytes) << "--no-backup keeps no copy";
}

TEST_F(Convert, TheHarbourFormIsTheBytesOfF2PXByTypeOrByDialect) {
  buildDesign();
  menu('S', "FORM", {KEY_ENTER});
  menu('P', "X", {KEY_ENTER});
  const std::string program = readBytes("FORM.PRG");
  // Makes sure that the reference really is the Harbour form; the dBASE form further down is
  // recognised by having no PROCEDURE.
  ASSERT_NE(program.find("PROCEDURE Main()"), std::string::npos) << program;
  ASSERT_EQ(convert({"--no-backup", "-t", "hbprg", "FORM.PN", "HB.PRG"}), 0) << lastStderr();
  EXPECT_EQ(readBytes("HB.PRG"), program);
  ASSERT_EQ(convert({"--no-backup", "--dialect=harbour", "FORM.PN", "HB2.prg"}), 0) << lastStderr();
  EXPECT_EQ(readBytes("HB2.prg"), program);
  ASSERT_EQ(convert({"-t", "hbprg", "FORM.PN", "-"}), 0) << lastStderr();
  EXPECT_EQ(lastStdout(), program);
  // Without an output name the result goes beside the input, here over the very file the menu
  // wrote. The reference was read into memory beforehand, so the comparison still holds.
  ASSERT_EQ(convert({"--no-backup", "--dialect=harbour", "-t", "hbprg", "FORM.PN"}), 0) << lastStderr();
  EXPECT_EQ(readBytes("FORM.PRG"), program);  // beside its input
  ASSERT_EQ(convert({"--no-backup", "--dialect=dbase", "FORM.PN", "DB.PRG"}), 0) << lastStderr();
  EXPECT_EQ(readBytes("DB.PRG").find("PROCEDURE"), std::string::npos);
  // An unknown dialect is a usage error, status 2, like an unknown format word.
  EXPECT_EQ(convert({"--dialect=cobol", "FORM.PN", "X.PRG"}), 2);
  EXPECT_NE(lastStderr().find("unknown dialect 'cobol'"), std::string::npos) << lastStderr();
}

// The inputs hold box characters and accented letters, and one a tab, so the host text has to be
// translated the same way on both paths before the screen files can agree.
TEST_F(Convert, ImportsGiveTheScreenFileOfImportThenSave) {
  const std::string text = "\u2554\u2550\u2550\u2557 Caf\u00e9\n\u255a\u2550\u2550\u255d\n\tend\n";
  const std::string program = "* Linux\n@ 3,4 SAY \"\u2502 left\"\n@ 10,0 SAY 'pr\u00eas'\n";
  std::ofstream("in.txt", std::ios::binary) << text;
  std::ofstream("in.prg", std::ios::binary) << program;
  menu('A', "in.txt", {KEY_ENTER});
  menu('S', "A1", {KEY_ENTER});
  menu('D', "in.prg", {KEY_ENTER});
  menu('S', "D1", {KEY_ENTER, 'Y'});
  // Guards the comparisons below, which would say nothing if the reference were empty.
  ASSERT_FALSE(readBytes("A1.PN").empty());
  // The output names differ in case from the references on purpose: the extension selects the
  // format in any case, and the name must not influence the bytes.
  ASSERT_EQ(convert({"in.txt", "a2.pn"}), 0) << lastStderr();
  ASSERT_EQ(convert({"in.prg", "d2.PN"}), 0) << lastStderr();
  EXPECT_EQ(readBytes("a2.pn"), readBytes("A1.PN"));
  EXPECT_EQ(readBytes("d2.PN"), readBytes("D1.PN"));
}

TEST_F(Convert, TypedFormatsGoBesideEachInputInTheCaseOfItsExtension) {
  buildDesign();
  menu('S', "ONE", {KEY_ENTER});
  menu('S', "two", {KEY_ENTER});  // the prompt upper-cases: TWO.PN
  // Renamed on the host because the menu cannot produce a lower-case name.
  ASSERT_EQ(std::rename("TWO.PN", "two.pn"), 0);
  ASSERT_EQ(convert({"-t", "html", "ONE.PN", "two.pn"}), 0) << lastStderr();
  EXPECT_TRUE(fileExists("ONE.HTML"));
  EXPECT_TRUE(fileExists("two.html"));
  // The second name is an output here, while two.pn above was a second input. A change to how
  // names are sorted into inputs and outputs has to keep both readings.
  ASSERT_EQ(convert({"-t", "utf8", "ONE.PN", "plain.txt"}), 0) << lastStderr();
  std::string text = readBytes("plain.txt");
  // Line n is row n: the blank top line, the blank row 2, HELLO on row 3.
  EXPECT_EQ(text.substr(0, 12), "\n\n    HELLO\n");
  // Every one of the 25 rows ends with a line feed, the last included, unlike the terminal text,
  // which has 24.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 25);
  EXPECT_NE(text.find("\u2554\u2550"), std::string::npos) << "the double box as Unicode";
}

TEST_F(Convert, HostNamesKeepTheirLengthCaseAndPeriods) {
  buildDesign();
  menu('S', "GOOD", {KEY_ENTER});
  const std::string in = scratch.at("Customer.Order.Entry.design.pn");
  const std::string out = scratch.at("Customer.Order.Entry.code.prg");
  const std::string mrd = scratch.at("a directory/Order Entry.mrd");
  ASSERT_EQ(std::rename("GOOD.PN", in.c_str()), 0);
  ASSERT_EQ(convert({in.c_str(), out.c_str()}), 0) << lastStderr();
  // The second run finds the output of the first and backs it up. Both runs write the same bytes,
  // so the backup can be compared with the current output.
  ASSERT_EQ(convert({in.c_str(), out.c_str()}), 0) << lastStderr();
  // Only the last extension is replaced, and by upper-case .BAK even beside a lower-case name; the
  // earlier periods belong to the name.
  EXPECT_EQ(readBytes(scratch.at("Customer.Order.Entry.code.BAK")), readBytes(out));
  ASSERT_EQ(mkdir(scratch.at("a directory").c_str(), 0755), 0);
  ASSERT_EQ(convert({in.c_str(), mrd.c_str()}), 0) << lastStderr();
  EXPECT_NE(readBytes(mrd).find("MRD Order Entry\r\n"), std::string::npos)
      << "a path too long for the header gives its file part";
  // The image goes beside the .mrd file, not beside the input, and takes its base name, space
  // included.
  EXPECT_EQ(readBytes(scratch.at("a directory/Order Entry.SIF")).size(), 4096u);
}

// Status 2 stands for a command line that cannot be carried out as written, status 1 for a file
// that failed, and 0 for success. With several inputs, one failure is enough for status 1.
TEST_F(Convert, ExitStatusesAndMessages) {
  buildDesign();
  menu('S', "GOOD", {KEY_ENTER});
  std::ofstream("BAD.PN", std::ios::binary) << "not a screen file";
  const char* const code = "@ 1,1 SAY \"KEEP\"\r\n";
  std::ofstream("CODE.PRG", std::ios::binary) << code;
  struct Case {
    const char* what;
    std::vector<const char*> args;
    int status;
    const char* message;  // the start of standard error
  };
  const Case cases[] = {
      {"no arguments", {}, 2, "pano-convert: no input file"},
      {"an unknown option", {"-x", "GOOD.PN", "A.PRG"}, 2, "pano-convert: unknown option '-x'"},
      {"an unknown format word", {"-t", "doc", "GOOD.PN"}, 2, "pano-convert: unknown format 'doc'"},
      {"an output without a format", {"GOOD.PN", "GOOD.DOC"}, 2, "pano-convert: GOOD.DOC: unknown output format"},
      {"code and image to standard output", {"-t", "mrd", "GOOD.PN", "-"}, 2, "pano-convert: mrd cannot go"},
      {"a missing input", {"NONE.PN", "A.PRG"}, 1, "pano-convert: NONE.PN: cannot open"},
      {"a refused screen file", {"BAD.PN", "A.PRG"}, 1, "pano-convert: BAD.PN: bad .PN file ("},
      {"an unwritable output", {"GOOD.PN", "/nonexistent/dir/A.PRG"}, 1,
       "pano-convert: /nonexistent/dir/A.PRG: cannot create"},
      {"the output is the input", {"-t", "prg", "CODE.PRG"}, 1, "pano-convert: CODE.PRG: is the input file"},
      {"one of several inputs refused", {"-t", "prg", "GOOD.PN", "BAD.PN"}, 1, "pano-convert: BAD.PN:"},
      {"all well", {"GOOD.PN", "GOOD.PRG"}, 0, ""},
  };
  // The cases run in order in one directory, so files written by one are there for the next.
  for (const Case& c : cases) {
    std::vector<std::string> words{"pano-convert"};
    words.insert(words.end(), c.args.begin(), c.args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    testing::internal::CaptureStderr();
    int status = CONVERTMAIN(static_cast<int>(argv.size()), argv.data());
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, c.status) << c.what;
    // Only the start of the message is compared, which leaves out system-dependent endings. An
    // empty expected message matches whatever was printed.
    EXPECT_EQ(err.substr(0, std::strlen(c.message)), c.message) << c.what;
  }
  EXPECT_TRUE(fileExists("GOOD.PRG"));
  // Refused and missing inputs must not leave an output behind, not even an empty one.
  EXPECT_FALSE(fileExists("A.PRG"));
  // CODE.PRG was named as its own output. It has to be refused before the file is opened for
  // writing or moved to a backup, so its content is intact and no .BAK exists.
  EXPECT_EQ(readBytes("CODE.PRG"), code);
  EXPECT_FALSE(fileExists("CODE.BAK"));
}

// A page needs a title even without a file name of its own: on standard output it takes the
// input's name, otherwise that of the output file.
TEST_F(Convert, PageOnStandardOutputIsTitledWithItsInput) {
  buildSample();
  menu('S', "CARD", {KEY_ENTER});
  ASSERT_EQ(convert({"-t", "html", "CARD.PN", "-"}), 0) << lastStderr();
  EXPECT_NE(lastStdout().find("<title>CARD.PN</title>"), std::string::npos);
  ASSERT_EQ(convert({"CARD.PN", "card.html"}), 0) << lastStderr();
  EXPECT_NE(readBytes("card.html").find("<title>card.html</title>"), std::string::npos);
}

TEST_F(Convert, CheckReadsEachFileAsLoadDoes) {
  buildDesign();
  menu('S', "GOOD", {KEY_ENTER});
  std::string good = readBytes("GOOD.PN");
  // Half of a good file starts correctly and then breaks off, so the check has to read beyond the
  // start to refuse it.
  writeBytes("CUT.PN", good.substr(0, good.size() / 2));
  EXPECT_EQ(convert({"--check", "GOOD.PN"}), 0);
  EXPECT_EQ(lastStdout(), "GOOD.PN: ok\n");
  EXPECT_EQ(convert({"--check", "GOOD.PN", "CUT.PN", "NONE.PN"}), 1);
  // The 33 characters are the 12 of "GOOD.PN: ok" with its line feed and the 21 of the second line
  // up to the varying reason. The verdicts go to standard output, and a bad file does not stop the
  // check of those after it.
  EXPECT_EQ(lastStdout().substr(0, 33), "GOOD.PN: ok\nCUT.PN: bad .PN file ");
  EXPECT_NE(lastStdout().find("\nNONE.PN: cannot open: No such file or directory\n"), std::string::npos);
}

TEST(ConvertNames, FormatsFollowTheExtensionInAnyCase) {
  EXPECT_EQ(FORMATOFNAME("a.pn"), Format::Pn);
  EXPECT_EQ(FORMATOFNAME("dir.x/A.Prg"), Format::Prg);
  EXPECT_EQ(FORMATOFNAME("a.HTM"), Format::Html);
  EXPECT_EQ(FORMATOFNAME("a.html"), Format::Html);
  // A period in a directory name is no extension: only the part after the last slash counts.
  EXPECT_EQ(FORMATOFNAME("dir.pn/noext"), Format::None);
  EXPECT_EQ(FORMATOFWORD("UTF8"), Format::Utf8);
  EXPECT_EQ(FORMATOFWORD("hbprg"), Format::HbPrg);
  // The new extension follows the case of the old one, and a name without an extension gets an
  // upper-case one.
  EXPECT_EQ(BESIDENAME("form.pn", Format::HbPrg), "form.prg");
  EXPECT_EQ(BESIDENAME("dir.x/form.pn", Format::Prg), "dir.x/form.prg");
  EXPECT_EQ(BESIDENAME("FORM.PN", Format::Html), "FORM.HTML");
  EXPECT_EQ(BESIDENAME("form", Format::Ans), "form.ANS");
}

TEST(ScreenExport, TerminalTextColoursEveryCellAsTheTerminalDoes) {
  uint16_t cells[SCREEN_CELLS] = {};
  // Index SCREEN_COLS is the first cell of row 2. The high byte of a cell is the attribute,
  // background in its upper half, and the low byte is the character code.
  cells[SCREEN_COLS] = 0x1E00 | 0xC9;  // bright yellow on blue, a double corner
  cells[SCREEN_COLS + 1] = 0x0600 | 'b';  // brown
  cells[SCREEN_COLS + 2] = 0xF000 | 'k';  // blinking black on white
  cells[SCREEN_CELLS - 1] = 0x0700 | 'z';
  std::string ans = ANSTEXT(cells);
  std::string second = ans.substr(ans.find('\n') + 1);
  second = second.substr(0, second.find('\n'));
  // The first sequence begins with a 0 to clear what the row before left set. Brown needs the
  // 256-colour form 38;5;130, as the eight basic colours have only a yellow. For 0xF0 the top bit
  // becomes blink (5), leaving background 7 (47).
  const std::string want = "\x1b[0;93;44m\u2554\x1b[38;5;130;40mb\x1b[5;30;47mk";
  EXPECT_EQ(second.substr(0, want.size()), want);
  // 25 rows; the last one ends without a line end.
  EXPECT_EQ(std::count(ans.begin(), ans.end(), '\n'), 24);
  EXPECT_EQ(ans.substr(ans.size() - 5), "z\x1b[0m") << "row 25 ends the file";
  std::string page = HTMLPAGE(cells, "a<b");
  // The title comes from a file name, so its markup characters have to be escaped.
  EXPECT_NE(page.find("<title>a&lt;b</title>"), std::string::npos);
  EXPECT_NE(page.find(".a1e{color:#ffff55;background:#0000aa}"), std::string::npos);
  // The corner is drawn by the page over its glyph, kept as text.
  EXPECT_NE(page.find("<span class=\"a1e\"><i class=\"gc9\">\u2554</i>"), std::string::npos);
  EXPECT_NE(page.find(".screen i.gc9{background-image:"), std::string::npos);
  EXPECT_NE(page.find(".af0{color:#000000;background:#aaaaaa;animation:blink"), std::string::npos);
  EXPECT_EQ(page.find("http"), std::string::npos) << "nothing is loaded from outside";
  EXPECT_EQ(page.find("src="), std::string::npos);
}

}  // namespace
}  // namespace pano::test
