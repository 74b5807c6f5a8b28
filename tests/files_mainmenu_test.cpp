// Main menu over the headless backend: the letter prompt, the name prompt,
// output files with their backup, screen colour and zap.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "core/display.h"
#include "core/keys.h"
#include "core/planes.h"
#include "core/screensave.h"
#include "files/filelayer.h"
#include "files/mainmenu.h"
#include "support/scratchdir.h"
#include "support/testscreen.h"

using namespace pano;
using namespace pano::test;

namespace {

// gtest builds a new fixture object for each test, so the tests share no scratch directory. SetUp
// runs after the members are built and TearDown before they are destroyed, so resetFileLayer runs
// before scratch is destroyed.
class MainMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    freshEditor();
  }
  void TearDown() override { resetFileLayer(); }
  HeadlessBackend& keys() { return headless(); }

  // Must stay above dir: members are initialised in the order of declaration, and dir is filled
  // from scratch.path().
  ScratchDir scratch{"panomm."};
  std::string dir = scratch.path();
};

TEST_F(MainMenu, QuickLetterMBeepsAndChangesNothing) {
  for (int key : {int('M'), int('m'), int('Q'), int(KEY_ESC)}) {
    // Brings the beep count back to 0 as well; without it the second key would find 2 beeps, not
    // 1.
    freshEditor();
    SETPOS(7, 9);
    std::string before = screenText();
    keys().push(key);
    MAINMENU(0);
    EXPECT_EQ(keys().beeps, 1) << key;
    // Skipping 81 characters passes the 80 columns of row 1 and the one character after them, so
    // row 1, where prompts are drawn, is left out here.
    EXPECT_EQ(screenText().substr(81), before.substr(81)) << key;  // the painted area
    EXPECT_EQ(rowText(1).substr(0, 74), before.substr(0, 74)) << "key guide back";
    // Row and column checked in one number: 7 * 100 + 9 = 709. Columns stay below 100, so two
    // different positions cannot give the same value.
    EXPECT_EQ(curRow * 100 + curCol, 709);
  }
}

TEST_F(MainMenu, EveryCommandRestoresTheScreenOnce) {
  for (char letter : std::string("LOADGSXPFICZ")) {
    freshEditor();
    SETPOS(7, 9);
    std::string before = screenText();
    keys().push({0xB2, letter, KEY_ESC});
    runKeys();
    // A depth other than 0 would mean that a command's screen saves and restores did not pair up.
    EXPECT_EQ(saveDepth, 0) << letter;
    EXPECT_EQ(screenText().substr(81), before.substr(81)) << letter;
    EXPECT_EQ(curRow * 100 + curCol, 709) << letter;
  }
}

TEST_F(MainMenu, PullDownEscAndF1) {
  keys().push(KEY_ESC);
  MAINMENU(1);
  EXPECT_EQ(keys().beeps, 0);
  keys().push(KEY_F1);
  MAINMENU(1);
  // The count runs on from the first call, as nothing resets it in between: Esc added none, F1
  // one.
  EXPECT_EQ(keys().beeps, 1);
}

// The period is looked for in the whole text, directories included, so C:\MY.DIR\X gets no .PN.
// The buffer is both input and output: its old text is the answer when only Return is typed, and
// Esc leaves it as it was, with result 0.
TEST_F(MainMenu, AskFileAddsTheDefaultExtensionOnlyWithoutAPeriod) {
  struct Case {
    const char* start;
    const char* typed;
    const char* ext;
    int result;
    const char* name;
  } cases[] = {
      {"", "screen1\r", ".PN", 1, "SCREEN1.PN"},
      {"", "  data.txt  \r", ".PN", 1, "DATA.TXT"},
      {"", "c:\\my.dir\\x\r", ".PN", 1, "C:\\MY.DIR\\X"},
      {"\\WORK\\", "\r", nullptr, 1, "\\WORK\\"},
      {"", "   \r", ".PN", 0, ""},
      {"OLD", "\x1b", ".PN", 0, "OLD"},
  };
  for (const auto& c : cases) {
    freshEditor();
    char name[NAME_BUFFER_SIZE];
    std::snprintf(name, sizeof name, "%s", c.start);
    keys().type(c.typed);
    EXPECT_EQ(ASKFILE("What file to save in? ", name, c.ext, NAME_PROMPT_SIZE), c.result) << c.typed;
    EXPECT_STREQ(name, c.name) << c.typed;
  }
  // The prompt and the completed name on row 1, with or without an extension.
  const struct {
    const char* ext;
    const char* row;
  } shown[] = {{".PN", "What file to save in?  S1.PN"}, {nullptr, "What file to save in?  S1   "}};
  for (const auto& c : shown) {
    freshEditor();
    char name[NAME_BUFFER_SIZE] = "";
    keys().type("s1\r");
    ASKFILE("What file to save in? ", name, c.ext, NAME_PROMPT_SIZE);
    EXPECT_EQ(rowText(1).substr(0, 28), c.row);
    // The prompt and the blank after it fill columns 1 to 23, so column 24 is the first letter of
    // the name.
    EXPECT_EQ(attrAt(1, 24), 0x70) << c.row;
    EXPECT_EQ(curAttr, 0x0F00) << c.row;
  }
}

