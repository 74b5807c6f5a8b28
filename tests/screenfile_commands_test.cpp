// Save, Load, Overlay and Generate through the main menu's keys, against real
// files in a scratch directory: the files written, the offered names, the
// refusal of bad files with the design unchanged, and the image file.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <cstring>
#include <fstream>

#include "core/keys.h"
#include "core/session.h"
#include "files/codegen.h"
#include "files/mainmenu.h"
#include "files/screenfile.h"
#include "files/sif.h"
#include "screenfile_design.h"
#include "support/testscreen.h"
#include "ui/settings.h"

namespace pano::test {
namespace {

std::string topLine() { return rowText(1); }

class ScreenFileCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    editor();
  }
  // A fresh editor as the program starts it: directory settings trimmed.
  static void editor() {
    freshEditor();
    TRIMSETTINGS();
  }
  void TearDown() override {
    RESETSESSION();
  }
  // Runs main menu keys: F2, the command letter, then the rest.
  void menu(int letter, const std::string& typed = "", std::initializer_list<int> after = {}) {
    headless().push({KEY_F2, letter});
    headless().type(typed);
    headless().push(after);
    runKeys();
  }
  void save(const std::string& name) { menu('S', name, {KEY_ENTER}); }
  ScratchDir scratch{"panopn."};
  std::string dir = scratch.path();
};

TEST_F(ScreenFileCommands, SaveZapLoadAndSaveAgainGiveTheSameBytes) {
  buildSample();
  REPAINT(1, 0, 24, 80, COUNTPL());
  std::string screen = screenText().substr(81);
  save("S1");
  EXPECT_EQ(readFile("S1.PN"), fixture("sample.pn"));
  EXPECT_EQ(nameKnown, 1);
  EXPECT_STREQ(screenName, "S1.PN");
  menu('Z', "Y");
  EXPECT_EQ(nameKnown, 0);
  EXPECT_EQ(designBytes(), fixture("zapped.pn"));
  menu('L', "", {KEY_ENTER});
  EXPECT_EQ(screenText().substr(81), screen);
  EXPECT_EQ(nameKnown, 1);
  menu('S', "", {KEY_ENTER, 'Y'});  // the offered name S1.PN, then the overwrite question
  EXPECT_EQ(readFile("S1.PN"), fixture("sample.pn"));
  EXPECT_EQ(readFile("S1.BAK"), fixture("sample.pn"));
}

TEST_F(ScreenFileCommands, AFailedSaveDoesNotMakeTheNameTheDesigns) {
  buildSample();
  struct rlimit old, small;
  getrlimit(RLIMIT_FSIZE, &old);
  small = old;
  small.rlim_cur = 40;  // the sample file is longer: the save runs out of room
  auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  menu('S', "S1", {KEY_ENTER, 'x'});  // 'x' answers the failure's message
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(std::filesystem::exists("S1.PN"));  // never a cut-off file under the name
  EXPECT_EQ(nameKnown, 0);
}

TEST_F(ScreenFileCommands, ADrivePrefixListsThatDrivesDirectoryNotItsRoot) {
  writeFile("THREE.PN", fixture("three.pn"));
  std::strcpy(settings.screenDir, "B:");
  headless().push(KEY_ENTER);
  EXPECT_EQ(CHOOSEPANEL(), 1);
  EXPECT_STREQ(screenName, "B:THREE.PN");
}

TEST_F(ScreenFileCommands, OverlayAddsTheFileBoxesAndNamesTheFile) {
  writeFile("THREE.PN", fixture("three.pn"));
  typeAt(2, 4, "HELLO");
  menu('O', "", {KEY_ENTER});
  EXPECT_STREQ(screenName, "THREE.PN");
  EXPECT_EQ(nameKnown, 1);
  EXPECT_EQ(COUNTPL(), 5);
  EXPECT_EQ(rowText(3).substr(4, 5), "HELLO");
  EXPECT_EQ(rowText(4).substr(40, 4), "BOX1");
  EXPECT_EQ(attrAt(4, 41), 0x2F);
  EXPECT_EQ(screenPlane.attr, 0x0700);
}

