// The file layer against real files in a scratch directory: DOS names and
// their host mapping, the record layer, the buffered reader and writer, the
// backup, and writes that fail (/dev/full, a file size limit, a small tmpfs).
#include <gtest/gtest.h>
#include <dirent.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/display.h"
#include "files/atomicwrite.h"
#include "files/filelayer.h"
#include "support/scratchdir.h"
#include "support/testscreen.h"

using namespace pano;
using namespace pano::test;

namespace {

std::string pattern(int n) {
  std::string s(n, 0);
  for (int i = 0; i < n; ++i) s[i] = static_cast<char>((i * 7 + i / 256) & 0xFF);
  return s;
}

// The size of the temporary file a new file is written to before it takes
// its name (-1 when there is none).
long writtenSoFar(const std::string& name) {
  DIR* d = opendir(".");
  long size = -1;
  while (dirent* e = readdir(d)) {
    std::string entry = e->d_name;
    struct stat st;
    if (entry.rfind("." + name + ".", 0) == 0 && stat(entry.c_str(), &st) == 0) size = st.st_size;
  }
  closedir(d);
  return size;
}

// A scratch directory made the current one, so relative DOS names land in it;
// dos is the same directory as an absolute DOS directory text.
class FileLayer : public ::testing::Test {
 protected:
  void SetUp() override {
    freshSession();
  }
  void TearDown() override {
    resetFileLayer();
    umount2(at("small").c_str(), MNT_DETACH);
  }
  std::string at(const std::string& name) { return scratch.at(name); }

