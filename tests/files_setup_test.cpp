// Setup over the headless backend: the directory check, the form, and the
// settings record written into a copy of this test program's own executable.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "core/display.h"
#include "core/keys.h"
#include "support/scratchdir.h"
#include "support/testscreen.h"
#include "ui/dirprefix.h"
#include "ui/settings.h"
#include "files/atomicwrite.h"
#include "ui/setup.h"

using namespace pano;
using namespace pano::test;

namespace {

std::string ownBytes() {
  char path[4096];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  return readBytes(std::string(path, n > 0 ? n : 0));
}

std::string recordBytes(const Settings& s) { return std::string(reinterpret_cast<const char*>(&s), sizeof s); }

TEST(SetupCheck, DirectoryCheckCompletesPrefixes) {
  struct Case {
    const char* in;
    DirCheck result;
    const char* out;
  } cases[] = {
      {"\\WORK", DirCheck::Ok, "\\WORK\\"},   {"  \\WORK\\  ", DirCheck::Ok, "\\WORK\\"},
      {"B", DirCheck::Ok, "B:"},                {"A:", DirCheck::Ok, "A:"},
      {"    ", DirCheck::Ok, ""},                {"C:\\DBASE", DirCheck::Ok, "C:\\DBASE\\"},
      {"\\", DirCheck::Ok, "\\"},
      // A DOS directory is upper-cased; "/" separates directories like "\".
      {"\\work\\Forms", DirCheck::Ok, "\\WORK\\FORMS\\"}, {"C:/X", DirCheck::Ok, "C:\\X\\"},
      {"c:/x", DirCheck::Ok, "C:\\X\\"}, {"b", DirCheck::Ok, "B:"},
      // A host directory is kept as typed, case and "/" included.
      {"/TMP/W/", DirCheck::Ok, "/TMP/W/"},    {"/TMP/W", DirCheck::Ok, "/TMP/W/"},
      {"  /tmp/My Forms ", DirCheck::Ok, "/tmp/My Forms/"}, {"/", DirCheck::Ok, "/"},
      {"/abcdefghijklmnopqr", DirCheck::Ok, "/abcdefghijklmnopqr/"},  // 19 characters and its "/"
      // Relative directories name no place a file can be found in.
      {"DBASE", DirCheck::NotADirectory, "DBASE"}, {"C:DBASE", DirCheck::NotADirectory, "C:DBASE"},
      {"DBASE\\", DirCheck::NotADirectory, "DBASE\\"}, {"1", DirCheck::NotADirectory, "1"},
      {"\\ABCDEFGHIJKLMNOPQR", DirCheck::Ok, "\\ABCDEFGHIJKLMNOPQR\\"},  // 19 characters: room for one more
      {"/ABCDEFGHIJKLMNOPQRS", DirCheck::TooLong, "/ABCDEFGHIJKLMNOPQRS"},  // 20: no room
  };
  for (const auto& c : cases) {
    char value[21];
    std::snprintf(value, sizeof value, "%s", c.in);
    EXPECT_EQ(NORMALDIR(value), c.result) << c.in;
    EXPECT_STREQ(value, c.out) << c.in;
  }
}

TEST(SetupRecord, TheExecutableFileHoldsTheInitialRecord) {
  freshSession();
  Settings initial;
  std::memset(&initial, 0, sizeof initial);
  std::memset(initial.screenDir, ' ', 20);
  std::memset(initial.dbfDir, ' ', 20);
  initial.colorMode[0] = 'C';
  EXPECT_EQ(recordBytes(settings), recordBytes(initial));
  std::string exe = ownBytes();
  std::string area = std::string(settingsArea.marker, SETTINGS_MARKER_BYTES) + recordBytes(initial);
  size_t at = exe.find(area);
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(exe.find(area, at + 1), std::string::npos) << "the record must be unique in the file";
}

// A copy of this test program to be patched, in a scratch directory.
class Setup : public ::testing::Test {
 protected:
  void SetUp() override {
    freshEditor();
    TRIMSETTINGS();
    copy = dir + "/pano_copy";
    original = ownBytes();
    std::ofstream(copy, std::ios::binary) << original;
    chmod(copy.c_str(), 0751);
    setupExecutable = copy;
  }
  void TearDown() override {
    umount2(dir.c_str(), MNT_DETACH);
  }
  // A new session within the test, still patching the copy.
  void restart() {
    freshEditor();
    TRIMSETTINGS();
    setupExecutable = copy;
  }
  // Accepts the form after making the .DBF directory \work and the mode M.
  void acceptWorkAndMono() {
    headless().push(KEY_ENTER);
    headless().type("\\work");
    headless().push(KEY_ENTER);
    headless().type("m");
    headless().push(0x17);
  }