TEST_F(ScreenFileCommands, EveryTruncatedFileIsRefusedAndTheDesignStays) {
  Bytes full = fixture("sample.pn");
  for (size_t n = 0; n < full.size(); n += 7) {
    editor();
    typeAt(2, 4, "MINE");
    addBox(10, 10, 3, 5, 2, 0x1F00);
    std::strcpy(screenName, "MINE.PN");
    nameKnown = 1;
    Bytes before = designBytes();
    writeFile("BAD.PN", Bytes(full.begin(), full.begin() + static_cast<long>(n)));
    menu('L', "", {KEY_ENTER});
    EXPECT_EQ(topLine().substr(0, 34), "Bad .PN file (file cut short), not");
    headless().push(KEY_ESC);
    runKeys();
    EXPECT_EQ(designBytes(), before) << "cut at " << n;
    EXPECT_STREQ(screenName, "MINE.PN");
    EXPECT_EQ(nameKnown, 1);
    EXPECT_EQ(rowText(3).substr(4, 4), "MINE");
  }
}

TEST_F(ScreenFileCommands, BadTagIsRefusedOnOverlayToo) {
  Bytes b = fixture("three.pn");
  b[4 + 13 + 25] = 7;  // the first box's tag
  writeFile("BAD.PN", b);
  addBox(10, 10, 3, 5, 0, 0x1F00);
  Bytes before = designBytes();
  menu('O', "", {KEY_ENTER});
  EXPECT_EQ(topLine().substr(0, 42), "Bad .PN file (bad plane tag), not loaded (");
  headless().push(KEY_ESC);
  runKeys();
  EXPECT_EQ(designBytes(), before);
  EXPECT_EQ(nameKnown, 0);
}

TEST_F(ScreenFileCommands, EscInTheListAndAnEmptyDirectoryChangeNothing) {
  menu('L');
  EXPECT_EQ(topLine().substr(0, 60), "No .PN files in directory , check F7:Setup(any key to contin");
  headless().push(KEY_ESC);
  runKeys();
  writeFile("A.PN", fixture("sample.pn"));
  menu('L', "", {KEY_ESC});
  EXPECT_EQ(designBytes(), fixture("zapped.pn"));
  EXPECT_EQ(nameKnown, 0);
  EXPECT_STREQ(screenName, "");
}

TEST_F(ScreenFileCommands, ATintCellAtARowStartRefusesTheSave) {
  typeAt(5, 0, "X");
  ROWPTR(&screenPlane, 5)[0] = CELL_TINT;
  menu('S');
  EXPECT_EQ(topLine().substr(0, 55), "Can't save this design: char 255 starts a row at @5,0 (");
  headless().type("T1\r");  // the message takes a key; no name prompt follows
  runKeys();
  EXPECT_FALSE(fileExists("T1.PN"));
  EXPECT_EQ(nameKnown, 0);
}

TEST_F(ScreenFileCommands, GenerateOffersNamesFromTheScreenName) {
  buildSample();
  save("FORM");
  menu('F', "", {KEY_ENTER});
  EXPECT_STREQ(outName, "FORM.FMT");
  std::string fmt = GENTEXT(KIND_FMT);
  EXPECT_EQ(readFile("FORM.FMT"), Bytes(fmt.begin(), fmt.end()));
  menu('P', "S", {KEY_ENTER});
  std::string prg = GENTEXT(KIND_PRG);
  EXPECT_EQ(readFile("FORM.PRG"), Bytes(prg.begin(), prg.end()));
  EXPECT_FALSE(fileExists("FORM.SIF"));
  menu('M', "S", {KEY_ENTER});
  std::string mrd = GENTEXT(KIND_MRD);
  EXPECT_EQ(readFile("FORM.MRD"), Bytes(mrd.begin(), mrd.end()));
  EXPECT_NE(mrd.find("MRD FORM\r\n"), std::string::npos);
  EXPECT_EQ(readFile("FORM.SIF").size(), 4096u);
  EXPECT_STREQ(screenName, "FORM.PN");
}

