// The screen file named on the command line: which argument names it, the
// design and name it gives, and the message for a file that is missing.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "core/commandline.h"
#include "core/editloop.h"
#include "core/keys.h"
#include "core/session.h"
#include "files/mainmenu.h"
#include "files/startdesign.h"
#include "screenfile_design.h"
#include "support/testscreen.h"

namespace pano::test {
namespace {

class StartPanel : public ::testing::Test {
 protected:
  void SetUp() override {
    freshEditor();
    buildSample();
    writeFile("FORM.PN", designBytes());
    freshSession();
  }
  void TearDown() override { RESETSESSION(); }
  // The whole program over the arguments; the keys given end it (the exit
  // question answered yes). The screen is read at the exit question.
  std::string run(std::vector<std::string> args, std::initializer_list<int> keys = {}) {
    args.insert(args.begin(), "pano");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    headless().push(keys);
    headless().push({KEY_ESC});
    try {
      PANOMAIN(static_cast<int>(argv.size()), argv.data());
    } catch (const ScriptEnd&) {
    }
    return screenText();
  }
  ScratchDir scratch{"panostart."};
};

TEST_F(StartPanel, AnArgumentEndingInPnLoadsTheDesignAsLoadDoes) {
  std::string screen = run({"form.pn"});
  EXPECT_EQ(nameKnown, 1);
  EXPECT_STREQ(screenName, "form.pn");
  EXPECT_EQ(screen.substr(81 * 2 + 4, 5), "HELLO");
  EXPECT_EQ(screen.substr(81 * 8 + 10, 1), "\xC9") << "the box of the design";
}

TEST_F(StartPanel, MovieNamesAreNotDesignsAndTheLastOtherArgumentIs) {
  run({"TO", "KEYS.PN", "other", "x.pnx"});
  EXPECT_EQ(nameKnown, 1);
  EXPECT_STREQ(screenName, "x.pnx");
  EXPECT_TRUE(fileExists("KEYS.PN")) << "the name after TO is the recording";
  freshSession();
  run({"from", "NONE.MOV", "to", "KEYS.MOV"});
  EXPECT_EQ(nameKnown, 0) << "movie words and names only";
}

// A word after "--" is a name even when it starts with "--": the options
// are taken before the design is looked for.
TEST_F(StartPanel, AWordAfterTheEndOfTheOptionsNamesTheDesign) {
  writeBytes("--form.pn", readBytes("FORM.PN"));
  std::vector<std::string> args = {"pano", "--", "--form.pn"};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  int argc = static_cast<int>(argv.size());
  ASSERT_EQ(STARTOPTIONS(argc, argv.data()), GO_ON);
  EXPECT_EQ(DESIGNARGUMENT(argc, argv.data()), "--form.pn");
  headless().push({KEY_ESC});
  try {
    PANOMAIN(argc, argv.data());
  } catch (const ScriptEnd&) {
  }
  EXPECT_EQ(screenText().substr(81 * 2 + 4, 5), "HELLO");
  EXPECT_STREQ(screenName, "--form.pn");
}

// A missing file is a new design under that name, with a note that waits
// for nothing; a name without extension finds the file with .pn.
TEST_F(StartPanel, AMissingFileStartsAnEmptyDesignOfThatName) {
  std::string screen = run({"NONE.PN"}, {'x'});
  EXPECT_EQ(nameKnown, 1);
  EXPECT_STREQ(screenName, "NONE.PN");
  EXPECT_EQ(screen.find("HELLO"), std::string::npos);
  EXPECT_EQ(headless().beeps, 0) << "no message to wait for";
  EXPECT_FALSE(fileExists("NONE.PN"));

  freshSession();
  std::string shown;
  try {
    std::vector<std::string> args = {"pano", "forms/new design"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    PANOMAIN(static_cast<int>(argv.size()), argv.data());
  } catch (const ScriptEnd&) {
    shown = rowText(1);
  }
  EXPECT_EQ(shown.substr(0, 30), "New design: \"forms/new design\"");
  EXPECT_STREQ(screenName, "\"forms/new design\"");

  freshSession();
  screen = run({"form"});
  EXPECT_STREQ(screenName, "form.pn");
  EXPECT_EQ(screen.substr(81 * 2 + 4, 5), "HELLO");
}

// A path longer than Save's prompt loads all the same and is the design's
// name; the message says that Save cannot offer it, and Save offers nothing
// rather than a cut name.
TEST_F(StartPanel, APathTooLongForTheSavePromptLoadsAndIsNotOfferedCut) {
  const std::string dir = "a_rather_long_directory_name_here";
  ASSERT_EQ(mkdir(dir.c_str(), 0755), 0);
  writeBytes(dir + "/FORM.PN", readBytes("FORM.PN"));
  std::string screen = run({dir + "/FORM.PN"}, {'x'});
  EXPECT_EQ(screen.substr(81 * 2 + 4, 5), "HELLO");
  EXPECT_EQ(nameKnown, 1);
  EXPECT_EQ(std::string(screenName), dir + "/FORM.PN");
  EXPECT_GE(headless().beeps, 1) << "the message waits for its key";
  headless().push(KEY_ESC);
  EXPECT_EQ(ASKFILE("What file to save in? ", screenName, ".PN", NAME_PROMPT_SIZE), 0);
  EXPECT_EQ(rowText(1).substr(22, 39), std::string(39, ' ')) << "nothing offered";
  EXPECT_EQ(std::string(screenName), dir + "/FORM.PN") << "Esc leaves the name as it was";
}

}  // namespace
}  // namespace pano::test
