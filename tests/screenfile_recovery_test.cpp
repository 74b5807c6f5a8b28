// The recovery file written when the terminal is lost: its name, its place,
// that it never replaces a file, and that it reads back as the design even
// when a command was in the middle of its work.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "core/session.h"
#include "files/mainmenu.h"
#include "files/screenfile.h"
#include "screenfile_design.h"
#include "support/testscreen.h"

namespace pano::test {
namespace {

class Recovery : public ::testing::Test {
 protected:
  void SetUp() override {
    freshEditor();
  }
  void TearDown() override { RESETSESSION(); }
  ScratchDir scratch{"panorc."};
  std::string dir = scratch.path();
};

TEST_F(Recovery, WritesPanosaveInTheCurrentDirectory) {
  buildSample();
  std::string path = RECOVERDESIGN();
  EXPECT_EQ(path, dir + "/PANOSAVE.PN");
  EXPECT_EQ(readFile(path), fixture("sample.pn"));
}

TEST_F(Recovery, NeverReplacesAFileAndCountsOn) {
  std::ofstream("PANOSAVE.PN") << "mine";
  std::ofstream("panosav1.pn") << "mine too";
  typeAt(2, 0, "X");
  std::string path = RECOVERDESIGN();
  EXPECT_EQ(path, dir + "/PANOSAV2.PN");
  EXPECT_EQ(readFile("PANOSAVE.PN").size(), 4u);
  EXPECT_EQ(readFile("panosav1.pn").size(), 8u);
  EXPECT_EQ(readFile(path), designBytes());
  for (int i = 3; i <= 9; ++i) RECOVERDESIGN();
  EXPECT_EQ(RECOVERDESIGN(), dir + "/PANOSA10.PN");
}

TEST_F(Recovery, GoesBesideTheCurrentScreenFile) {
  typeAt(2, 0, "X");
  ASSERT_EQ(mkdir("SUB", 0755), 0);
  std::string dos = "\\TMP\\" + dir.substr(5) + "\\SUB\\FORM.PN";
  for (auto& c : dos) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  std::strcpy(screenName, dos.c_str());
  nameKnown = 1;
  EXPECT_EQ(RECOVERDESIGN(), dir + "/SUB/PANOSAVE.PN");
  // A directory that cannot be written sends it to the current one.
  ASSERT_EQ(chmod("SUB", 0555), 0);
  if (access("SUB", W_OK) != 0) {
    EXPECT_EQ(RECOVERDESIGN(), dir + "/PANOSAVE.PN");
  }
  chmod("SUB", 0755);
}

TEST_F(Recovery, ADesignCaughtInTheMiddleOfACommandStillGivesAValidFile) {
  buildSample();
  Bytes whole = designBytes();
  // A carrier plane of a move and an absolute box, as during a reshape.
  Plane carrier;
  carrier.top = 3;
  carrier.left = 3;
  carrier.height = 2;
  carrier.width = 4;
  carrier.relative = 1;
  ADDPL(&carrier, 1);
  ABSPL(boxes[0].inside);
  ABSPL(boxes[0].outline);
  typeAt(20, 0, "T");
  ROWPTR(&screenPlane, 20)[0] = CELL_TINT;
  std::string path = RECOVERDESIGN();
  ASSERT_FALSE(path.empty());
  PanelImage image;
  ASSERT_EQ(DECODEPANEL(readFile(path), image), "");
  ASSERT_EQ(image.planes.size(), 4u);
  EXPECT_EQ(image.planes[1].tag, 3);
  EXPECT_EQ((*image.planes[2].rows[1])[1], 'H');
  EXPECT_EQ((*image.planes[3].rows[20])[0], ' ');
  FREEPL(&carrier);
}

}  // namespace
}  // namespace pano::test