TEST_F(MainMenu, AskFileKeepsWithinASmallBuffer) {
  // ASKFILE is told of 13 bytes; the 8 behind them are filled with '#' to show a write past the
  // end. ABCDEFGH.MOV is 12 characters and its closing null, which fits exactly.
  char buffer[13 + 8];
  std::memset(buffer, '#', sizeof buffer);
  buffer[0] = 0;
  keys().type("ABCDEFGH\r");
  EXPECT_EQ(ASKFILE("Movie? ", buffer, ".MOV", 13), 1);
  EXPECT_STREQ(buffer, "ABCDEFGH.MOV");
  EXPECT_EQ(buffer[13], '#');
  // One more character leaves no room for the whole extension: refused, not cut.
  buffer[0] = 0;
  // Nine letters and .MOV need 14 bytes with the null, one more than 13. The x is the key that the
  // refusal's message waits for.
  keys().type("ABCDEFGHI\rx");
  EXPECT_EQ(ASKFILE("Movie? ", buffer, ".MOV", 13), 0);
  EXPECT_TRUE(keys().keys.empty()) << "the refusal waits for a key";
  EXPECT_EQ(buffer[13], '#');
}

// A quoted name that its closing quote would carry past the field is
// refused, not cut; a name too long to be offered stays the caller's when
// the prompt is left empty.
TEST_F(MainMenu, AskFileNeverCutsAName) {
  char name[NAME_BUFFER_SIZE] = "";
  keys().type("\"" + std::string(34, 'a') + ".pn");  // a full field ends the prompt
  // ScriptEnd is thrown when a key is wanted and none is left. No key follows the name here, so
  // the message is still on row 1 for the next check.
  EXPECT_THROW(ASKFILE("What file to save in? ", name, ".PN", NAME_PROMPT_SIZE), ScriptEnd)
      << "the refusal waits for a key";
  EXPECT_EQ(rowText(1).substr(0, 34), "Name too long, please re-specify. ");

  freshEditor();
  const std::string longName = "a_rather_long_directory_name_here/FORM.PN";
  char held[SCREEN_NAME_SIZE];
  std::snprintf(held, sizeof held, "%s", longName.c_str());
  keys().type("\r");
  EXPECT_EQ(ASKFILE("What file to save in? ", held, ".PN", NAME_PROMPT_SIZE), 0);
  EXPECT_EQ(std::string(held), longName);
}

TEST_F(MainMenu, OpenOutAsksBeforeOverwritingAndKeepsABackup) {
  std::ofstream(dir + "/SCREEN1.PN") << "old";
  char name[NAME_BUFFER_SIZE] = "";
  keys().type("screen1\rN");
  EXPECT_EQ(OPENOUT("What file to save in? ", name, ".PN", NAME_PROMPT_SIZE), -1);
  EXPECT_EQ(readBytes(dir + "/SCREEN1.PN"), "old");

  // The buffer still holds the first answer, which would otherwise be offered again at the second
  // prompt.
  name[0] = 0;
  keys().type("screen1\rY");
  int f = OPENOUT("What file to save in? ", name, ".PN", NAME_PROMPT_SIZE);
  ASSERT_GE(f, 0);
  BPUTS(f, "new");
  // A value of -1 closes the file instead of writing a character, and the result tells whether the
  // output succeeded: 0 here, -1 after a failed write.
  EXPECT_EQ(BPUT(f, -1), 0);
  EXPECT_EQ(readBytes(dir + "/SCREEN1.PN"), "new");
  EXPECT_EQ(readBytes(dir + "/SCREEN1.BAK"), "old");
}

// Existence is the file system's: a file that cannot be read still gets the
// question and a backup. A name ends at a blank, so "MY FORM" names MY, whose
// backup is MY.BAK (the whole name is compared, not the part before a period).
TEST_F(MainMenu, UnreadableFilesAndNamesWithoutExtensionKeepABackup) {
  const struct {
    const char* existing;
    mode_t mode;
    const char* typed;
    const char* backup;
  } cases[] = {
      {"W.PN", 0200, "w.pn\rY", "W.BAK"},
      {"MY", 0644, "my form\rY", "MY.BAK"},
      {"MY", 0644, "my\rY", "MY.BAK"},
  };
  for (const auto& c : cases) {
    std::string path = dir + "/" + c.existing;
    std::ofstream(path) << "old";
    // Mode 0200 allows writing but not reading. The superuser can read such a file anyway, so that
    // case proves less when the tests run as root.
    chmod(path.c_str(), c.mode);
    char name[NAME_BUFFER_SIZE] = "";
    keys().type(c.typed);
    int f = OPENOUT("What file to save in? ", name, nullptr, NAME_PROMPT_SIZE);
    ASSERT_GE(f, 0) << c.typed;
    EXPECT_TRUE(keys().keys.empty()) << c.typed << ": the question was asked";
    BPUTS(f, "new");
    EXPECT_EQ(BPUT(f, -1), 0);
    // Both files are made readable again before their contents are compared, whichever of them now
    // carries the mode 0200.
    chmod(path.c_str(), 0644);
    chmod((dir + "/" + c.backup).c_str(), 0644);
    EXPECT_EQ(readBytes(path), "new") << c.typed;
    EXPECT_EQ(readBytes(dir + "/" + c.backup), "old") << c.typed;
    // The cases share one scratch directory and two of them use MY, so a leftover file or backup
    // would reach the next case.
    unlink(path.c_str());
    unlink((dir + "/" + c.backup).c_str());
  }
}

