// The atomic writer against real files: a failure at each step leaves the
// target and its backup as they were and no temporary file; a symlink stays
// a symlink, mode and owner are kept; a name taken is never replaced.
#include <gtest/gtest.h>
#include <dirent.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "files/atomicwrite.h"
#include "support/scratchdir.h"

using namespace pano;
using namespace pano::test;

namespace {

// Each test works in its own scratch directory. save runs one whole begin, write, commit cycle,
// and entries shows what that cycle left behind. ATOMICFAILNEXT arms a failure without naming an
// AtomicFile, so TearDown resets that shared state before the next test.
class AtomicWrite : public ::testing::Test {
 protected:
  void TearDown() override { resetAtomicWrite(); }
  std::string at(const std::string& name) { return scratch.at(name); }
  // Every entry of the scratch directory, sorted: no temporary file may stay.
  std::vector<std::string> entries() {
    std::vector<std::string> names;
    DIR* d = opendir(scratch.path().c_str());
    // Only the exact names "." and ".." are skipped, so a temporary file whose name starts with a
    // dot is still listed.
    while (dirent* e = readdir(d))
      if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.push_back(e->d_name);
    closedir(d);
    std::sort(names.begin(), names.end());
    return names;
  }
  // The chain stops at the first step that fails, and f is destroyed on return, which removes an
  // uncommitted file. An empty backup is passed on as empty, because at("") would turn it into a
  // path.
  bool save(const std::string& name, const std::string& bytes, const std::string& backup = "") {
    AtomicFile f;
    return f.begin(at(name)) && f.write(bytes.data(), bytes.size()) &&
           f.commit(backup.empty() ? backup : at(backup));
  }

