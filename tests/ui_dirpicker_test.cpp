// The file lists over host directories: what a directory lists, and the
// name the picker gives after walking into subdirectories and back.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/keys.h"
#include "support/scratchdir.h"
#include "support/testscreen.h"
#include "ui/dirpicker.h"

using namespace pano;
using namespace pano::test;

namespace {

class DirPicker : public ::testing::Test {
 protected:
  void SetUp() override { freshSession(); }
  void touch(const std::string& name) { std::ofstream(scratch.at(name)) << "x"; }
  void folder(const std::string& name) { mkdir(scratch.at(name).c_str(), 0755); }

  ScratchDir scratch{"panodp."};
};

using Names = std::vector<std::string>;

TEST_F(DirPicker, EveryMatchingFileAsNamedThenTheSubdirectories) {
  for (const char* f : {"b.pn", "A.PN", "c.txt", "CustomerCardLong.pn", "My Customer Form.pn", "Mixed.Pn",
                        "two.dots.pn", "caf\xc3\xa9.pn", ".hidden.pn", "pn", "x.pnx"})
    touch(f);
  folder("forms");
  folder("Archive");
  folder("dir.pn");
  EXPECT_EQ(LISTDIR("", ".PN").entries,
            (Names{"..", ".hidden.pn", "A.PN", "b.pn", "caf\xc3\xa9.pn", "CustomerCardLong.pn", "Mixed.Pn",
                   "My Customer Form.pn", "two.dots.pn", "Archive/", "dir.pn/", "forms/"}));
  DirListing listing = LISTDIR(scratch.path(), ".pn");
  EXPECT_EQ(listing.files, 8);
  EXPECT_EQ(listing.dirs, 3);
  EXPECT_EQ(LISTDIR("/", ".PN").entries.front() == "..", false) << "the root has no parent";
  EXPECT_EQ(LISTDIR(scratch.at("forms"), ".PN").entries, Names{".."});
  EXPECT_EQ(LISTDIR(scratch.at("nowhere"), ".PN").entries, Names{});
}

TEST_F(DirPicker, WalksIntoASubdirectoryAndBackAndGivesTheRealName) {
  touch("top.pn");
  touch("My Customer Form.pn");
  folder("forms");
  std::ofstream(scratch.at("forms/CustomerCardLong.pn")) << "x";
  char chosen[40] = "";
  // Enter picks the first file (".." comes before it).
  headless().push({KEY_ENTER});
  EXPECT_EQ(PICKDIRFILE("", ".PN", ".PN files in directory ", chosen, sizeof chosen), 1);
  EXPECT_STREQ(chosen, "\"My Customer Form.pn\"");
  // End is forms/, then its first file.
  headless().push({KEY_END, KEY_ENTER, KEY_ENTER});
  EXPECT_EQ(PICKDIRFILE("", ".PN", ".PN files in directory ", chosen, sizeof chosen), 1);
  EXPECT_STREQ(chosen, "forms/CustomerCardLong.pn");
  // Into forms/ and back through "..": the prefix's own directory again.
  headless().push({KEY_END, KEY_ENTER, KEY_HOME, KEY_ENTER, KEY_RIGHT, KEY_ENTER});
  EXPECT_EQ(PICKDIRFILE("", ".PN", ".PN files in directory ", chosen, sizeof chosen), 1);
  EXPECT_STREQ(chosen, "top.pn");
  // The title names the directory listed.
  headless().push({KEY_END, KEY_ENTER});
  try {
    PICKDIRFILE(scratch.dos().c_str(), ".PN", ".PN files in directory ", chosen, sizeof chosen);
  } catch (const ScriptEnd&) {
  }
  std::string title = screenText();
  EXPECT_NE(title.find(".PN files in directory " + scratch.path() + "/forms"), std::string::npos) << "no title";
  // Behind a DOS prefix a file of a subdirectory is named by its host path.
  freshSession();
  char longer[80] = "";
  headless().push({KEY_END, KEY_ENTER, KEY_ENTER});
  EXPECT_EQ(PICKDIRFILE(scratch.dos().c_str(), ".PN", "", longer, sizeof longer), 1);
  EXPECT_EQ(std::string(longer), scratch.path() + "/forms/CustomerCardLong.pn");
  headless().push({KEY_ENTER});
  EXPECT_EQ(PICKDIRFILE(scratch.dos().c_str(), ".PN", "", longer, sizeof longer), 1);
  EXPECT_EQ(std::string(longer), "\"" + scratch.path() + "/My Customer Form.pn\"");
}

TEST_F(DirPicker, NothingToListAndNamesTooLongForTheCaller) {
  char chosen[12] = "unchanged";
  EXPECT_EQ(PICKDIRFILE("", ".PN", "", chosen, sizeof chosen), 0);
  touch("CustomerCardLong.pn");
  headless().push({KEY_ENTER, 'x'});
  EXPECT_EQ(PICKDIRFILE("", ".PN", "", chosen, sizeof chosen), -1);
  EXPECT_STREQ(chosen, "unchanged") << "never cut";
  EXPECT_TRUE(headless().keys.empty()) << "the refusal waited for its key";
  headless().push(KEY_F1);
  EXPECT_EQ(PICKDIRFILE("", ".PN", "", chosen, sizeof chosen), KEY_F1);
  // A subdirectory that cannot be read lists only the way back.
  folder("locked");
  chmod(scratch.at("locked").c_str(), 0);
  char longer[40] = "";
  headless().push({KEY_END, KEY_ENTER, KEY_ENTER, KEY_ESC});
  EXPECT_EQ(PICKDIRFILE("", ".PN", "", longer, sizeof longer), -1);
  chmod(scratch.at("locked").c_str(), 0755);
}

// A subdirectory that may not be read lists its way back and nothing else:
// Enter there goes up again, where Enter chooses the first file.
TEST_F(DirPicker, AnUnreadableSubdirectoryListsOnlyTheWayBack) {
  if (geteuid() == 0) GTEST_SKIP() << "the superuser reads every directory";
  touch("a.pn");
  folder("locked");
  touch("locked/inner.pn");
  chmod(scratch.at("locked").c_str(), 0);
  char chosen[40] = "";
  headless().push({KEY_END, KEY_ENTER, KEY_ENTER, KEY_ENTER});
  EXPECT_EQ(PICKDIRFILE("", ".PN", "", chosen, sizeof chosen), 1);
  EXPECT_STREQ(chosen, "a.pn");
  chmod(scratch.at("locked").c_str(), 0755);
}

}  // namespace
