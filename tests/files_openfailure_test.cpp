// Why a file would not open, as the messages say it: for a missing file, a
// directory, and a file the user may not read (not for the superuser, who
// may read any).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "core/editloop.h"
#include "core/keys.h"
#include "files/mainmenu.h"
#include "files/openfailure.h"
#include "ui/settings.h"
#include "support/scratchdir.h"
#include "support/testscreen.h"

using namespace pano;
using namespace pano::test;

namespace {

TEST(OpenFailure, TheReasonIsTheSystemsOwn) {
  freshSession();
  ScratchDir scratch{"panoof."};
  mkdir("forms", 0755);
  EXPECT_EQ(WHYNOTOPEN("forms/none.pn"), "No such file or directory");
  EXPECT_EQ(WHYNOTOPEN("forms"), "Is a directory");
  EXPECT_EQ(WHYNOTOPEN("\\NO_SUCH\\X.PN"), "not a usable file name");
  writeBytes(scratch.at("forms/cust.pn"), "x");
  chmod(scratch.at("forms/cust.pn").c_str(), 0200);
  if (geteuid() == 0) GTEST_SKIP() << "the superuser reads every file";
  EXPECT_EQ(WHYNOTOPEN("forms/cust.pn"), "Permission denied");

  // The command line's design: the message names the file as given and why.
  std::vector<std::string> args = {"pano", "forms/cust.pn"};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  std::string shown;
  try {
    PANOMAIN(static_cast<int>(argv.size()), argv.data());
  } catch (const ScriptEnd&) {
    shown = rowText(1);
  }
  EXPECT_EQ(shown.substr(0, 74), "Can't open .PN file forms/cust.pn: Permission denied (any key to continue)");
  EXPECT_EQ(nameKnown, 0);
}

}  // namespace

namespace pano {
namespace {

// Every file a command opens or creates says why it failed: a missing
// file, a directory given as the file, a directory that is not there
// (reasons the superuser gets as well).
TEST(OpenFailure, EveryCommandSaysWhy) {
  struct Case {
    std::vector<int> keys;
    const char* typed;
    const char* want;  // row 1 from column 0
  };
  const Case cases[] = {
      {{KEY_F2, 'A'}, "forms\r", "Can't open file FORMS: Is a directory (any key to continue)"},
      {{KEY_F2, 'A'}, "./forms\r", "Can't open file ./forms: Is a directory (any key to continue)"},
      {{KEY_F2, 'D'}, "forms/none\r",
       "Can't open file forms/none.prg: No such file or directory (any key to continue)"},
      {{KEY_F2, 'G'}, "forms.pn\r", "Can't open file FORMS.PN: Is a directory (any key to continue)"},
      {{KEY_F2, 'G'}, "none\r",
       "Can't open file NONE.PRG: No such file or directory (any key to continue)"},
      {{KEY_F2, 'S'}, "no/cust\r",
       " CAN'T CREATE FILE no/cust.pn: No such file or directory (any key to continue)"},
      {{KEY_F2, 'S'}, "forms\r", " CAN'T CREATE FILE FORMS.PN: Is a directory (any key to continue)"},
      {{KEY_F2, 'S'}, "\\NO\\SUCH\\X\r",
       " CAN'T CREATE FILE \\NO\\SUCH\\X.PN: not a usable file name (any key to continue)"},
  };
  for (const Case& c : cases) {
    HeadlessBackend& keys = test::freshEditor();
    test::ScratchDir scratch{"panoof."};
    mkdir("forms", 0755);
    mkdir("forms.pn", 0755);
    for (int k : c.keys) keys.push(k);
    keys.type(c.typed);
    test::runKeys();
    std::string want = c.want;
    EXPECT_EQ(test::rowText(1).substr(0, want.size()), want) << c.typed;
  }
}

// The same through the commands a user gives, with a file that may not be
// read and a directory that may not be written: the list's Load, the
// working .DBF, the text imports and Save each name the real reason.
TEST(OpenFailure, EveryCommandSaysWhenPermissionIsRefused) {
  if (geteuid() == 0) GTEST_SKIP() << "the superuser reads and writes every file";
  struct Case {
    std::vector<int> keys;
    const char* typed;
    const char* want;  // row 1 from column 0
  };
  const Case cases[] = {
      {{KEY_F2, 'L', KEY_ENTER}, "", "Can't open .PN file cust.pn: Permission denied (any key to continue)"},
      {{KEY_F4, 'S', KEY_ENTER}, "", "Can't open .DBF file people.dbf: Permission denied (any key to continue)"},
      {{KEY_F2, 'A'}, "locked/cust.txt\r", "Can't open file locked/cust.txt: Permission denied (any key to continue)"},
      {{KEY_F2, 'D'}, "locked/cust.prg\r", "Can't open file locked/cust.prg: Permission denied (any key to continue)"},
      {{KEY_F2, 'G'}, "locked/cust.prg\r", "Can't open file locked/cust.prg: Permission denied (any key to continue)"},
      {{KEY_F2, 'S'}, "readonly/cust\r",
       " CAN'T CREATE FILE readonly/cust.pn: Permission denied (any key to continue)"},
  };
  for (const Case& c : cases) {
    HeadlessBackend& keys = test::freshEditor();
    test::ScratchDir scratch{"panoof."};
    settings.screenDir[0] = 0;
    settings.dbfDir[0] = 0;
    mkdir("locked", 0755);
    mkdir("readonly", 0555);
    for (const char* name : {"cust.pn", "people.dbf", "locked/cust.txt", "locked/cust.prg"}) {
      test::writeBytes(scratch.at(name), "x");
      chmod(scratch.at(name).c_str(), 0200);
    }
    for (int k : c.keys) keys.push(k);
    keys.type(c.typed);
    test::runKeys();
    std::string want = c.want;
    EXPECT_EQ(test::rowText(1).substr(0, want.size()), want) << c.typed;
    chmod("readonly", 0755);
  }
}

TEST(OpenFailure, WhyACreateFails) {
  test::freshSession();
  test::ScratchDir scratch{"panoof."};
  mkdir("forms", 0755);
  test::writeBytes(scratch.at("plain"), "x");
  EXPECT_EQ(WHYNOTCREATE("nodir/x.pn"), "No such file or directory");
  EXPECT_EQ(WHYNOTCREATE("forms"), "Is a directory");
  EXPECT_EQ(WHYNOTCREATE("plain/x.pn"), "Not a directory");
  EXPECT_EQ(WHYNOTCREATE("\\NO_SUCH\\X.PN"), "not a usable file name");
  chmod("forms", 0555);
  if (geteuid() == 0) GTEST_SKIP() << "the superuser writes every directory";
  EXPECT_EQ(WHYNOTCREATE("forms/x.pn"), "Permission denied");
  chmod("forms", 0755);
}

}  // namespace
}  // namespace pano
