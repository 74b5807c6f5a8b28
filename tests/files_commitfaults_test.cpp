// Failures injected into every call the atomic writer makes while a file,
// or code and its image as a pair, takes its name: for each call and each
// kind of failure the files on disc are all old or all new, never mixed and
// never a version missing, and no temporary or held name is left. The
// sweeps run the commit of the writer itself, the converter (code, image and
// backup in one run) and the F2 M S command of the editor.
#include <gtest/gtest.h>
#include <dirent.h>
#include <sys/stat.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/keys.h"
#include "core/session.h"
#include "files/atomicwrite.h"
#include "files/convert.h"
#include "files/filelayer.h"
#include "screenfile_design.h"
#include "support/faultsession.h"
#include "support/scratchdir.h"
#include "support/testscreen.h"
#include "ui/settings.h"

namespace pano::test {
namespace {

using Files = std::map<std::string, std::string>;  // name -> bytes

// Every entry of a directory with its bytes.
Files listing(const std::string& dir) {
  Files out;
  DIR* d = opendir(dir.c_str());
  while (dirent* e = readdir(d)) {
    std::string name = e->d_name;
    if (name != "." && name != "..") out[name] = readBytes(dir + "/" + name);
  }
  closedir(d);
  return out;
}

void lay(const std::string& dir, const Files& files) {
  for (const auto& [name, bytes] : listing(dir)) unlink((dir + "/" + name).c_str());
  for (const auto& [name, bytes] : files) writeBytes(dir + "/" + name, bytes);
}

std::string show(const Files& files) {
  std::string text;
  for (const auto& [name, bytes] : files) text += name + "=" + bytes.substr(0, 12) + " ";
  return text;
}

const int KINDS[] = {ENOSPC, EIO, EINTR, EAGAIN, EPERM, ATOMIC_SHORT};

struct Tally {
  int trials = 0, oldState = 0, newState = 0;
};

// Runs `save` once cleanly to count its calls, then once for every call
// and every failure kind, each time from `before`: the result must be
// `before` or `after` exactly (and `after` whenever save reported success).
// `link` (when set) is run after laying the files, for fixtures of links.
Tally sweep(const std::string& dir, const Files& before, const Files& after,
            const std::function<bool()>& save, const std::function<void()>& link = {}) {
  Tally t;
  lay(dir, before);
  if (link) link();
  ATOMICFAILCALL(0, 0);
  EXPECT_TRUE(save());
  int calls = ATOMICCALLS();
  EXPECT_EQ(listing(dir), after) << "a clean save";
  for (int n = 1; n <= calls; ++n) {
    for (int err : KINDS) {
      lay(dir, before);
      if (link) link();
      ATOMICFAILCALL(n, err);
      bool ok = save();
      Files now = listing(dir);
      ++t.trials;
      bool isOld = now == before, isNew = now == after;
      t.oldState += isOld;
      t.newState += isNew;
      EXPECT_TRUE(isOld || isNew) << "call " << n << " of " << calls << ", error " << err << ": "
                                  << show(now);
      if (ok) {
        EXPECT_TRUE(isNew) << "call " << n << ", error " << err << " reported success";
      }
    }
  }
  ATOMICFAILCALL(0, 0);
  std::printf("[ sweep    ] %d calls x %zu kinds: %d trials, %d old, %d new\n", calls,
              sizeof KINDS / sizeof KINDS[0], t.trials, t.oldState, t.newState);
  return t;
}

class CommitFaults : public ::testing::Test {
 protected:
  void TearDown() override {
    ATOMICFAILCALL(0, 0);
    resetAtomicWrite();
  }
  std::string at(const std::string& name) { return scratch.at(name); }
  bool save(const std::string& name, const std::string& bytes, const std::string& backup) {
    AtomicFile f;
    return f.begin(at(name)) && f.write(bytes.data(), bytes.size()) &&
           f.commit(backup.empty() ? backup : at(backup));
  }
  ScratchDir scratch{"panocf.", false};
};

TEST_F(CommitFaults, OneFileIsOldOrNewAtEveryCall) {
  const struct Case {
    const char* what;
    Files before;
    const char* backup;
    bool hardLinkedBackup;
    Files after;
  } cases[] = {
      {"replaced, the old backup replaced", {{"A.PN", "old"}, {"A.BAK", "older"}}, "A.BAK", false,
       {{"A.PN", "new"}, {"A.BAK", "old"}}},
      {"replaced, the first backup", {{"A.PN", "old"}}, "A.BAK", false, {{"A.PN", "new"}, {"A.BAK", "old"}}},
      {"replaced, the backup a hard link of the target", {{"A.PN", "old"}, {"A.BAK", "old"}}, "A.BAK", true,
       {{"A.PN", "new"}, {"A.BAK", "old"}}},
      {"replaced without a backup", {{"A.PN", "old"}, {"A.BAK", "older"}}, "", false,
       {{"A.PN", "new"}, {"A.BAK", "older"}}},
      {"a new file", {{"A.BAK", "older"}}, "A.BAK", false, {{"A.PN", "new"}, {"A.BAK", "older"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto link = [&] {
      if (!c.hardLinkedBackup) return;
      unlink(at("A.BAK").c_str());
      ::link(at("A.PN").c_str(), at("A.BAK").c_str());
    };
    Tally t = sweep(scratch.path(), c.before, c.after, [&] { return save("A.PN", "new", c.backup); },
                    link);
    EXPECT_GT(t.oldState, 0);
  }
}

// A replaced file whose mode a new file would not get: the commit sets it
// with a call of its own, and a failure there or anywhere else leaves the
// old file with its mode, or the new one with the same mode.
TEST_F(CommitFaults, AModeToSetIsOldOrNewAtEveryCall) {
  auto callsOfASave = [&](mode_t mode) {
    lay(scratch.path(), {{"A.PN", "old"}});
    chmod(at("A.PN").c_str(), mode);
    ATOMICFAILCALL(0, 0);
    EXPECT_TRUE(save("A.PN", "new", ""));
    return ATOMICCALLS();
  };
  const UmaskScope scope(022);
  EXPECT_EQ(callsOfASave(0600), callsOfASave(0644) + 1) << "the mode is set only where it differs";
  Tally t = sweep(
      scratch.path(), {{"A.PN", "old"}}, {{"A.PN", "new"}},
      [&] {
        bool ok = save("A.PN", "new", "");
        struct stat st;
        EXPECT_EQ(stat(at("A.PN").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0600u) << (ok ? "the new file" : "the old file");
        return ok;
      },
      [&] { chmod(at("A.PN").c_str(), 0600); });
  EXPECT_GT(t.oldState, 0);
  EXPECT_GT(t.newState, 0);
}

TEST_F(CommitFaults, APairIsOldOrNewAtEveryCall) {
  const struct Case {
    const char* what;
    Files before;
    Files after;
  } cases[] = {
      {"both replaced, the code backed up",
       {{"C.MRD", "old code"}, {"C.BAK", "older code"}, {"C.SIF", "old image"}},
       {{"C.MRD", "new code"}, {"C.BAK", "old code"}, {"C.SIF", "new image"}}},
      {"the code new, the image replaced",
       {{"C.SIF", "old image"}}, {{"C.MRD", "new code"}, {"C.SIF", "new image"}}},
      {"both new", {}, {{"C.MRD", "new code"}, {"C.SIF", "new image"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sweep(scratch.path(), c.before, c.after, [&] {
      AtomicFile code, image;
      return code.begin(at("C.MRD")) && code.write("new code", 8) && image.begin(at("C.SIF")) &&
             image.write("new image", 9) && code.commitWith(image, at("C.BAK"));
    });
  }
}

// A backup that is a second name of its target: however often that comes
// back, a save leaves the target and its backup and nothing else.
TEST_F(CommitFaults, AHardLinkedBackupLeavesNoStrayFile) {
  writeBytes(at("A.PN"), "0");
  for (int i = 1; i <= 100; ++i) {
    unlink(at("A.BAK").c_str());
    ASSERT_EQ(::link(at("A.PN").c_str(), at("A.BAK").c_str()), 0);
    ASSERT_TRUE(save("A.PN", std::to_string(i), "A.BAK"));
  }
  EXPECT_EQ(listing(scratch.path()), (Files{{"A.PN", "100"}, {"A.BAK", "99"}}));
}

// Where the replaced file can get no second name (a file system without
// hard links refuses the link), its backup is a synced copy; when the copy
// cannot be made either, the target and the old backup stay as they were.
TEST_F(CommitFaults, ABackupCopyInsteadOfALink) {
  const Files before{{"A.PN", "old"}, {"A.BAK", "older"}};
  lay(scratch.path(), before);
  ATOMICFAILCALL(0, 0);
  ASSERT_TRUE(save("A.PN", "new", "A.BAK"));
  const int calls = ATOMICCALLS();
  int link = 0;  // the call whose refusal makes the writer copy: more calls follow
  for (int n = 1; n <= calls && !link; ++n) {
    lay(scratch.path(), before);
    ATOMICFAILCALL(n, EPERM);
    if (save("A.PN", "new", "A.BAK") && ATOMICCALLS() > calls) link = n;
  }
  ASSERT_GT(link, 0) << "no call was the link";
  EXPECT_EQ(listing(scratch.path()), (Files{{"A.PN", "new"}, {"A.BAK", "old"}})) << "the copy is the backup";
  for (int err : {ENOSPC, EIO}) {
    lay(scratch.path(), before);
    ATOMICFAILCALL(link, err, 2);  // the link, then the copy's own file
    EXPECT_FALSE(save("A.PN", "new", "A.BAK"));
    EXPECT_EQ(listing(scratch.path()), before) << err;
  }
}

// When the backup cannot take the replaced file and the target cannot take
// it back either (every rename from the backup's on refused), the replaced
// version stays under the name kept() gives: no version is missing.
TEST_F(CommitFaults, AVersionThatCannotBePutBackIsKeptUnderAName) {
  lay(scratch.path(), {{"A.PN", "old"}, {"A.BAK", "older"}});
  ATOMICFAILCALL(0, 0);
  ASSERT_TRUE(save("A.PN", "new", "A.BAK"));
  int calls = ATOMICCALLS();  // ... rename, rename (the backup), then the directory sync
  lay(scratch.path(), {{"A.PN", "old"}, {"A.BAK", "older"}});
  ATOMICFAILCALL(calls - 2, EIO, 3);
  AtomicFile f;
  ASSERT_TRUE(f.begin(at("A.PN")) && f.write("new", 3));
  EXPECT_FALSE(f.commit(at("A.BAK")));
  EXPECT_EQ(f.error(), EIO);
  ASSERT_FALSE(f.kept().empty());
  Files now = listing(scratch.path());
  EXPECT_EQ(now.size(), 3u);
  EXPECT_EQ(now["A.PN"], "new");
  EXPECT_EQ(now["A.BAK"], "older");
  EXPECT_EQ(readBytes(f.kept()), "old");
}

// The converter: the code, its image and the code's backup, swept over
// every call of its commit; it names the file that failed.
class ConvertFaults : public FaultSession {
 protected:
  static int convert(std::vector<std::string> words, std::string* err = nullptr) {
    words.insert(words.begin(), "pano-convert");
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    testing::internal::CaptureStderr();
    int status = CONVERTMAIN(static_cast<int>(argv.size()), argv.data());
    std::string text = testing::internal::GetCapturedStderr();
    if (err) *err = text;
    return status;
  }
  // The sample design saved by F2 S as IN.PN, the input of the runs.
  static void saveInput() { saveSample("IN"); }
  ScratchDir scratch{"panocvf."};
};

TEST_F(ConvertFaults, CodeAndImageAreOldOrNewAtEveryCall) {
  saveInput();
  std::string in = readBytes("IN.PN");
  ASSERT_FALSE(in.empty());
  ASSERT_EQ(convert({"IN.PN", "OUT.MRD"}), 0);
  Files fresh = listing(scratch.path());
  Files before{{"IN.PN", in}, {"OUT.MRD", "old code"}, {"OUT.BAK", "older"}, {"OUT.SIF", "old image"}};
  Files after{{"IN.PN", in}, {"OUT.MRD", fresh["OUT.MRD"]}, {"OUT.BAK", "old code"}, {"OUT.SIF", fresh["OUT.SIF"]}};
  sweep(scratch.path(), before, after, [] { return convert({"IN.PN", "OUT.MRD"}) == 0; });
}

// Every output of one file, swept over every call of its commit: the old
// file with its backup, or the new file with the old one as its backup.
TEST_F(ConvertFaults, EveryOneFileOutputIsOldOrNewAtEveryCall) {
  saveInput();
  const std::string in = readBytes("IN.PN");
  const struct {
    std::vector<std::string> words;
    const char* out;
  } cases[] = {
      {{"IN.PN", "OUT.PN"}, "OUT.PN"},
      {{"IN.PN", "OUT.PRG"}, "OUT.PRG"},
      {{"-t", "hbprg", "IN.PN", "OUT.PRG"}, "OUT.PRG"},
      {{"IN.PN", "OUT.FMT"}, "OUT.FMT"},
      {{"IN.PN", "OUT.TXT"}, "OUT.TXT"},
      {{"-t", "utf8", "IN.PN", "OUT.TXT"}, "OUT.TXT"},
      {{"IN.PN", "OUT.HTML"}, "OUT.HTML"},
      {{"IN.PN", "OUT.ANS"}, "OUT.ANS"},
  };
  for (const auto& c : cases) {
    const Files before{{"IN.PN", in}, {c.out, "old"}, {"OUT.BAK", "older"}};
    lay(scratch.path(), before);
    ATOMICFAILCALL(0, 0);
    ASSERT_EQ(convert(c.words), 0) << c.out;
    const Files after = listing(scratch.path());
    ASSERT_EQ(after.size(), 3u) << c.out << ": " << show(after);
    EXPECT_EQ(after.at("OUT.BAK"), "old") << c.out;
    EXPECT_NE(after.at(c.out), "old") << c.out;
    const Tally t = sweep(scratch.path(), before, after, [&] { return convert(c.words) == 0; });
    EXPECT_GT(t.oldState, 0) << c.out;
    EXPECT_GT(t.newState, 0) << c.out;
  }
}

TEST_F(ConvertFaults, AHardLinkedBackupLeavesNoStrayFile) {
  saveInput();
  ASSERT_EQ(convert({"IN.PN", "OUT.PRG"}), 0);
  for (int i = 0; i < 100; ++i) {
    unlink("OUT.BAK");
    ASSERT_EQ(::link("OUT.PRG", "OUT.BAK"), 0);
    ASSERT_EQ(convert({"IN.PN", "OUT.PRG"}), 0);
  }
  Files now = listing(scratch.path());
  std::vector<std::string> names;
  for (const auto& [name, bytes] : now) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"IN.PN", "OUT.BAK", "OUT.PRG"}));
  EXPECT_EQ(now["OUT.BAK"], now["OUT.PRG"]);
}

TEST_F(ConvertFaults, TheFailureIsNamedWithItsOwnReason) {
  saveInput();
  ASSERT_EQ(convert({"IN.PN", "OUT.MRD"}), 0);
  ATOMICFAILCALL(0, 0);
  ASSERT_EQ(convert({"IN.PN", "OUT.MRD"}), 0);
  // The calls of a converter run with a backup: open and write the code, open
  // and write the image, then the commit. The second open is the image's.
  const struct Case {
    int call;
    int err;
    const char* message;
  } cases[] = {
      {1, ENOSPC, "pano-convert: OUT.MRD: cannot create: No space left on device\n"},
      {2, EFBIG, "pano-convert: OUT.MRD: not fully written: File too large\n"},
      {3, EACCES, "pano-convert: OUT.SIF: cannot create: Permission denied\n"},
      {4, ENOSPC, "pano-convert: OUT.SIF: not fully written: No space left on device\n"},
  };
  Files kept = listing(scratch.path());
  for (const Case& c : cases) {
    ATOMICFAILCALL(c.call, c.err);
    std::string err;
    EXPECT_EQ(convert({"IN.PN", "OUT.MRD"}, &err), 1);
    EXPECT_EQ(err, c.message);
    EXPECT_EQ(listing(scratch.path()), kept) << c.message;
  }
  // A failure of the commit names its file and reason too, never a
  // generic input/output error.
  for (int n = 5; n < 30; ++n) {
    ATOMICFAILCALL(n, EDQUOT);
    std::string err;
    if (convert({"IN.PN", "OUT.MRD"}, &err) == 0) continue;
    EXPECT_NE(err.find(": Disk quota exceeded\n"), std::string::npos) << err;
    EXPECT_EQ(err.find("Input/output"), std::string::npos) << err;
    // The directory is synced once the names are given, at the end of the run.
    if (err.find("cannot sync the directory") == std::string::npos) {
      EXPECT_NE(err.find(": not fully written: "), std::string::npos) << err;
      EXPECT_EQ(listing(scratch.path()), kept) << err;
    }
  }
}

// The outputs' directory is synced once, at the end of the run: when its
// open or its fsync fails, the run names the directory and the reason and
// fails, with the outputs already new under their names.
TEST_F(ConvertFaults, AFailedDirectorySyncIsNamedAndFailsTheRun) {
  saveInput();
  ATOMICFAILCALL(0, 0);
  ASSERT_EQ(convert({"--no-backup", "IN.PN", "OUT.MRD"}), 0);
  const Files fresh = listing(scratch.path());
  const Files before{{"IN.PN", fresh.at("IN.PN")}, {"OUT.MRD", "old code"}, {"OUT.SIF", "old image"}};
  lay(scratch.path(), before);
  ATOMICFAILCALL(0, 0);
  ASSERT_EQ(convert({"--no-backup", "IN.PN", "OUT.MRD"}), 0);
  const int calls = ATOMICCALLS();  // ..., the directory's open, its fsync
  for (int call : {calls - 1, calls}) {
    lay(scratch.path(), before);
    ATOMICFAILCALL(call, EIO);
    std::string err;
    EXPECT_EQ(convert({"--no-backup", "IN.PN", "OUT.MRD"}, &err), 1) << "call " << call;
    EXPECT_EQ(err, "pano-convert: .: cannot sync the directory: Input/output error\n") << "call " << call;
    EXPECT_EQ(listing(scratch.path()), fresh) << "call " << call;
  }
}

// The replaced version that neither the backup nor the target could take
// back is named after the failure, and holds the old bytes.
TEST_F(ConvertFaults, AVersionKeptUnderANameIsNamed) {
  saveInput();
  const Files before{{"IN.PN", readBytes("IN.PN")}, {"OUT.PRG", "old"}, {"OUT.BAK", "older"}};
  lay(scratch.path(), before);
  ATOMICFAILCALL(0, 0);
  ASSERT_EQ(convert({"IN.PN", "OUT.PRG"}), 0);
  const std::string fresh = readBytes("OUT.PRG");
  const int calls = ATOMICCALLS();  // ..., the backup's rename, the directory's open, its fsync
  lay(scratch.path(), before);
  ATOMICFAILCALL(calls - 2, EIO, 2);  // the backup's rename, then the one putting the target back
  std::string err;
  EXPECT_EQ(convert({"IN.PN", "OUT.PRG"}, &err), 1);
  const std::string head = "pano-convert: OUT.PRG: not fully written: Input/output error; the replaced version is kept as ";
  ASSERT_EQ(err.substr(0, head.size()), head) << err;
  ASSERT_EQ(err.back(), '\n');
  const std::string kept = err.substr(head.size(), err.size() - head.size() - 1);
  EXPECT_EQ(readBytes(kept), "old") << kept;
  EXPECT_EQ(readBytes("OUT.PRG"), fresh);
  EXPECT_EQ(readBytes("OUT.BAK"), "older");
  EXPECT_EQ(listing(scratch.path()).size(), 4u);
}

TEST_F(ConvertFaults, AFifoTargetIsNotARegularFile) {
  saveInput();
  ASSERT_EQ(mkfifo("PIPE.PRG", 0644), 0);
  ASSERT_EQ(symlink("PIPE.PRG", "LINK.PRG"), 0);
  ASSERT_EQ(mkfifo("F.BAK", 0644), 0);
  writeBytes("F.PRG", "old");
  const struct Case {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"IN.PN", "PIPE.PRG"}, "pano-convert: PIPE.PRG: not a regular file\n"},
      {{"--no-backup", "IN.PN", "PIPE.PRG"}, "pano-convert: PIPE.PRG: not a regular file\n"},
      {{"IN.PN", "LINK.PRG"}, "pano-convert: LINK.PRG: not a regular file\n"},
      {{"IN.PN", "F.PRG"}, "pano-convert: F.PRG: cannot make the backup copy (F.BAK): not a regular file\n"},
  };
  for (const Case& c : cases) {
    std::string err;
    EXPECT_EQ(convert(c.args, &err), 1);
    EXPECT_EQ(err, c.message);
  }
  EXPECT_EQ(readBytes("F.PRG"), "old");
}

// Through the file layer, the kept version is named on the top line after
// the failure itself.
TEST_F(ConvertFaults, TheEditorNamesAVersionKeptUnderAName) {
  writeBytes("OUT.TXT", "old");
  writeBytes("OUT.BAK", "older");
  ATOMICFAILCALL(0, 0);
  ASSERT_EQ(BACKUPATCLOSE("OUT.TXT"), 0);
  ASSERT_EQ(CREATE("OUT.TXT"), 0);
  int f = OPEN("OUT.TXT", MODE_WRITE);
  BPUTN(f, "new", 3);
  ASSERT_EQ(BPUT(f, -1), 0);
  int calls = ATOMICCALLS();  // the backup's rename is the third call from the end
  writeBytes("OUT.TXT", "old");
  writeBytes("OUT.BAK", "older");
  ASSERT_EQ(BACKUPATCLOSE("OUT.TXT"), 0);
  ASSERT_EQ(CREATE("OUT.TXT"), 0);
  f = OPEN("OUT.TXT", MODE_WRITE);
  BPUTN(f, "new", 3);
  ATOMICFAILCALL(calls - 3, EIO, 3);  // counted after the temporary file was opened
  headless().push(' ');                    // for the failure's message
  EXPECT_THROW(BPUT(f, -1), ScriptEnd);    // the second message waits
  EXPECT_EQ(rowText(1).substr(0, 27), "The old version is kept as ");
  EXPECT_NE(rowText(1).find(".tmp.bak"), std::string::npos) << rowText(1);
  resetFileLayer();
  EXPECT_EQ(readBytes("OUT.TXT"), "new");
  EXPECT_EQ(readBytes("OUT.BAK"), "older");
}

// F2 M S in the editor: the code waits for its image, and both take their
// names together; a failed image leaves the old code, its backup and the
// old image byte for byte.
class EditorPair : public ConvertFaults {
 protected:
  // F2 M S, the offered name, the overwrite question when the code exists,
  // then keys enough for any message's wait.
  static void generate() { generateBy({'M', 'S'}, "FORM.MRD"); }
  // The design saved as FORM.PN, then generated once: the new code and image.
  Files newFiles() {
    saveSample("FORM");
    generate();
    Files made = listing(scratch.path());
    EXPECT_EQ(made.count("FORM.SIF"), 1u);
    return made;
  }
};

TEST_F(EditorPair, CodeAndImageAreOldOrNewAtEveryCall) {
  Files after = newFiles();
  Files before = after;
  before["FORM.MRD"] = "old code";
  before["FORM.BAK"] = "older";
  before["FORM.SIF"] = "old image";
  after["FORM.BAK"] = "old code";
  bool clean = true;
  sweep(scratch.path(), before, after, [&] {
    generate();
    bool first = clean;
    clean = false;
    return first;
  });
}

// The pair's report names the file whose step failed: the code for its
// backup, the image for its own rename.
TEST_F(EditorPair, TheReportNamesTheFileThatFailed) {
  Files made = newFiles();
  ATOMICFAILCALL(0, 0);
  generate();
  int calls = ATOMICCALLS();  // ... the two renames, the backup's, the directory sync (2)
  const struct {
    int call;
    const char* shown;
  } cases[] = {
      {calls - 2, "Operation not permitted: FORM.MRD not fully written. "},
      {calls - 3, "Operation not permitted: FORM.SIF not fully written. "},
  };
  for (const auto& c : cases) {
    Files before = made;
    before["FORM.BAK"] = "older";
    lay(scratch.path(), before);
    ATOMICFAILCALL(c.call, EPERM);
    headless().push({KEY_F2, 'M', 'S', KEY_ENTER, 'Y'});
    runKeys();  // ends in the failure's wait
    EXPECT_EQ(rowText(1).substr(0, std::strlen(c.shown)), c.shown);
    headless().push({' '});
    runKeys();
    EXPECT_EQ(listing(scratch.path()), before) << c.shown;
  }
}

TEST_F(EditorPair, AnImageOverAFileSizeLimitLeavesBothOldFiles) {
  Files made = newFiles();
  ASSERT_LT(made["FORM.MRD"].size(), 3072u) << "the code must fit under the limit";
  Files before = made;
  before["FORM.MRD"] = "old code";
  before["FORM.BAK"] = "older";
  before["FORM.SIF"] = "old image";
  lay(scratch.path(), before);
  struct rlimit saved;
  getrlimit(RLIMIT_FSIZE, &saved);
  auto oldAction = signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  small.rlim_cur = 3072;  // the 4096-byte image no longer fits
  setrlimit(RLIMIT_FSIZE, &small);
  headless().push({KEY_F2, 'M', 'S', KEY_ENTER, 'Y'});
  runKeys();
  std::string shown = rowText(1);
  headless().push({' ', ' '});
  runKeys();
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, oldAction);
  EXPECT_EQ(shown.substr(0, 41), "Can't write screen image file FORM.SIF (a");
  EXPECT_EQ(listing(scratch.path()), before);
}

}  // namespace
}  // namespace pano::test