// The backup's name would be that of the file itself, so the old contents are not kept.
TEST_F(MainMenu, OverwritingABakFileReplacesIt) {
  std::ofstream(dir + "/X.BAK") << "old";
  char name[NAME_BUFFER_SIZE] = "";
  keys().type("x.bak\rY");
  int f = OPENOUT("What file to save in? ", name, nullptr, NAME_PROMPT_SIZE);
  ASSERT_GE(f, 0);
  BPUTS(f, "new");
  EXPECT_EQ(BPUT(f, -1), 0);
  EXPECT_EQ(readBytes(dir + "/X.BAK"), "new");
}

TEST_F(MainMenu, AFailedWriteLeavesThePreviousVersionAndItsBackup) {
  std::ofstream(dir + "/SCREEN1.PN") << "previous version";
  std::ofstream(dir + "/SCREEN1.BAK") << "older version";
  char name[NAME_BUFFER_SIZE] = "";
  keys().type("screen1\rY");
  int f = OPENOUT("What file to save in? ", name, ".PN", NAME_PROMPT_SIZE);
  ASSERT_GE(f, 0);
  struct rlimit old, small;
  getrlimit(RLIMIT_FSIZE, &old);
  small = old;
  // Only the soft limit is lowered, so that it can be raised again without privilege. The 5000
  // characters written below cannot fit in 1000 bytes.
  small.rlim_cur = 1000;
  // Going over the limit raises SIGXFSZ, which ends the process by default; ignored, it lets the
  // write fail with an error that BPUT can report.
  auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  keys().push('x');  // for the failure's message
  for (int i = 0; i < 5000; ++i) BPUT(f, 'n');
  int closed = BPUT(f, -1);
  // The limit holds for the whole process, so it is put back before the checks and the tests that
  // follow.
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(closed, -1);
  EXPECT_TRUE(keys().keys.empty());
  EXPECT_EQ(readBytes(dir + "/SCREEN1.PN"), "previous version");
  EXPECT_EQ(readBytes(dir + "/SCREEN1.BAK"), "older version");
}

TEST_F(MainMenu, OpenOutThatCannotCreate) {
  char name[NAME_BUFFER_SIZE] = "";
  keys().type("\\no_such_dir\\x\r");
  EXPECT_THROW(OPENOUT("What file to save in? ", name, ".PN", NAME_PROMPT_SIZE), ScriptEnd);
  // The message must fit 80 columns, so the name loses its front: the 17 characters of
  // \NO_SUCH_DIR\X.PN become 15, with ".." in place of the first four.
  EXPECT_EQ(rowText(1).substr(0, 80),
            " CAN'T CREATE FILE ..SUCH_DIR\\X.PN: not a usable file name (any key to continue)");

  // A device name: one row-25 message, then the same refusal.
  freshEditor();
  name[0] = 0;
  // The x answers the device message and the y the refusal after it; an empty queue shows that
  // both waited.
  keys().type("prn\rxy");
  EXPECT_EQ(OPENOUT("What file to save in? ", name, ".PN", NAME_PROMPT_SIZE), -1);
  EXPECT_TRUE(keys().keys.empty());
  EXPECT_EQ(keys().beeps, 1);
}

TEST_F(MainMenu, ZapAnsweredNoThenYes) {
  SETPOS(5, 5);
  keys().type("HELLO");
  runKeys();
  // The colour and the flag get values that ZAP would change, so that answering N is seen to keep
  // the flag and answering Y to reset both.
  screenPlane.attr = 0x1700;
  nameKnown = 1;
  std::string before = screenText();
  keys().push('N');
  ZAP();
  EXPECT_EQ(screenText().substr(81), before.substr(81));
  EXPECT_EQ(nameKnown, 1);

  keys().push('Y');
  ZAP();
  EXPECT_EQ(rowText(5), std::string(80, ' '));
  EXPECT_EQ(screenPlane.attr, 0x0700);
  EXPECT_EQ(attrAt(5, 5), 0x07);
  EXPECT_EQ(nameKnown, 0);
}

TEST_F(MainMenu, ScreenColorRepaintsTheBackground) {
  keys().push({KEY_RIGHT, KEY_DOWN, KEY_ENTER});
  SCREENCOLOR();
  EXPECT_NE(screenPlane.attr, 0x0700);
  // The plane keeps its attribute in the high byte, while attrAt gives it as a plain byte: 0x0700
  // there is 0x07 here. The last cell, row 25 column 80, is checked too.
  EXPECT_EQ(attrAt(12, 10), screenPlane.attr >> 8);
  EXPECT_EQ(attrAt(25, 80), screenPlane.attr >> 8);
}

}  // namespace
