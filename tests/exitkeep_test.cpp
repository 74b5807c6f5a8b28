// Whether the design changed since it was saved, loaded or started, and the
// recovery file the exit keep writes for it and the start note finds.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "core/display.h"
#include "core/keys.h"
#include "core/savedstate.h"
#include "core/session.h"
#include "files/atomicwrite.h"
#include "files/exitkeep.h"
#include "screenfile_design.h"
#include "support/scratchdir.h"
#include "support/testscreen.h"
#include "ui/settings.h"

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

// F2 S marks the design only once the file really holds it: a save that
// failed (a full disc, a file too large, an input/output error at its
// fsync) leaves it changed, so the exit still keeps it. F2 L marks the
// design it loads.
TEST_F(ExitKeep, SaveMarksOnlyAWrittenDesignAndLoadMarksTheLoadedOne) {
  auto& b = freshEditor();
  TRIMSETTINGS();  // F2 L looks in the current directory
  buildSample();
  const struct {
    AtomicStep step;
    int err;
  } failures[] = {{AtomicStep::Write, ENOSPC}, {AtomicStep::Write, EFBIG}, {AtomicStep::Sync, EIO}};
  for (const auto& f : failures) {
    ATOMICFAILNEXT(f.step, f.err);
    b.push({KEY_F2, 'S'});
    b.type("FORM");
    b.push({KEY_ENTER, ' '});  // the failure's message waits for a key
    runKeys();
    EXPECT_FALSE(fileExists("FORM.PN")) << f.err;
    EXPECT_TRUE(DESIGNCHANGED()) << "a failed save, error " << f.err;
  }
  b.push({KEY_F2, 'S'});
  b.type("FORM");
  b.push({KEY_ENTER});
  runKeys();
  ASSERT_TRUE(fileExists("FORM.PN"));
  EXPECT_FALSE(DESIGNCHANGED()) << "saved";
  b.type("X");
  runKeys();
  ASSERT_TRUE(DESIGNCHANGED());
  b.push({KEY_F2, 'L', KEY_ENTER});
  runKeys();
  EXPECT_FALSE(DESIGNCHANGED()) << "the saved design loaded over the change";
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

// An environment variable set for one test and put back after it.
struct EnvFor {
  std::string name, old;
  bool had;
  EnvFor(const char* n, const std::string& value) : name(n), had(std::getenv(n) != nullptr) {
    if (had) old = std::getenv(n);
    setenv(n, value.c_str(), 1);
  }
  ~EnvFor() {
    if (had) setenv(name.c_str(), old.c_str(), 1);
    else unsetenv(name.c_str());
  }
};

// No directory takes the design (the current one refuses the write, $HOME
// and $TMPDIR do not exist): the report says that it could not be kept and
// why, and nothing is left behind.
TEST_F(ExitKeep, WhenNoDirectoryTakesItTheReportSaysWhy) {
  freshEditor();
  buildSample();
  EnvFor home("HOME", scratch.path() + "/NO-HOME");
  EnvFor tmp("TMPDIR", scratch.path() + "/NO-TMP");
  ATOMICFAILNEXT(AtomicStep::Open, EROFS);
  KEEPONEXIT();
  const std::string report = EXITKEEPREPORT();
  EXPECT_EQ(report.rfind("The design was not saved, and it could not be kept: ", 0), 0u) << report;
  EXPECT_NE(report.find("NO-TMP"), std::string::npos) << report;
  EXPECT_FALSE(fileExists("PANOSAVE.PN"));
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