  ScratchDir scratch{"panost.", false};
  std::string dir = scratch.path(), copy, original;
};

// Runs setup (its keys already pushed) until the keys run out at a message it
// refuses something with, and returns the top line shown while the message
// waits for its key.
std::string failedSetupMessage() {
  try {
    SETUP();
  } catch (const ScriptEnd&) {
    return rowText(1);
  }
  return "(no message)";
}

TEST_F(Setup, AcceptedFormPatchesOnlyTheRecord) {
  std::string before = screenText();
  acceptWorkAndMono();
  SETUP();
  EXPECT_STREQ(settings.dbfDir, "\\WORK\\");
  EXPECT_STREQ(settings.colorMode, "M");
  EXPECT_STREQ(settings.screenDir, "");
  EXPECT_EQ(screenText().substr(81), before.substr(81)) << "the form was not taken away";

  std::string patched = readBytes(copy);
  ASSERT_EQ(patched.size(), original.size());
  size_t record = original.find(std::string(settingsArea.marker, SETTINGS_MARKER_BYTES)) +
                  SETTINGS_MARKER_BYTES;
  for (size_t i = 0; i < original.size(); ++i)
    if (patched[i] != original[i]) {
      ASSERT_GE(i, record);
      ASSERT_LT(i, record + sizeof(Settings));
    }
  EXPECT_EQ(patched.substr(record, sizeof(Settings)), recordBytes(settings));
  struct stat st;
  stat(copy.c_str(), &st);
  EXPECT_EQ(st.st_mode & 07777, 0751u);
}

TEST_F(Setup, FormLayoutAndEsc) {
  headless().push(KEY_ESC);
  Settings before = settings;
  std::string screenBefore = screenText();
  // Stop inside the form to see it.
  std::deque<int> keys = headless().keys;
  headless().keys.clear();
  EXPECT_THROW(SETUP(), ScriptEnd);
  EXPECT_EQ(rowText(3).substr(33, 24), "        PANO drive:dir: ");
  EXPECT_EQ(rowText(4).substr(33, 24), "   .DBF file drive:dir: ");
  EXPECT_EQ(rowText(5).substr(33, 24), "Color/Monochrome (C/M): ");
  EXPECT_EQ(rowText(6).substr(33, 26), "(^W to save, Esc to abort)");
  EXPECT_EQ(rowText(5).substr(58, 1), "C");

  freshEditor();
  TRIMSETTINGS();
  headless().keys = keys;
  SETUP();
  EXPECT_EQ(recordBytes(settings), recordBytes(before));
  EXPECT_TRUE(readBytes(copy) == original) << "Esc rewrote the executable";
}

TEST_F(Setup, AHostDirectoryIsStoredAsTypedAndShown) {
  char made[] = "/tmp/pwXXXXXX";  // a short directory that exists, in mixed case
  ASSERT_NE(mkdtemp(made), nullptr);
  std::string typed = made;
  std::string stored = typed + "/";
  headless().type(typed.c_str());
  headless().push(KEY_ENTER);
  headless().push(0x17);
  SETUP();
  rmdir(made);
  EXPECT_EQ(std::string(settings.screenDir), stored);
  std::string patched = readBytes(copy);
  size_t record = original.find(std::string(settingsArea.marker, SETTINGS_MARKER_BYTES)) +
                  SETTINGS_MARKER_BYTES;
  EXPECT_EQ(patched.substr(record, stored.size() + 1), stored + std::string(1, '\0'));
}

// Typing all 20 places ends the edit before the rest of a longer path is
// read: refused even when complete, so that nothing lands in the next
// input; the same prefix typed without its closing backslash is stored.
TEST_F(Setup, AFullInputIsRefusedAndTheSamePrefixFitsWithoutItsBackslash) {
  char made[] = "/tmp/pfXXXXXX";
  ASSERT_NE(mkdtemp(made), nullptr);
  std::string sub = std::string(made) + "/abcde";  // 20 characters with its "/"
  ASSERT_EQ(mkdir(sub.c_str(), 0755), 0);
  std::string full = sub + "/";
  ASSERT_EQ(full.size(), 20u);
  std::snprintf(settings.screenDir, sizeof settings.screenDir, "%s", "\\OLD\\");
  headless().type(full.c_str());
  std::string shown = failedSetupMessage();
  EXPECT_EQ(shown.substr(0, 21), "The input is full at ") << shown;
  EXPECT_NE(shown.find(", old value kept. (any key to continue)"), std::string::npos) << shown;

  restart();
  headless().type(sub.c_str());
  headless().push({KEY_ENTER, 0x17});
  SETUP();
  EXPECT_EQ(std::string(settings.screenDir), full);
  rmdir(sub.c_str());
  rmdir(made);
}

// A directory that does not exist is refused as a relative one is; "~" is
// the home directory; a kept value is not asked again.
TEST_F(Setup, ADirectoryThatIsNotThereIsRefused) {
  headless().type("/no/such/dir");
  headless().push(KEY_ENTER);
  std::string want = "Not a directory: /no/such/dir, please re-specify. (any key to continue)";
  want.resize(80, ' ');
  EXPECT_EQ(failedSetupMessage(), want);

  restart();
  const char* home = std::getenv("HOME");
  std::string saved = home ? home : "";
  char made[] = "/tmp/phXXXXXX";  // short enough for the input
  ASSERT_NE(mkdtemp(made), nullptr);
  setenv("HOME", made, 1);
  headless().type("~");
  headless().push(0x17);
  SETUP();
  EXPECT_EQ(std::string(settings.screenDir), std::string(made) + "/");

  // Under "~/" the letters are kept as typed too.
  restart();
  std::string sub = std::string(made) + "/Sub";
  ASSERT_EQ(mkdir(sub.c_str(), 0755), 0);
  headless().type("~/Sub");
  headless().push(0x17);
  SETUP();
  rmdir(sub.c_str());
  rmdir(made);
  EXPECT_EQ(std::string(settings.screenDir), sub + "/");
  setenv("HOME", saved.c_str(), 1);
}

// A text that cannot be a directory: a message on the top line while the
// form waits; then the form is back whole, the input still holds the cursor,
// and Esc leaves without a change.
TEST_F(Setup, ARelativeDirectoryIsRefusedAndEscAlwaysLeaves) {
  Settings before = settings;
  headless().type("dbase");
  headless().push(KEY_ENTER);
  std::string shown = failedSetupMessage();
  std::string want = "Not a directory: DBASE, please re-specify. (any key to continue)";
  want.resize(80, ' ');
  EXPECT_EQ(shown, want);

  restart();
  std::string screenBefore = screenText().substr(81);
  headless().type("dbase");
  headless().push({KEY_ENTER, 'x'});  // the key that ends the message
  headless().push(KEY_ESC);
  SETUP();
  EXPECT_TRUE(headless().keys.empty());
  EXPECT_EQ(recordBytes(settings), recordBytes(before));
  EXPECT_EQ(screenText().substr(81), screenBefore);
  EXPECT_TRUE(readBytes(copy) == original) << "Esc rewrote the executable";

  // Esc at once, with the refused text still in the input.
  restart();
  headless().type("dbase");
  headless().push(KEY_ESC);
  SETUP();
  EXPECT_TRUE(headless().keys.empty());
  EXPECT_EQ(recordBytes(settings), recordBytes(before));
}

TEST_F(Setup, APrefixTooLongToCompleteKeepsTheOldValue) {
  std::snprintf(settings.dbfDir, sizeof settings.dbfDir, "%s", "\\OLD\\");
  headless().push(KEY_ENTER);
  headless().type("/abcdefghijklmnopqrs");  // 20 characters end the edit themselves
  std::string shown = failedSetupMessage();
  std::string want = "No room for / after /abcdefghijklmnopqrs, old value kept. (any key to continue)";
  want.resize(80, ' ');
  EXPECT_EQ(shown, want);

  restart();
  std::snprintf(settings.dbfDir, sizeof settings.dbfDir, "%s", "\\OLD\\");
  headless().push(KEY_ENTER);
  headless().type("/abcdefghijklmnopqrs");
  headless().push('x');  // the message's key
  // Back in the form with the old value shown in the input.
  std::string inForm;
  try {
    SETUP();
  } catch (const ScriptEnd&) {
    inForm = rowText(4).substr(58, 20);
  }
  EXPECT_EQ(inForm, "\\OLD\\               ");

  restart();
  std::snprintf(settings.dbfDir, sizeof settings.dbfDir, "%s", "\\OLD\\");
  headless().push(KEY_ENTER);
  headless().type("/abcdefghijklmnopqrs");
  headless().push({'x', 0x17});
  SETUP();
  EXPECT_STREQ(settings.dbfDir, "\\OLD\\");
}

TEST_F(Setup, FilesThatCannotTakeTheRecordAreMessagesNotEnds) {
  std::ofstream(dir + "/text") << "not a program";
  setupExecutable = dir + "/text";
  headless().push(0x17);
  EXPECT_EQ(failedSetupMessage().substr(0, dir.size() + 32), dir + "/text not an executable program ");

  setupExecutable = dir + "/missing";
  headless().push(0x17);
  EXPECT_EQ(failedSetupMessage().substr(0, 22), "Cannot read header in ");

  std::string plain = dir + "/plain";
  std::string cmd = "cp /bin/true '" + plain + "'";
  ASSERT_EQ(system(cmd.c_str()), 0);
  setupExecutable = plain;
  headless().push(0x17);
  EXPECT_EQ(failedSetupMessage().substr(0, 47), "*WARNING* Initialization area was not reserved ");
  EXPECT_EQ(readBytes(plain), readBytes("/bin/true"));
}

TEST_F(Setup, ReadOnlyFileSystemGetsAClearMessage) {
  std::string size = "size=" + std::to_string(original.size() / 1024 + 1024) + "k";
  if (mount("tmpfs", dir.c_str(), "tmpfs", 0, size.c_str()) != 0)
    GTEST_SKIP() << "cannot mount a tmpfs here";
  std::ofstream(copy, std::ios::binary) << original;
  ASSERT_TRUE(readBytes(copy) == original) << "the copy does not fit the tmpfs";
  if (mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
    GTEST_SKIP() << "cannot remount read-only";
  acceptWorkAndMono();
  std::string shown = failedSetupMessage();
  EXPECT_STREQ(settings.colorMode, "M") << "the new settings stay in force";
  EXPECT_EQ(shown.substr(0, 13), "Cannot write ");
  EXPECT_NE(shown.find("Read-only file system"), std::string::npos) << shown;
  EXPECT_TRUE(readBytes(copy) == original) << "the read-only copy changed";
}

// A file with no write bit is refused even for the superuser, with the
// message any user gets; a directory that cannot take the new copy is named
// as the culprit.
TEST_F(Setup, RefusalsNameTheirCause) {
  chmod(copy.c_str(), 0555);
  headless().push(0x17);
  std::string shown = failedSetupMessage();
  // A long name gives way to the rest of the message: its end is what counts.
  EXPECT_EQ(shown.substr(0, 13), "Cannot write ");
  EXPECT_NE(shown.find("pano_copy: Permission denied "), std::string::npos) << shown;
  EXPECT_TRUE(readBytes(copy) == original);

  chmod(copy.c_str(), 0751);
  ATOMICFAILNEXT(AtomicStep::Open, EACCES);
  headless().push(0x17);
  shown = failedSetupMessage();
  std::string dirName = dir.substr(dir.rfind('/') + 1);
  EXPECT_EQ(shown.substr(0, 23), "Cannot write directory ");
  EXPECT_NE(shown.find(dirName + ": Permission denied "), std::string::npos) << shown;
  EXPECT_TRUE(readBytes(copy) == original);
}

// The new copy takes the old one's owner, group and mode.
TEST_F(Setup, TheOwnerOfTheFileIsKept) {
  if (geteuid() != 0) GTEST_SKIP() << "only the superuser can give the file another owner";
  ASSERT_EQ(chown(copy.c_str(), 4321, 4322), 0);
  acceptWorkAndMono();
  SETUP();
  struct stat st;
  ASSERT_EQ(stat(copy.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 4321u);
  EXPECT_EQ(st.st_gid, 4322u);
  EXPECT_EQ(st.st_mode & 07777, 0751u);
  EXPECT_FALSE(readBytes(copy) == original) << "the record was not written";
}

}  // namespace