  ScratchDir scratch{"panofl."};
  std::string dir = scratch.path(), dos = scratch.dos();
};

// ---- names -------------------------------------------------------------------

struct NameCase {
  const char* name;
  int result;
  const char* field;  // the 11 name and extension bytes on success
};

TEST_F(FileLayer, ParseNameRules) {
  const NameCase cases[] = {
      {"MY.PN", 0, "MY      PN "},
      {"my.pn", 0, "MY      PN "},
      {"A B", 0, "A          "},          // a blank ends the name
      {"A\tB.PN", 0, "A          "},
      {"COM3", 0, "COM3       "},
      {"CONX.TXT", 0, "CONX    TXT"},
      {"A.", 0, "A          "},            // an empty extension is allowed
      {"X.ABCD", 0, "X       ABC"},          // further extension characters are ignored
      {"ABCDEFGHIJ", 0, "ABCDEFGHIJ "},    // a long name runs into the extension bytes
      {"ABCDEFGHIJ.X", 0, "ABCDEFGHX  "},  // and a given extension overwrites from byte 9
      {"@:A", 0, "A          "},
      {"b:$#%&@-_!", 0, "$#%&@-_!   "},
      {"SUB\\X.PN", -1, nullptr},          // relative directory
      {"A+B", -1, nullptr},
      {"A,B", -1, nullptr},
      {"A*.PN", -1, nullptr},
      {".PN", -1, nullptr},
      {"", -1, nullptr},
      {"C:", -1, nullptr},
      {"P:A", -1, nullptr},                // drives stop at O
      {"\\NO_SUCH_DIR_HERE\\A.PN", -1, nullptr},
  };
  for (const auto& c : cases) {
    FileControl fcb;
    int keysBefore = static_cast<int>(headless().keys.size());
    ASSERT_EQ(PARSENAME(c.name, &fcb), c.result) << c.name;
    EXPECT_EQ(static_cast<int>(headless().keys.size()), keysBefore) << c.name << " read a key";
    if (c.field) {
      EXPECT_EQ(std::string(fcb.name, 11), c.field) << c.name;
    }
  }
}

TEST_F(FileLayer, DeviceNamesAreRefusedOnRow25AfterAKey) {
  for (const char* name : {"PRN.TXT", "con", "Lpt1", "C:NUL", "aux"}) {
    freshSession();
    SETPOS(25, 3);
    curAttr = 0x1E00;
    PUTSTR("what row 25 showed");  // comes back as it was after the key
    curAttr = 0x0700;
    std::string before = rowText(25);
    FileControl fcb;
    headless().push('x');
    EXPECT_EQ(PARSENAME(name, &fcb), -1) << name;
    EXPECT_TRUE(headless().keys.empty()) << name << " did not wait for a key";
    EXPECT_EQ(rowText(25), before) << name;
    EXPECT_EQ(attrAt(25, 3), 0x1E) << name;
  }
  // While it waits, row 25 names the file part as typed.
  freshSession();
  FileControl fcb;
  EXPECT_THROW(PARSENAME("C:prn.txt", &fcb), ScriptEnd);
  EXPECT_EQ(rowText(25).substr(0, 67),
            "prn.txt contains a DOS device name -- cannot open. Type any key..  ");
  EXPECT_EQ(attrAt(25, 1), 0x0F);

  // A long file part never runs past column 80, which would scroll the screen.
  freshSession();
  SETPOS(24, 1);
  PUTSTR("ROW 24");
  EXPECT_THROW(PARSENAME("PRN.ABCDEFGHIJKLMNOPQRSTUVWXYZ0123", &fcb), ScriptEnd);
  EXPECT_EQ(rowText(24).substr(0, 6), "ROW 24");
  EXPECT_EQ(rowText(25), "PRN.ABCDEFGHIJKLMNOPQ contains a DOS device name -- cannot open. Type any key.. ");
}

TEST_F(FileLayer, DirectoriesMapOntoHostPathsCaseInsensitively) {
  mkdir(at("screens").c_str(), 0755);
  writeBytes(at("screens/my.pn"), "lower");
  FileControl fcb;
  ASSERT_EQ(PARSENAME((dos + "SCREENS\\MY.PN").c_str(), &fcb), 0);
  EXPECT_EQ(std::string(fcb.dirText), dos.substr(0, dos.size()) + "SCREENS");
  EXPECT_EQ(std::string(fcb.hostDir), at("screens"));

  char cwdBefore[4096], cwdAfter[4096];
  getcwd(cwdBefore, sizeof cwdBefore);
  int f = OPEN(("C:" + dos + "SCREENS\\MY.PN").c_str(), MODE_READ);
  getcwd(cwdAfter, sizeof cwdAfter);
  ASSERT_GE(f, 0);
  EXPECT_STREQ(cwdBefore, cwdAfter);
  EXPECT_EQ(FILESIZE(f), 5);
  CLOSE(f);

  // The root alone, and a directory text longer than 30 characters.
  ASSERT_EQ(PARSENAME("\\TMP", &fcb), 0);
  EXPECT_STREQ(fcb.hostDir, "/");
  EXPECT_EQ(PARSENAME("\\ABCDEFGHIJ\\ABCDEFGHIJ\\ABCDEFGHIJ\\X", &fcb), -1);
}

TEST_F(FileLayer, ExactCaseIsPreferredAndNewFilesKeepTheNameAsGiven) {
  writeBytes(at("a.pn"), "lower");
  writeBytes(at("A.PN"), "upper");
  writeBytes(at("data.txt"), "data");
  auto readAll = [](const char* name) {
    int f = OPEN(name, MODE_READ);
    std::string s;
    for (int c; f >= 0 && (c = BGET(f)) >= 0;) s += static_cast<char>(c);
    BGETEND(f);
    CLOSE(f);
    return s;
  };
  EXPECT_EQ(readAll("A.PN"), "upper");
  EXPECT_EQ(readAll("a.pn"), "lower");
  EXPECT_EQ(readAll("DATA.TXT"), "data");
  EXPECT_EQ(OPEN("MISSING.PN", MODE_READ), -1);

  // A created file takes its name when the file opened on it is closed.
  auto create = [](const char* name) {
    ASSERT_EQ(CREATE(name), 0) << name;
    int f = OPEN(name, MODE_WRITE);
    ASSERT_GE(f, 0) << name;
    EXPECT_EQ(BPUT(f, -1), 0) << name;
  };
  ASSERT_EQ(CREATE("NEW.PN"), 0);
  EXPECT_FALSE(fileExists(at("NEW.PN")));
  create("NEW.PN");
  EXPECT_TRUE(fileExists(at("NEW.PN")));
  create("Mixed.Txt");
  EXPECT_TRUE(fileExists(at("Mixed.Txt")));
  // CREATE of an existing file (found case-insensitively) empties it.
  create("DATA.TXT");
  EXPECT_EQ(readBytes(at("data.txt")), "");
  EXPECT_FALSE(fileExists(at("DATA.TXT")));

  EXPECT_EQ(DELETE("new.pn"), 1);
  EXPECT_FALSE(fileExists(at("NEW.PN")));
  EXPECT_EQ(DELETE("NEW.PN"), 0);
}

// ---- record layer -----------------------------------------------------------

TEST_F(FileLayer, HostNamesAreUsedAsTheyStand) {
  writeBytes(at("Quarterly.Sales.form.pn"), "long");
  writeBytes(at("con"), "device word");
  writeBytes(at("A.PN"), "upper");
  HOSTNAMES(true);
  auto readAll = test::readThroughFileLayer;
  EXPECT_EQ(readAll(at("Quarterly.Sales.form.pn")), "long");
  EXPECT_EQ(readAll(at("con")), "device word") << "no device names among host paths";
  EXPECT_EQ(readAll(at("a.pn")), "(refused)") << "no case-insensitive matching";
  // A new file under a long lower-case name, then replaced keeping its
  // backup: the last extension of the file part becomes .BAK.
  const std::string out = at("Quarterly.Sales.form.prg");
  for (const char* text : {"first", "second"}) {
    if (EXISTS(out.c_str())) {
      ASSERT_EQ(BACKUPATCLOSE(out.c_str()), 0);
    }
    ASSERT_EQ(CREATE(out.c_str()), 0);
    int f = OPEN(out.c_str(), MODE_WRITE);
    ASSERT_GE(f, 0);
    BPUTS(f, text);
    ASSERT_EQ(BPUT(f, -1), 0);
  }
  EXPECT_EQ(readBytes(out), "second");
  EXPECT_EQ(readBytes(at("Quarterly.Sales.form.BAK")), "first");
  EXPECT_EQ(BACKUP(at("Quarterly.Sales.form.pn").c_str()), 0);
  EXPECT_EQ(readBytes(at("Quarterly.Sales.form.BAK")), "long");
  resetFileLayer();  // back to DOS names
  EXPECT_EQ(readAll("a.pn"), "upper");
}

TEST_F(FileLayer, RecordsAndExactLengthClose) {
  writeBytes(at("R.DAT"), pattern(700));
  int f = OPEN("R.DAT", MODE_READWRITE);
  ASSERT_EQ(f, 0);  // the lowest free slot
  std::vector<uint8_t> buf(3 * RECORD_SIZE, 0xEE);
  EXPECT_EQ(READ(f, buf.data(), 0), 0);
  EXPECT_EQ(READ(f, buf.data(), -1), 0);  // no count, nothing read
  EXPECT_EQ(buf[0], 0xEE);
  EXPECT_EQ(READ(f, buf.data(), 3), 2);  // the partial second record ends the call
  EXPECT_EQ(std::string(buf.begin(), buf.begin() + 700), pattern(700));
  EXPECT_EQ(buf[700], 0);
  SEEK(f, 0);
  EXPECT_EQ(WRITE(f, buf.data(), 3), 3);
  EXPECT_EQ(FILESIZE(f), 3 * RECORD_SIZE);
  EXPECT_EQ(CLOSESIZE(f, 700), 0);
  EXPECT_EQ(readBytes(at("R.DAT")), pattern(700));
  EXPECT_EQ(CLOSE(f), 0);  // no longer open: nothing happens
  EXPECT_EQ(CLOSE(25), 0);
}

TEST_F(FileLayer, MisuseEndsTheProgram) {
  writeBytes(at("R.DAT"), "x");
  uint8_t buf[RECORD_SIZE];
  EXPECT_THROW(OPEN("R.DAT", 3), FatalError);
  EXPECT_THROW(READ(4, buf, 1), FatalError);
  EXPECT_THROW(WRITE(4, buf, 1), FatalError);
  EXPECT_THROW(SEEK(4, 0), FatalError);
  int r = OPEN("R.DAT", MODE_READ);
  int w = OPEN("R.DAT", MODE_WRITE);
  EXPECT_THROW(WRITE(r, buf, 1), FatalError);
  EXPECT_THROW(READ(w, buf, 1), FatalError);
  EXPECT_THROW(BGET(w), FatalError);
  EXPECT_THROW(BPUT(r, 'x'), FatalError);
  EXPECT_THROW(RENAME("A+B", "C"), FatalError);
  EXPECT_THROW(RENAME("R.DAT", "C,D"), FatalError);
  for (int i = 2; i < MAX_FILES; ++i) ASSERT_EQ(OPEN("R.DAT", MODE_READ), i);
  try {
    OPEN("R.DAT", MODE_READ);
    FAIL() << "a 21st file was opened";
  } catch (const FatalError& e) {
    EXPECT_STREQ(e.what(), "OPEN: OUT OF FCB's");
  }
  void* block = ALLOC(16);
  char fake[64] = {0};
  EXPECT_THROW(FREE(fake + 32), FatalError);
  FREE(block);
  EXPECT_THROW(ALLOC(0xFF01), FatalError);
}

// ---- buffered reader ----------------------------------------------------------

TEST_F(FileLayer, ReaderGivesEveryByteThenMinusOne) {
  for (int size : {0, 1, 300, 512, 1023, 1024, 1025, 3000}) {
    std::string bytes = pattern(size);
    writeBytes(at("IN.TXT"), bytes);
    int f = OPEN("IN.TXT", MODE_READ);
    std::string got;
    for (int c; (c = BGET(f)) >= 0;) got += static_cast<char>(c);
    EXPECT_EQ(got, bytes) << size;
    EXPECT_EQ(BGET(f), -1) << size;  // stays at the end
    BGETEND(f);
    CLOSE(f);
  }
}

TEST_F(FileLayer, UngetAtTheEndAndHighBytes) {
  std::string bytes;
  for (int i = 0x80; i <= 0xFF; ++i) bytes += static_cast<char>(i);
  bytes = pattern(300 - static_cast<int>(bytes.size())) + bytes;
  writeBytes(at("IN.TXT"), bytes);
  int f = OPEN("IN.TXT", MODE_READ);
  for (int i = 0; i < 299; ++i) ASSERT_EQ(BGET(f), static_cast<unsigned char>(bytes[i]));
  EXPECT_EQ(BGET(f), 0xFF);
  BUNGET();
  EXPECT_EQ(BGET(f), 0xFF);  // comes back once more
  EXPECT_EQ(BGET(f), -1);
  BUNGET();  // after -1 nothing is pushed back
  EXPECT_EQ(BGET(f), -1);
  BGETEND(f);
  CLOSE(f);

  // Across a buffer load: the first byte of the second kilobyte.
  writeBytes(at("IN.TXT"), pattern(1500));
  f = OPEN("IN.TXT", MODE_READ);
  std::vector<uint8_t> first(1025);
  BGETN(f, first.data(), 1025);
  BUNGET();
  EXPECT_EQ(BGET(f), static_cast<unsigned char>(pattern(1500)[1024]));
  EXPECT_EQ(BGETW(f), (static_cast<unsigned char>(pattern(1500)[1026]) << 8) |
                          static_cast<unsigned char>(pattern(1500)[1025]));
  BGETEND(f);
  CLOSE(f);
}

TEST_F(FileLayer, TwoReadersByTurnsKeepTheirOwnPlaces) {
  writeBytes(at("A.TXT"), pattern(2000));
  writeBytes(at("B.TXT"), std::string(2000, 'b'));
  int a = OPEN("A.TXT", MODE_READ), b = OPEN("B.TXT", MODE_READ);
  std::string ga, gb;
  for (int i = 0; i < 2000; ++i) {
    ga += static_cast<char>(BGET(a));
    gb += static_cast<char>(BGET(b));
  }
  EXPECT_EQ(ga, pattern(2000));
  EXPECT_EQ(gb, std::string(2000, 'b'));
  EXPECT_EQ(BGET(a), -1);
  EXPECT_EQ(BGET(b), -1);
}

// ---- buffered writer ----------------------------------------------------------

TEST_F(FileLayer, WriterLengthsAreExact) {
  for (int size : {0, 1, 512, 2047, 2048, 2049, 5000}) {
    ASSERT_EQ(CREATE("OUT.TXT"), 0);
    int f = OPEN("OUT.TXT", MODE_WRITE);
    std::string bytes = pattern(size);
    BPUTN(f, bytes.data(), size);
    if (size == 2049) {  // one flush of four records, into the file not yet named
      EXPECT_EQ(writtenSoFar("OUT.TXT"), 2048) << "one flush of four records";
    }
    EXPECT_EQ(BPUT(f, -1), 0);
    EXPECT_EQ(readBytes(at("OUT.TXT")), bytes) << size;
    EXPECT_EQ(WRITEFAILED(f), 0);
  }
}

TEST_F(FileLayer, HighBytesWordsAndTextsAreWrittenAsTheyAre) {
  CREATE("OUT.TXT");
  int f = OPEN("OUT.TXT", MODE_WRITE);
  std::string want;
  for (int v = 0x80; v <= 0xFF; ++v) {
    BPUT(f, v);
    want += static_cast<char>(v);
  }
  for (int w = 0x8000; w <= 0xFFFF; w += 0x1111) {
    BPUTW(f, w);
    want += static_cast<char>(w & 0xFF);
    want += static_cast<char>(w >> 8);
  }
  BPUTS(f, "AB\r\n");
  BPUT(f, 0x1A);
  want += "AB\r\n\x1A";
  EXPECT_EQ(readBytes(at("OUT.TXT")), "");  // nothing reaches the file before a flush
  EXPECT_EQ(BPUT(f, -1), 0);
  EXPECT_EQ(readBytes(at("OUT.TXT")), want);
}

TEST_F(FileLayer, TwoWritersByTurns) {
  CREATE("A.TXT");
  CREATE("B.TXT");
  int a = OPEN("A.TXT", MODE_WRITE), b = OPEN("B.TXT", MODE_WRITE);
  std::string bytes = pattern(3000);
  for (int i = 0; i < 3000; ++i) {
    BPUT(a, static_cast<unsigned char>(bytes[i]));
    if (i % 3 == 0) BPUT(b, 'b');
  }
  EXPECT_EQ(BPUT(b, -1), 0);
  EXPECT_EQ(BPUT(a, -1), 0);
  EXPECT_EQ(readBytes(at("A.TXT")), bytes);
  EXPECT_EQ(readBytes(at("B.TXT")), std::string(1000, 'b'));
}

// ---- backup and rename --------------------------------------------------------

TEST_F(FileLayer, BackupReplacesTheOlderBackup) {
  writeBytes(at("SCREEN1.PN"), "new");
  writeBytes(at("screen1.bak"), "old");
  EXPECT_EQ(BACKUP("SCREEN1.PN"), 0);
  EXPECT_FALSE(fileExists(at("SCREEN1.PN")));
  EXPECT_FALSE(fileExists(at("screen1.bak")));
  EXPECT_EQ(readBytes(at("SCREEN1.BAK")), "new");

  // A name without a period gets .BAK appended; a period in a directory
  // does not cut the file part off.
  writeBytes(at("README"), "r");
  EXPECT_EQ(BACKUP("README"), 0);
  EXPECT_EQ(readBytes(at("README.BAK")), "r");
  mkdir(at("my.dir").c_str(), 0755);
  writeBytes(at("my.dir/X.PN"), "x");
  EXPECT_EQ(BACKUP((dos + "MY.DIR\\X.PN").c_str()), 0);
  EXPECT_EQ(readBytes(at("my.dir/X.BAK")), "x");

  // A .BAK file is its own backup name: it is left as it is, not deleted.
  writeBytes(at("old.bak"), "kept");
  EXPECT_EQ(BACKUP("OLD.BAK"), 0);
  EXPECT_EQ(readBytes(at("old.bak")), "kept");

  EXPECT_EQ(BACKUP("NOFILE.PN"), -1);
  // Only regular files are moved or removed.
  ASSERT_EQ(mkfifo(at("PIPE.PN").c_str(), 0644), 0);
  mkdir(at("SUB.PN").c_str(), 0755);
  EXPECT_EQ(BACKUP("PIPE.PN"), -1);
  EXPECT_EQ(BACKUP("SUB.PN"), -1);
  EXPECT_EQ(CREATE("PIPE.PN"), -1);  // refused at once: no reader, no wait
  EXPECT_EQ(DELETE("PIPE.PN"), 0);
  EXPECT_TRUE(fileExists(at("PIPE.PN")));
  EXPECT_TRUE(fileExists(at("SUB.PN")));
  writeBytes(at("T.PN"), "t");
  EXPECT_EQ(RENAME("T.PN", "C:\\ELSEWHERE\\U.PN"), 0);  // only the last component counts
  EXPECT_EQ(readBytes(at("U.PN")), "t");
}

// ---- failed writes --------------------------------------------------------------

// A writer that fails shows its message and keeps going; a file it created
// never takes its name, so the old one is left as it was.
void expectFailedWriter(const char* name, int bytes) {
  int f = OPEN(name, MODE_WRITE);
  ASSERT_GE(f, 0) << name;
  headless().push('x');  // the key MESSAGE waits for
  std::string data = pattern(bytes);
  int failedAt = -1;
  for (int i = 0; i < bytes; ++i)
    if (BPUT(f, static_cast<unsigned char>(data[i])) < 0 && failedAt < 0) failedAt = i;
  EXPECT_GE(failedAt, 0) << name;
  EXPECT_TRUE(headless().keys.empty()) << "the failure was not reported";
  EXPECT_EQ(headless().beeps, 1);
  EXPECT_NE(WRITEFAILED(f), 0);
  EXPECT_EQ(BPUT(f, -1), -1);
  EXPECT_EQ(WRITEFAILED(f), 0);  // the number is free again
  if (EXISTS(name)) {
    EXPECT_EQ(OPEN(name, MODE_READ), f);
    CLOSE(f);
  }
}

TEST_F(FileLayer, DevFullIsReportedAndDoesNotEndTheProgram) {
  int f = OPEN("\\DEV\\FULL", MODE_WRITE);
  ASSERT_GE(f, 0);
  CLOSE(f);
  // The top line shows the failure while MESSAGE waits.
  f = OPEN("\\DEV\\FULL", MODE_WRITE);
  std::string data = pattern(2048);
  EXPECT_THROW(BPUTN(f, data.data(), 2048), ScriptEnd);
  EXPECT_EQ(rowText(1).substr(0, 62),
            "DISC FULL.  \\DEV\\FULL not fully written. (any key to continue)");
  resetFileLayer();
  freshSession();
  expectFailedWriter("\\DEV\\FULL", 5000);
}

TEST_F(FileLayer, FileSizeLimitLeavesTheOldFileAsItWas) {
  struct rlimit old;
  getrlimit(RLIMIT_FSIZE, &old);
  auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  writeBytes(at("BIG.TXT"), "old");
  writeBytes(at("BIG.BAK"), "older");
  ASSERT_EQ(BACKUPATCLOSE("BIG.TXT"), 0);
  CREATE("BIG.TXT");
  struct rlimit small = old;
  small.rlim_cur = 1500;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  expectFailedWriter("BIG.TXT", 3000);
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(readBytes(at("BIG.TXT")), "old");
  EXPECT_EQ(readBytes(at("BIG.BAK")), "older");
  EXPECT_EQ(writtenSoFar("BIG.TXT"), -1);  // no temporary file is left
}

// A failure at any step of a whole file's write (injected) leaves the old
// file and its backup as they were, and the layer reports it as a failed write.
TEST_F(FileLayer, AFailureAtEachStepOfANewFileChangesNothing) {
  const struct {
    AtomicStep step;
    int err;
    const char* shown;  // the top line, "" when CREATE itself refuses
  } cases[] = {
      {AtomicStep::Open, EACCES, ""},
      {AtomicStep::Write, ENOSPC, "DISC FULL.  OUT.TXT not fully written. "},
      {AtomicStep::Sync, EIO, "Input/output error: OUT.TXT not fully written. "},
      {AtomicStep::Rename, EXDEV, "Invalid cross-device link: OUT.TXT not fully written. "},
  };
  for (const auto& c : cases) {
    freshSession();
    writeBytes(at("OUT.TXT"), "old");
    writeBytes(at("OUT.BAK"), "older");
    ATOMICFAILNEXT(c.step, c.err);
    ASSERT_EQ(BACKUPATCLOSE("OUT.TXT"), 0);
    int created = CREATE("OUT.TXT");
    if (!c.shown[0]) {
      EXPECT_EQ(created, -1);
    } else {
      ASSERT_EQ(created, 0);
      int f = OPEN("OUT.TXT", MODE_WRITE);
      std::string data = pattern(3000);
      EXPECT_THROW(
          {
            BPUTN(f, data.data(), 3000);
            BPUT(f, -1);
          },
          ScriptEnd);  // the message waits for a key that never comes
      EXPECT_EQ(rowText(1).substr(0, std::strlen(c.shown)), c.shown);
      resetFileLayer();
    }
    EXPECT_EQ(readBytes(at("OUT.TXT")), "old") << c.shown;
    EXPECT_EQ(readBytes(at("OUT.BAK")), "older") << c.shown;
    EXPECT_EQ(writtenSoFar("OUT.TXT"), -1) << c.shown;
  }
}

TEST_F(FileLayer, SmallTmpfsFillsUp) {
  mkdir(at("small").c_str(), 0755);
  if (mount("tmpfs", at("small").c_str(), "tmpfs", 0, "size=8k") != 0)
    GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
  std::string name = dos + "SMALL\\FILL.TXT";
  writeBytes(at("small/FILL.TXT"), "old");
  for (int attempt = 0; attempt < 3; ++attempt) {  // failed writes in a row change nothing
    headless().beeps = 0;
    CREATE(name.c_str());
    expectFailedWriter(name.c_str(), 20000);
    EXPECT_EQ(readBytes(at("small/FILL.TXT")), "old");
    DIR* d = opendir(at("small").c_str());
    int entries = 0;
    while (dirent* e = readdir(d)) entries += e->d_name[0] != '.';
    closedir(d);
    EXPECT_EQ(entries, 1);
  }
  umount(at("small").c_str());
}

}  // namespace
