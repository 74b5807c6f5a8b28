// Whether the design changed since it was saved, loaded or started, and the
// recovery file the exit keep writes for it and the start note finds.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <ctime>
#include <string>

#include "core/display.h"
#include "core/keys.h"
#include "core/savedstate.h"
#include "core/session.h"
#include "files/exitkeep.h"
#include "screenfile_design.h"
#include "support/scratchdir.h"
#include "support/testscreen.h"

namespace pano::test {
namespace {

class ExitKeep : public ::testing::Test {
 protected:
  void TearDown() override { RESETSESSION(); }
  ScratchDir scratch{"panokeep."};
};

TEST_F(ExitKeep, ChangedMeansNotTheDesignLastSavedLoadedOrStarted) {
  auto& b = freshEditor();
  EXPECT_FALSE(DESIGNCHANGED()) << "a fresh design";
  b.type("AB");
  runKeys();
  EXPECT_TRUE(DESIGNCHANGED());
  b.push({KEY_ALT_U});
  runKeys();
  EXPECT_FALSE(DESIGNCHANGED()) << "undone back to the start";
  b.push({KEY_ALT_R});
  runKeys();
  EXPECT_TRUE(DESIGNCHANGED()) << "redone";
  MARKSAVED();
  EXPECT_FALSE(DESIGNCHANGED()) << "just saved";
  SETPOS(2, 1);
  b.type("A");  // the same character over itself
  runKeys();
  EXPECT_FALSE(DESIGNCHANGED());
  b.push({KEY_ALT_U});
  runKeys();
  EXPECT_TRUE(DESIGNCHANGED()) << "undone past the save";
}

TEST_F(ExitKeep, OnlyAChangedDesignIsKeptAndReported) {
  freshEditor();
  KEEPONEXIT();
  EXPECT_EQ(EXITKEEPREPORT(), "");
  EXPECT_FALSE(fileExists("PANOSAVE.PN"));

  buildSample();
  KEEPONEXIT();
  EXPECT_EQ(EXITKEEPREPORT(), "The design was not saved; it is kept in PANOSAVE.PN (F2 L loads it).\n");
  EXPECT_EQ(readFile("PANOSAVE.PN"), designBytes()) << "the bytes Save writes";
  MARKSAVED();
  KEEPONEXIT();
  EXPECT_EQ(EXITKEEPREPORT(), "");
  EXPECT_FALSE(fileExists("PANOSAV1.PN"));
}

TEST_F(ExitKeep, TheNoteNamesTheNewestRecentRecoveryFile) {
  const long long now = std::time(nullptr);
  auto age = [](const char* name, long long when) {
    writeBytes(name, "x");
    struct utimbuf t{static_cast<time_t>(when), static_cast<time_t>(when)};
    utime(name, &t);
  };
  EXPECT_EQ(RECENTKEPTDESIGN(".", now - 86400), "");
  age("panosave.pn", now - 2 * 86400);
  writeBytes("PANOSAVE.TXT", "x");
  EXPECT_EQ(RECENTKEPTDESIGN(".", now - 86400), "") << "older than a day";
  age("PANOSAV1.PN", now - 60);
  age("Panosa12.pn", now - 30);
  EXPECT_EQ(RECENTKEPTDESIGN(".", now - 86400), "PANOSA12.PN");
  mkdir("PANOSAV2.PN", 0700);
  EXPECT_EQ(RECENTKEPTDESIGN(".", now - 86400), "PANOSA12.PN") << "a directory is no file";
}

}  // namespace
}  // namespace pano::test