TEST_F(ScreenFileCommands, ImageFileHoldsTheDisplayedScreen) {
  buildSample();
  REPAINT(1, 0, 24, 80, COUNTPL());
  menu('M', "SFORM.XYZ", {KEY_ENTER});
  EXPECT_TRUE(fileExists("FORM.XYZ"));
  Bytes sif = readFile("FORM.SIF");
  ASSERT_EQ(sif.size(), 4096u);
  EXPECT_EQ(std::string(sif.begin(), sif.begin() + 8), "DUH HEY!");
  for (int i = 8; i < 168; ++i) EXPECT_EQ(sif[i], 0) << i;
  for (int i = 4008; i < 4096; ++i) EXPECT_EQ(sif[i], 0) << i;
  auto at = [&](int r, int c) { return 168 + 2 * (80 * (r - 2) + (c - 1)); };
  EXPECT_EQ(sif[at(3, 5)], 'H');
  EXPECT_EQ(sif[at(3, 5) + 1], 0x07);
  EXPECT_EQ(sif[at(9, 11)], 0xC9);
  EXPECT_EQ(sif[at(9, 11) + 1], 0x0E);
  EXPECT_EQ(sif[at(6, 31)], 'N');  // the field placeholder in the field colour
  EXPECT_EQ(sif[at(6, 31) + 1], 0x70);
  // Generating again replaces the image without a question.
  writeFile("FORM.SIF", Bytes(10, 1));
  menu('M', "SFORM.XYZ", {KEY_ENTER, 'Y'});
  EXPECT_EQ(readFile("FORM.SIF").size(), 4096u);
}

TEST_F(ScreenFileCommands, MrdNamesWithoutAnImageNameOfTheirOwnAreRefused) {
  const std::pair<const char*, const char*> cases[] = {
      {"A.B", "Name too short to cut its extension, please re-specify. "},
      {"AB.C", "Name too short to cut its extension, please re-specify. "},
      // The image would overwrite the code just written under the same name.
      {"FORM.SIF", "The image needs the name FORM.SIF, please re-specify. "},
  };
  for (const auto& [name, message] : cases) {
    menu('M', std::string("S") + name, {KEY_ENTER});
    EXPECT_EQ(topLine().substr(0, std::strlen(message)), message) << name;
    EXPECT_FALSE(fileExists(name)) << name;
  }
}

TEST_F(ScreenFileCommands, OfferedNamesOfTheGenerator) {
  struct Case {
    const char* screen;
    int known;
    const char* dir;
    int letter;
    const char* offer;
  };
  const Case cases[] = {
      {"C:\\SCR\\FORM.PN", 1, "", 'P', "C:\\SCR\\FORM.PRG"},
      {"C:\\SCR\\FORM.PN", 1, "", 'M', "C:\\SCR\\FORM.MRD"},
      {"C:\\SCR\\FORM.PN", 0, "D:\\", 'P', "D:\\"},
      {"C:\\SCR\\FORM.PN", 0, "/tmp/Forms/", 'P', "/tmp/Forms/"},  // a host directory as stored
      {"C:\\MY.DIR\\X", 1, "", 'P', "C:\\MY.DIR\\X.PRG"},  // the period of a directory stays
      {"forms.d/cust", 1, "", 'P', "forms.d/cust.PRG"},     // also in a host path
      {"forms/Cust.pn", 1, "", 'P', "forms/Cust.PRG"},
  };
  for (const auto& c : cases) {
    editor();
    std::strcpy(screenName, c.screen);
    nameKnown = static_cast<uint16_t>(c.known);
    std::strcpy(settings.screenDir, c.dir);
    menu(c.letter, "S");  // the script ends in the name prompt
    EXPECT_EQ(topLine().substr(0, 34), std::string("What name for generated .") + (c.letter == 'M' ? "MRD" : "PRG") + " file?");
    EXPECT_EQ(std::string(outName).substr(0, std::strlen(c.offer)), c.offer) << c.screen;
  }
  menu('F', "", {KEY_ESC});
  EXPECT_FALSE(fileExists("FORM.FMT"));
}