  ScratchDir scratch{"panoaw."};
};

TEST_F(AtomicWrite, NewFileAndReplacementWithBackup) {
  ASSERT_TRUE(save("A.PN", "first"));
  EXPECT_EQ(readBytes(at("A.PN")), "first");
  ASSERT_TRUE(save("A.PN", "second", "A.BAK"));
  EXPECT_EQ(readBytes(at("A.PN")), "second");
  EXPECT_EQ(readBytes(at("A.BAK")), "first");
  ASSERT_TRUE(save("A.PN", "third", "A.BAK"));
  EXPECT_EQ(readBytes(at("A.BAK")), "second");
  EXPECT_EQ(entries(), (std::vector<std::string>{"A.BAK", "A.PN"}));
}

TEST_F(AtomicWrite, AFailureAtAnyStepChangesNothingOnDisc) {
  const struct {
    AtomicStep step;
    int err;
  } cases[] = {{AtomicStep::Open, EACCES}, {AtomicStep::Write, ENOSPC},
               {AtomicStep::Write, EFBIG},  {AtomicStep::Sync, EIO},
               {AtomicStep::Rename, EXDEV}};
  for (const auto& c : cases) {
    // Both files are written once per case, not once per attempt, so damage done by the first
    // failed save would still show in the second and third.
    writeBytes(at("A.PN"), "good");
    writeBytes(at("A.BAK"), "older");
    for (int attempt = 0; attempt < 3; ++attempt) {  // failed saves in a row
      // Armed before begin, because the Open case has to fail there.
      ATOMICFAILNEXT(c.step, c.err);
      AtomicFile f;
      bool ok = f.begin(at("A.PN")) && f.write("bad", 3) && f.commit(at("A.BAK"));
      EXPECT_FALSE(ok);
      EXPECT_EQ(f.error(), c.err) << static_cast<int>(c.step);
      // f is still in scope here, so its destructor has not yet tidied up when the directory is
      // listed below. The error is read before this call.
      f.abandon();
      EXPECT_EQ(readBytes(at("A.PN")), "good");
      EXPECT_EQ(readBytes(at("A.BAK")), "older");
      EXPECT_EQ(entries(), (std::vector<std::string>{"A.BAK", "A.PN"})) << static_cast<int>(c.step);
    }
  }
}

TEST_F(AtomicWrite, TheDestructorRemovesAnUncommittedFile) {
  {
    AtomicFile f;
    ASSERT_TRUE(f.begin(at("A.PN")));
    ASSERT_TRUE(f.write("x", 1));
    EXPECT_EQ(entries().size(), 1u);  // the temporary file, in the target's directory
  }
  EXPECT_TRUE(entries().empty());
}

TEST_F(AtomicWrite, SymlinkStaysALinkModeAndOwnerAreKept) {
  mkdir(at("real").c_str(), 0755);
  writeBytes(at("real/T.PN"), "old");
  ASSERT_EQ(symlink("real/T.PN", at("L.PN").c_str()), 0);
  ASSERT_TRUE(save("L.PN", "new", "L.BAK"));
  struct stat st;
  // lstat looks at the link itself; stat would follow it and report the regular file behind it.
  ASSERT_EQ(lstat(at("L.PN").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(readBytes(at("real/T.PN")), "new");
  EXPECT_EQ(readBytes(at("L.BAK")), "old");  // the backup beside the name that was saved

  writeBytes(at("M.PN"), "old");
  chmod(at("M.PN").c_str(), 0640);
  bool root = geteuid() == 0;
  // Giving a file to another owner needs root, so other users check the mode only.
  if (root) {
    ASSERT_EQ(chown(at("M.PN").c_str(), 4321, 4322), 0);
  }
  ASSERT_TRUE(save("M.PN", "new"));
  ASSERT_EQ(stat(at("M.PN").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  if (root) {
    EXPECT_EQ(st.st_uid, 4321u);
    EXPECT_EQ(st.st_gid, 4322u);
  }
}

// The replaced file's mode comes back whatever the umask makes of a new
// file: set where the two differ, left where they agree.
TEST_F(AtomicWrite, TheModeIsKeptUnderEveryUmask) {
  for (mode_t mask : {mode_t{022}, mode_t{077}, mode_t{0}}) {
    const UmaskScope scope(mask);
    for (mode_t mode : {mode_t{0600}, mode_t{0640}, mode_t{0644}, mode_t{0666}, mode_t{0604}}) {
      writeBytes(at("U.PN"), "old");
      ASSERT_EQ(chmod(at("U.PN").c_str(), mode), 0);
      ASSERT_TRUE(save("U.PN", "new"));
      struct stat st;
      ASSERT_EQ(stat(at("U.PN").c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 07777, mode) << std::oct << "umask " << mask << ", mode " << mode;
      EXPECT_EQ(readBytes(at("U.PN")), "new");
    }
  }
}

// Another user's file that we may write, in a directory we may write: a
// rename would give it to us, so it is refused when its owner cannot be kept.
TEST_F(AtomicWrite, AFileWhoseOwnerCannotBeKeptIsNotReplaced) {
  if (geteuid() != 0) GTEST_SKIP() << "needs a second user: run as root";
  writeBytes(at("O.PN"), "theirs");
  // With 0666 here and 0777 on the directory, plain permissions do not stop the child, which
  // leaves the owner as the reason for the refusal.
  chmod(at("O.PN").c_str(), 0666);
  chmod(scratch.path().c_str(), 0777);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The group goes first, since after setuid the process may no longer change it.
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
    AtomicFile f;
    bool ok = f.begin(at("O.PN")) && f.write("mine", 4) && f.commit();
    // The child reports through its exit status: 0 for the expected refusal, 1 for any other
    // outcome, 2 when the ids could not be changed. _exit runs no destructors, so the listing at
    // the end shows that the failed calls themselves left no temporary file.
    _exit(!ok && f.ownerRefused() && f.error() == EPERM ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(readBytes(at("O.PN")), "theirs");
  EXPECT_EQ(entries(), (std::vector<std::string>{"O.PN"}));
}

TEST_F(AtomicWrite, AFileWithoutWriteBitIsNotReplaced) {
  writeBytes(at("R.PN"), "kept");
  // A rename needs write permission on the directory only, so the file's own mode has to be what
  // refuses this save.
  chmod(at("R.PN").c_str(), 0444);
  EXPECT_FALSE(save("R.PN", "new"));
  EXPECT_EQ(readBytes(at("R.PN")), "kept");
  EXPECT_EQ(entries(), (std::vector<std::string>{"R.PN"}));
  // Write-only is writable: replaced.
  writeBytes(at("W.PN"), "old");
  chmod(at("W.PN").c_str(), 0200);
  EXPECT_TRUE(save("W.PN", "new", "W.BAK"));
  // Read permission is restored on both files so that readBytes can open them when the test does
  // not run as root.
  chmod(at("W.PN").c_str(), 0600);
  chmod(at("W.BAK").c_str(), 0600);
  EXPECT_EQ(readBytes(at("W.PN")), "new");
  EXPECT_EQ(readBytes(at("W.BAK")), "old");
}

TEST_F(AtomicWrite, CommitNewNeverReplaces) {
  writeBytes(at("P.PN"), "taken");
  AtomicFile f;
  // begin succeeds although the name is taken; the refusal comes from commitNew, as EEXIST.
  ASSERT_TRUE(f.begin(at("P.PN")));
  ASSERT_TRUE(f.write("mine", 4));
  EXPECT_FALSE(f.commitNew());
  EXPECT_EQ(f.error(), EEXIST);
  EXPECT_EQ(readBytes(at("P.PN")), "taken");
  EXPECT_EQ(entries(), (std::vector<std::string>{"P.PN"}));

  AtomicFile g;
  ASSERT_TRUE(g.begin(at("Q.PN")));
  ASSERT_TRUE(g.write("mine", 4));
  ASSERT_TRUE(g.commitNew());
  EXPECT_EQ(readBytes(at("Q.PN")), "mine");
  EXPECT_EQ(entries(), (std::vector<std::string>{"P.PN", "Q.PN"}));

  ATOMICFAILNEXT(AtomicStep::Sync, EIO);
  AtomicFile h;
  ASSERT_TRUE(h.begin(at("S.PN")));
  ASSERT_TRUE(h.write("mine", 4));
  EXPECT_FALSE(h.commitNew());
  // h is still alive, so the failed commitNew has already removed its temporary file, and S.PN
  // never appeared.
  EXPECT_EQ(entries(), (std::vector<std::string>{"P.PN", "Q.PN"}));
}

}  // namespace
