// The recovery file written when the terminal is lost: its name, its place,
// that it never replaces a file, and that it reads back as the design even
// when a command was in the middle of its work.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

#include "core/inflight.h"
#include "core/keys.h"
#include "core/session.h"
#include "files/atomicwrite.h"
#include "files/mainmenu.h"
#include "files/recovery.h"
#include "files/screenfile.h"
#include "screenfile_design.h"
#include "support/testscreen.h"

namespace pano::test {
namespace {

// Calls RECOVERDESIGN on designs in different states, then checks the path it returns and the file
// there, byte for byte or by decoding it. Each test has a fresh editor and a scratch directory of
// its own as the current one; RecoveryFallback puts HOME and TMPDIR inside it. Directories are
// tried in order: the named screen file's, the current one, HOME, TMPDIR. Failures are injected
// through the ATOMICFAIL calls, and an empty path means that no file was written.
class Recovery : public ::testing::Test {
 protected:
  void SetUp() override {
    freshEditor();
  }
  void TearDown() override { RESETSESSION(); }
  // Must stay before dir, which is initialised from it. Both are made before SetUp runs, so the
  // scratch directory is already the current one there.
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
  // Takes PANOSAV3 to PANOSAV9; the lower-case panosav1.pn had counted as taken, so the first free
  // number was 2. The stem stays at eight characters, so a second digit costs a letter and
  // PANOSA10 follows.
  for (int i = 3; i <= 9; ++i) RECOVERDESIGN();
  EXPECT_EQ(RECOVERDESIGN(), dir + "/PANOSA10.PN");
}

TEST_F(Recovery, GoesBesideTheCurrentScreenFile) {
  typeAt(2, 0, "X");
  ASSERT_EQ(mkdir("SUB", 0755), 0);
  // substr(5) drops "/tmp/", which is put back as \TMP\. All of it is then made upper case, so the
  // real directory is found only if names are matched without regard to case.
  std::string dos = "\\TMP\\" + dir.substr(5) + "\\SUB\\FORM.PN";
  for (auto& c : dos) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  std::strcpy(screenName, dos.c_str());
  nameKnown = 1;
  EXPECT_EQ(RECOVERDESIGN(), dir + "/SUB/PANOSAVE.PN");
  // A directory that cannot be written sends it to the current one.
  ASSERT_EQ(chmod("SUB", 0555), 0);
  // Root may write in spite of the mode, so the fallback is checked only where access finds the
  // directory closed.
  if (access("SUB", W_OK) != 0) {
    EXPECT_EQ(RECOVERDESIGN(), dir + "/PANOSAVE.PN");
  }
  // Opened again so that the scratch directory can be removed together with the file in SUB.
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
  // Slot 1 is directly below fieldPlane. The stack now has five planes, and the file must hold
  // four, without the carrier.
  ADDPL(&carrier, 1);
  ABSPL(boxes[0].inside);
  ABSPL(boxes[0].outline);
  typeAt(20, 0, "T");
  // SNAPSHOTPANEL refuses char 255 at the start of a row; the recovery writes a blank there rather
  // than give up the file.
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

// Entries of a directory other than . and .., sorted.
std::vector<std::string> entries(const std::string& dir) {
  std::vector<std::string> names;
  // Names with a leading dot are listed too, so a temporary file left behind would show. The
  // iterator's order is unspecified, hence the sort.
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(Recovery, ANameTakenBetweenTheLookAndTheLinkIsNeverReplaced) {
  typeAt(2, 0, "X");
  // As if another process created PANOSAVE.PN after the directory was read.
  ATOMICFAILNEXT(AtomicStep::Rename, EEXIST);
  std::string path = RECOVERDESIGN();
  EXPECT_EQ(path, dir + "/PANOSAV1.PN");
  EXPECT_EQ(entries(dir), std::vector<std::string>{"PANOSAV1.PN"}) << "no temporary file is left";
  EXPECT_EQ(readFile(path), designBytes());
}

class RecoveryFallback : public Recovery {
 protected:
  void SetUp() override {
    Recovery::SetUp();
    // An empty design makes no recovery file, so the tests here need something typed.
    typeAt(2, 0, "X");
    ASSERT_EQ(mkdir("HOME", 0755), 0);
    ASSERT_EQ(mkdir("TMP", 0755), 0);
    // Kept before setenv changes them: the environment belongs to the whole process, and later
    // tests would otherwise see paths into a removed directory.
    keep("HOME");
    keep("TMPDIR");
    setenv("HOME", (dir + "/HOME").c_str(), 1);
    setenv("TMPDIR", (dir + "/TMP").c_str(), 1);
  }
  void TearDown() override {
    for (auto& [name, value] : kept)
      if (value.empty()) unsetenv(name.c_str());
      else setenv(name.c_str(), value.c_str(), 1);
    Recovery::TearDown();
  }
  void keep(const std::string& name) {
    const char* v = std::getenv(name.c_str());
    // A variable that is not set is kept as "", which TearDown turns into unsetenv.
    kept.emplace_back(name, v ? v : "");
  }
  std::vector<std::pair<std::string, std::string>> kept;
};

TEST_F(RecoveryFallback, AFailedWriteLeavesNothingAndTriesHomeThenTheTemporaryDirectory) {
  ATOMICFAILNEXT(AtomicStep::Write, ENOSPC);
  std::string path = RECOVERDESIGN();
  EXPECT_EQ(path, dir + "/HOME/PANOSAVE.PN");
  EXPECT_EQ(readFile(path), designBytes());
  EXPECT_EQ(entries(dir), (std::vector<std::string>{"HOME", "TMP"})) << "nothing partial is left";

  // The injected failure was used up by the first recovery. Now the failed sync rules out the
  // current directory and HOME does not exist, which leaves TMPDIR.
  setenv("HOME", (dir + "/NO-SUCH-DIRECTORY").c_str(), 1);
  ATOMICFAILNEXT(AtomicStep::Sync, EIO);
  EXPECT_EQ(RECOVERDESIGN(), dir + "/TMP/PANOSAVE.PN");
}

// A full disc, a file too large, an input/output error or a short write at
// any one call of the recovery write: the design still reaches a directory,
// the path given holds it whole, no recovery file anywhere is torn and no
// temporary file is left.
TEST_F(RecoveryFallback, AFailureAtAnyCallStillKeepsTheDesignWhole) {
  // A run with nothing armed counts the file calls, so that the loop can fail each of them in
  // turn.
  ATOMICFAILCALL(0, 0);
  ASSERT_FALSE(RECOVERDESIGN().empty());
  const int calls = ATOMICCALLS();
  const std::string places[] = {dir, dir + "/HOME", dir + "/TMP"};
  for (int n = 1; n <= calls; ++n) {
    for (int err : {ENOSPC, EFBIG, EIO, ATOMIC_SHORT}) {
      // Emptied for each run, so that the names are free again and call n is the same step as in
      // the counting run.
      for (const std::string& place : places)
        for (const std::string& name : entries(place))
          if (name != "HOME" && name != "TMP") unlink((place + "/" + name).c_str());
      ATOMICFAILCALL(n, err);
      std::string path = RECOVERDESIGN();
      // Disarmed before the checks, so that a failure not yet reached cannot strike later.
      ATOMICFAILCALL(0, 0);
      EXPECT_EQ(readFile(path), designBytes()) << "call " << n << ", error " << err << ": " << path;
      // All three directories are searched, not just the returned path, since a failed attempt
      // could have left something in another one. A leading dot is the sign of a temporary file.
      for (const std::string& place : places)
        for (const std::string& name : entries(place)) {
          EXPECT_NE(name[0], '.') << "call " << n << ", error " << err << ": " << place << "/" << name;
          if (name.rfind("PANOSAVE", 0) == 0) {
            EXPECT_EQ(readFile(place + "/" + name), designBytes()) << "call " << n << ", error " << err;
          }
        }
    }
  }
}

TEST_F(RecoveryFallback, SaysWhyWhenNoDirectoryTakesIt) {
  setenv("HOME", (dir + "/NO-HOME").c_str(), 1);
  setenv("TMPDIR", (dir + "/NO-TMP").c_str(), 1);
  // One failure is enough: it stops the current directory, and neither HOME nor TMPDIR exists. The
  // reason must name the last directory tried.
  ATOMICFAILNEXT(AtomicStep::Open, EROFS);
  std::string why;
  EXPECT_EQ(RECOVERDESIGN(&why), "");
  EXPECT_EQ(why.rfind("the design could not be saved: ", 0), 0u) << why;
  EXPECT_NE(why.find(dir + "/NO-TMP"), std::string::npos) << why;
  EXPECT_EQ(entries(dir), (std::vector<std::string>{"HOME", "TMP"}));
}

TEST_F(Recovery, AnEmptyUntouchedDesignNeedsNoFile) {
  std::string why;
  EXPECT_EQ(RECOVERDESIGN(&why), "");
  EXPECT_NE(why.find("empty"), std::string::npos) << why;
  typeAt(5, 5, "AB");
  typeAt(5, 5, "  ");  // typed and blanked again: nothing to lose
  EXPECT_EQ(RECOVERDESIGN(), "");
  EXPECT_TRUE(entries(dir).empty());

  // Anything the user could lose makes a file.
  struct Case {
    const char* what;
    void (*change)();
  } cases[] = {
      {"text", [] { typeAt(24, 79, "x"); }},
      {"screen colour", [] { screenPlane.attr = 0x1700; }},
      {"field colour", [] { fieldPlane.attr = 0x1F00; }},
      {"a field", [] { placeField("NAME", 4, 3, 3); }},
      {"a blank box", [] { addBox(4, 4, 2, 2, 0, 0x0700); }},
  };
  for (const Case& c : cases) {
    freshEditor();
    c.change();
    PanelImage image;
    SNAPSHOTRECOVERY(image);
    EXPECT_FALSE(EMPTYDESIGN(image)) << c.what;
  }
}

// Saves the design in the middle of the command, at the key the script has
// run out of, as the emergency path does when a signal ends a key wait.
struct RecoverAtScriptEnd : HeadlessBackend {
  std::string path;
  int readKey() override {
    if (keys.empty()) {
      // Saves before the throw, because unwinding ends the command and its unfinished state would
      // be gone.
      path = RECOVERDESIGN();
      throw ScriptEnd();
    }
    return HeadlessBackend::readKey();
  }
};

TEST_F(Recovery, ACommandInFlightIsSavedAsEscWouldHaveLeftIt) {
  struct Case {
    const char* what;
    void (*design)();
    // KEY_ESC within a list ends the marking, and the arrows after it move the area. In the first
    // case four KEY_RIGHT widen the mark to five columns, the length of HELLO.
    std::vector<int> keys;  // up to the moment the signal comes
  } cases[] = {
      {"F3 M: an area lifted and moved", [] { typeAt(1, 0, "HELLO"); },
       {KEY_F3, 'M', KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_ESC, KEY_DOWN, KEY_DOWN,
        KEY_RIGHT}},
      {"F3 C: an area copied", [] { typeAt(1, 0, "HELLO"); },
       {KEY_F3, 'C', KEY_RIGHT, KEY_RIGHT, KEY_ESC, KEY_DOWN, KEY_RIGHT}},
      {"F3 M: an area with a field on it", [] {
         typeAt(1, 0, "HELLO");
         placeField("CUST", 4, 2, 0);
       },
       {KEY_F3, 'M', KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_DOWN, KEY_ESC, KEY_DOWN,
        KEY_DOWN}},
      {"F3 M: still marking", [] {
         typeAt(1, 10, "Z");
         placeField("CUST", 4, 1, 0);
       },
       {KEY_F3, 'M', KEY_RIGHT}},
      {"F4 M: a field on the move", [] { placeField("CUST", 8, 1, 0); },
       {KEY_F4, 'M', KEY_DOWN, KEY_DOWN, KEY_RIGHT}},
      {"F5 S: a box being sized", [] { typeAt(1, 0, "HELLO"); },
       {KEY_F5, 'S', KEY_RIGHT, KEY_RIGHT, KEY_DOWN, KEY_DOWN, KEY_DOWN}},
      {"F5 M: a box with a field on it", [] {
         addBox(3, 3, 4, 10, 2, 0x1F00);
         placeField("CUST", 4, 4, 4);
       },
       {KEY_F5, 'M', KEY_DOWN, KEY_RIGHT, KEY_RIGHT}},
      {"F5 C: a box being reshaped", [] {
         addBox(3, 3, 4, 10, 3, 0x1F00);
         typeAt(5, 5, "IN");
       },
       {KEY_F5, 'C', KEY_LEFT, KEY_LEFT, KEY_LEFT, KEY_LEFT, KEY_LEFT, KEY_UP, KEY_UP}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // What Esc gives.
    HeadlessBackend& plain = freshEditor();
    c.design();
    SETPOS(2, 1);
    for (int k : c.keys) plain.push(k);
    plain.push({KEY_ESC, KEY_ESC});
    runKeys();
    Bytes want = designBytes();

    // Starts over with the same design, position and keys, but without the closing Escs. The bytes
    // in want had to be taken before this wipes the first result.
    freshEditor();
    RecoverAtScriptEnd caught;
    setBackend(&caught);
    c.design();
    SETPOS(2, 1);
    for (int k : c.keys) caught.push(k);
    runKeys();
    // caught goes out of scope with this round, so the editor must not keep a pointer to it.
    setBackend(nullptr);
    if (caught.path.empty()) {
      ADD_FAILURE() << "no recovery file";
      continue;
    }
    Bytes got = readFile(caught.path);
    // Both ends are given, so files of different lengths can be compared; for equal files the
    // result is the full size.
    size_t at = std::mismatch(got.begin(), got.end(), want.begin(), want.end()).first - got.begin();
    EXPECT_EQ(got, want) << "first difference at byte " << at << " of " << got.size();
    EXPECT_EQ(INFLIGHTCOUNT(), 0);
    std::filesystem::remove(caught.path);
  }
}

}  // namespace
}  // namespace pano::test
