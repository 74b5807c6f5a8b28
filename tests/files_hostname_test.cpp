// Host names beside DOS names: what a prompt's text names, which kind of
// name it is, its default extension and backup name, and where the file
// layer takes it on the host.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "files/filelayer.h"
#include "files/hostname.h"
#include "files/mainmenu.h"
#include "support/scratchdir.h"
#include "support/testscreen.h"

using namespace pano;
using namespace pano::test;

namespace {

struct PromptCase {
  const char* typed;  // the trimmed text of the prompt
  bool changed;       // false: the name the prompt offered, left as it was
  const char* name;   // the name with the default extension .PN
  bool host;
  const char* backup;  // HOSTBACKUPNAME of a host name
};

TEST(HostNames, ThePromptsTextNamesOneFileByEveryRule) {
  const PromptCase cases[] = {
      // DOS names as ever: upper-cased when typed, a blank ends them, the
      // extension added only without a period anywhere.
      {"screen1", true, "SCREEN1.PN", false, nullptr},
      {"my form", true, "MY FORM.PN", false, nullptr},
      {"c:\\my.dir\\x", true, "C:\\MY.DIR\\X", false, nullptr},
      {"SUB\\X.PN", true, "SUB\\X.PN", false, nullptr},
      {"abcdefgh.abc", true, "ABCDEFGH.ABC", false, nullptr},
      // An offered name stays in the form it was given.
      {"missing.pn", false, "missing.pn", false, nullptr},
      {"design", false, "design.pn", false, nullptr},
      // Too long, or characters DOS does not take: a host name, as typed;
      // the extension in the letter case of the last component.
      {"customercardlong", true, "customercardlong.pn", true, "customercardlong.bak"},
      {"CUSTOMERCARDLONG", true, "CUSTOMERCARDLONG.PN", true, "CUSTOMERCARDLONG.BAK"},
      {"CustomerCardLong", true, "CustomerCardLong.PN", true, "CustomerCardLong.BAK"},
      {"x.abcd", true, "x.abcd", true, "x.bak"},
      {"two.dots.pn", true, "two.dots.pn", true, "two.dots.bak"},
      {"a+b", true, "a+b.pn", true, "a+b.bak"},
      {"caf\xc3\xa9", true, "caf\xc3\xa9.pn", true, "caf\xc3\xa9.bak"},
      // A slash, "~/" or a leading period: a host path.
      {"forms/cust", true, "forms/cust.pn", true, "forms/cust.bak"},
      {"forms/CUST", true, "forms/CUST.PN", true, "forms/CUST.BAK"},
      {"forms.d/cust", true, "forms.d/cust.pn", true, "forms.d/cust.bak"},
      {"forms/cust.pn", true, "forms/cust.pn", true, "forms/cust.bak"},
      {"/abs/Forms/cust", true, "/abs/Forms/cust.pn", true, "/abs/Forms/cust.bak"},
      {"~/x", true, "~/x.pn", true, "~/x.bak"},
      {".hidden", true, ".hidden", true, ".hidden.bak"},
      {"./cust", true, "./cust.pn", true, "./cust.bak"},
      {"../up/cust.pn", true, "../up/cust.pn", true, "../up/cust.bak"},
      {"forms/my form", true, "forms/my form.pn", true, "forms/my form.bak"},
      // Double quotes keep blanks (and make any name a host name).
      {"\"My Customer Form\"", true, "\"My Customer Form.PN\"", true, "\"My Customer Form.BAK\""},
      {"\"my form.pn\"", true, "\"my form.pn\"", true, "\"my form.bak\""},
      {"\"cust\" rest", true, "\"cust.pn\"", true, "\"cust.bak\""},
      {"\"open", true, "\"open.pn\"", true, "\"open.bak\""},
      // A DOS directory in front of a host file part.
      {"\\WORK\\CustomerCardLong", true, "\\WORK\\CustomerCardLong.PN", true,
       "\\WORK\\CustomerCardLong.BAK"},
      {"\\WORK\\cust+x", true, "\\WORK\\cust+x.pn", true, "\\WORK\\cust+x.bak"},
      {"\"\"", true, "", false, nullptr},
  };
  for (const auto& c : cases) {
    std::string named = PROMPTNAME(c.typed, c.changed);
    std::string name = named.empty() ? named : WITHEXTENSION(named, ".PN");
    EXPECT_EQ(name, c.name) << c.typed;
    if (name.empty()) continue;
    EXPECT_EQ(ISHOSTNAME(name.c_str()), c.host) << c.typed;
    if (c.backup) {
      EXPECT_EQ(HOSTBACKUPNAME(name), c.backup) << c.typed;
    }
  }
  EXPECT_EQ(HOSTBACKUPNAME("x.bak"), "") << "a backup is its own backup name";
  EXPECT_EQ(WITHEXTENSION("cust", nullptr), "cust");
  EXPECT_EQ(HOSTNAMEOF("My Form.pn"), "\"My Form.pn\"");
  EXPECT_EQ(HOSTNAMEOF("forms/cust.pn"), "forms/cust.pn");
}

TEST(HostNames, TildeIsTheHomeDirectoryAndQuotesAreNoPartOfThePath) {
  const char* home = std::getenv("HOME");
  std::string saved = home ? home : "";
  setenv("HOME", "/home/someone", 1);
  const struct {
    const char* name;
    const char* path;
    const char* dosDir;
  } cases[] = {
      {"~/x.pn", "/home/someone/x.pn", ""},
      {"\"~/My Form.pn\"", "/home/someone/My Form.pn", ""},
      {"forms/~/x.pn", "forms/~/x.pn", ""},
      {"\"a\\b c.pn\"", "a\\b c.pn", ""},
      {"C:\\WORK\\CustomerCard.pn", "CustomerCard.pn", "C:\\WORK\\"},
  };
  for (const auto& c : cases) {
    std::string dosDir;
    EXPECT_EQ(HOSTNAMEPATH(c.name, dosDir), c.path) << c.name;
    EXPECT_EQ(dosDir, c.dosDir) << c.name;
  }
  if (home)
    setenv("HOME", saved.c_str(), 1);
  else
    unsetenv("HOME");
}

// The file layer takes host names where the user's files are: case-sensitive,
// relative or behind a DOS directory, blanks kept in quotes, backed up in
// the name's letter case.
TEST(HostNames, TheFileLayerOpensCreatesAndBacksUpHostNames) {
  freshSession();
  ScratchDir scratch{"panohn."};
  mkdir(scratch.at("forms").c_str(), 0755);
  writeBytes(scratch.at("forms/cust.pn"), "old");
  writeBytes(scratch.at("CustomerCardLong.pn"), "long");
  auto readAll = test::readThroughFileLayer;
  EXPECT_EQ(readAll("forms/cust.pn"), "old");
  EXPECT_EQ(readAll("FORMS/CUST.PN"), "(refused)") << "host names are case-sensitive";
  EXPECT_EQ(readAll("./forms/../forms/cust.pn"), "old");
  EXPECT_EQ(readAll(scratch.dos() + "CustomerCardLong.pn"), "long");
  EXPECT_EQ(readAll("customercardlong.pn"), "(refused)");

  auto save = [](const char* name, const char* text) {
    if (EXISTS(name)) {
      ASSERT_EQ(BACKUPATCLOSE(name), 0) << name;
    }
    ASSERT_EQ(CREATE(name), 0) << name;
    int f = OPEN(name, MODE_WRITE);
    ASSERT_GE(f, 0) << name;
    BPUTS(f, text);
    ASSERT_EQ(BPUT(f, -1), 0) << name;
  };
  save("forms/cust.pn", "new");
  EXPECT_EQ(readBytes(scratch.at("forms/cust.pn")), "new");
  EXPECT_EQ(readBytes(scratch.at("forms/cust.bak")), "old");
  save("\"My Customer Form.PN\"", "first");
  save("\"My Customer Form.PN\"", "second");
  EXPECT_EQ(readBytes(scratch.at("My Customer Form.PN")), "second");
  EXPECT_EQ(readBytes(scratch.at("My Customer Form.BAK")), "first");
  EXPECT_FALSE(fileExists(scratch.at("MY"))) << "a quoted blank ends no name";
  // BACKUP (the streamed files' backup) renames at once.
  EXPECT_EQ(BACKUP("CustomerCardLong.pn"), 0);
  EXPECT_EQ(readBytes(scratch.at("CustomerCardLong.BAK")), "long");
  EXPECT_FALSE(fileExists(scratch.at("CustomerCardLong.pn")));
  // The one backup rule, asked by name: DOS names as ever, host names in
  // their own letter case.
  EXPECT_EQ(BACKUPNAME("forms/cust.pn"), "forms/cust.bak");
  EXPECT_EQ(BACKUPNAME("CUST.PN"), "CUST.BAK");
  EXPECT_EQ(BACKUPNAME("cust.pn"), "cust.bak") << "a DOS name given in lower case (pano cust.pn)";
  EXPECT_EQ(BACKUPNAME("CUST.BAK"), "");
  // DOS names still find their files in any letter case.
  writeBytes(scratch.at("dos.pn"), "dos");
  EXPECT_EQ(readAll("DOS.PN"), "dos");
  resetFileLayer();
}

// The save prompt as the user meets it: typed text shown as typed, the name
// it gives shown completed on row 1, an offered name kept as it was.
TEST(HostNames, TheSavePromptGivesTheNameAsTyped) {
  const struct {
    const char* start;
    const char* typed;
    const char* name;
  } cases[] = {
      {"", "customercardlong\r", "customercardlong.pn"},
      {"", "\"My Customer Form\"\r", "\"My Customer Form.PN\""},
      {"", "forms/cust\r", "forms/cust.pn"},
      {"", "demo\r", "DEMO.PN"},
      {"missing.pn", "\r", "missing.pn"},
      {"design", "\r", "design.pn"},
      {"missing.pn", "\x1b", "missing.pn"},
  };
  for (const auto& c : cases) {
    freshEditor();
    char name[NAME_BUFFER_SIZE];
    std::snprintf(name, sizeof name, "%s", c.start);
    headless().type(c.typed);
    int got = ASKFILE("What file to save in? ", name, ".PN", NAME_PROMPT_SIZE);
    EXPECT_EQ(got, c.typed[0] == 0x1b ? 0 : 1) << c.typed;
    EXPECT_STREQ(name, c.name) << c.typed;
    if (got) {
      EXPECT_EQ(rowText(1).substr(23, std::strlen(c.name)), c.name) << c.typed;
    }
  }
}

// A failed write names the file as it was given; a long host name gives
// way at its start, never at its end.
TEST(HostNames, AFailedWriteNamesTheFileShortenedAtItsStart) {
  freshSession();
  ScratchDir scratch{"panohw."};
  const std::string name = "a_rather_long_host_name_for_the_full_device.out";
  ASSERT_EQ(symlink("/dev/full", scratch.at(name).c_str()), 0);
  int f = OPEN(name.c_str(), MODE_WRITE);
  ASSERT_GE(f, 0);
  std::string data(2048, 'x');
  EXPECT_THROW(BPUTN(f, data.data(), 2048), ScriptEnd);
  // 58 characters before the wait request: 26 of them for the name.
  std::string want = "DISC FULL.  .." + name.substr(name.size() - 24) + " not fully written. (any key to continue)";
  EXPECT_EQ(rowText(1).substr(0, want.size()), want);
  resetFileLayer();
}

}  // namespace
