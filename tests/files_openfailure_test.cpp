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
