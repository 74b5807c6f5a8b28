// The screen file named on the command line: which argument names it, the
// design and name it gives, and the message for a file that is missing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/editloop.h"
#include "core/keys.h"
#include "core/session.h"
#include "files/mainmenu.h"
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

TEST_F(StartPanel, MovieNamesAndOtherArgumentsAreNotDesigns) {
  run({"TO", "KEYS.PN", "other", "x.pnx"});
  EXPECT_EQ(nameKnown, 0);
  EXPECT_TRUE(fileExists("KEYS.PN")) << "the name after TO is the recording";
}

TEST_F(StartPanel, AMissingFileIsReportedAndTheDesignStaysEmpty) {
  std::string screen = run({"NONE.PN"}, {'x'});
  EXPECT_EQ(nameKnown, 0);
  EXPECT_EQ(screenName[0], 0);
  EXPECT_EQ(screen.find("HELLO"), std::string::npos);
  EXPECT_GE(headless().beeps, 1) << "the message beeps and waits for its key";
}

}  // namespace
}  // namespace pano::test