// The prompt edits 38 characters: a name with no room for its default
// extension is refused on the top line, never saved cut (CUSTOMER.P).
TEST_F(ScreenFileCommands, NamesWithoutRoomForTheirExtensionAreRefused) {
  const std::string stem36 = "\\NO_SUCH\\" + std::string(27, 'C');  // 36 characters
  ASSERT_EQ(stem36.size(), 36u);
  buildSample();
  menu('S', stem36, {KEY_ENTER});  // stops in the refusal, which waits for a key
  std::string want = "Name too long for the extension .PN, please re-specify. (any key to continue)";
  want.resize(80, ' ');
  EXPECT_EQ(topLine(), want);
  EXPECT_EQ(nameKnown, 0);

  // The generator never offers a cut name: after the refusal it offers the
  // screen directory.
  editor();
  std::strcpy(screenName, (stem36.substr(0, 35) + ".PN").c_str());  // 38 characters
  nameKnown = 1;
  std::strcpy(settings.screenDir, "D:\\");
  menu('P', "S");
  EXPECT_EQ(topLine().substr(0, 57), "Name too long for the extension .PRG, please re-specify. ");
  editor();
  std::strcpy(screenName, (stem36.substr(0, 35) + ".PN").c_str());
  nameKnown = 1;
  std::strcpy(settings.screenDir, "D:\\");
  menu('P', "Sx");
  EXPECT_EQ(topLine().substr(0, 38), "What name for generated .PRG file? D:\\");
  EXPECT_EQ(std::string(outName).substr(0, 4), "D:\\ ");  // padded while it is edited
}

// An export or generated file never replaces the screen file, named in any
// letter case or with its directory.
TEST_F(ScreenFileCommands, TheScreenFileIsNoOutputName) {
  buildSample();
  save("FORM");
  const Bytes saved = readFile("FORM.PN");
  const std::string dosName = scratch.dos() + "form.pn";
  for (const std::string& name : {std::string("form.pn"), dosName}) {
    for (int letter : {'F', 'X'}) {
      headless().push({KEY_F2, letter});
      for (int i = 0; i < 38; ++i) headless().push(KEY_DEL);
      headless().type(name);
      headless().push(KEY_ENTER);
      runKeys();
      EXPECT_EQ(topLine().substr(0, 24), "That is the screen file ") << name;
      headless().push('x');
      runKeys();
    }
    headless().push({KEY_F2, 'M', 'S'});
    for (int i = 0; i < 38; ++i) headless().push(KEY_DEL);
    headless().type(name.substr(0, name.size() - 3) + ".MRD");  // its image would be FORM.SIF
    headless().push(KEY_ENTER);
    runKeys();
    EXPECT_TRUE(fileExists("FORM.MRD"));
  }
  EXPECT_EQ(readFile("FORM.PN"), saved);
  EXPECT_FALSE(fileExists("FORM.BAK"));
}

TEST_F(ScreenFileCommands, OverlayWarnsOnceWhenTheBoxSlotsRunOut) {
  writeFile("THREE.PN", fixture("three.pn"));
  for (int i = 0; i < 14; ++i) addBox(1 + i, 0, 1, 2, 0, 0x1000);
  menu('O', "", {KEY_ENTER});
  int used = 0;
  for (const Box& b : boxes) used += b.inUse;
  EXPECT_EQ(used, 15);
  EXPECT_GE(headless().clock, 2000);  // the warning's two-second pause
  EXPECT_EQ(nameKnown, 1);
}

TEST_F(ScreenFileCommands, OtherGenerateItemsShowTheNoticeAndReopen) {
  menu('P', "M", {KEY_ENTER, KEY_ESC});
  EXPECT_EQ(headless().bells, 1);
  EXPECT_STREQ(outName, "");
}

}  // namespace
}  // namespace pano::test
