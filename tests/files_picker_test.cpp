// The file picker's directory search over a scratch directory of host files
// in lower and upper case.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/keys.h"
#include "files/filelayer.h"
#include "support/scratchdir.h"
#include "support/testscreen.h"
#include "ui/filepicker.h"

using namespace pano;
using namespace pano::test;

namespace {

// Checks how host file names are matched, converted to upper-case DOS names, sorted and offered
// for choice. The search helper runs GETFILES and SORTNAMES on a pattern and returns the names as
// strings, while the PICKFILE tests queue keys first and then compare the result code, the chosen
// name and the screen. Files are made with touch in a scratch directory that belongs to the one
// test.
class Picker : public ::testing::Test {
 protected:
  void SetUp() override {
    freshSession();
  }
  void touch(const std::string& name) { std::ofstream(dir + "/" + name) << "x"; }

  // Runs GETFILES on a pattern; gives the sorted names and dirOut.
  std::vector<std::string> search(const std::string& pattern, std::string* dirOut = nullptr,
                                  int max = 100) {
    // GETFILES puts the names into the same buffer that brings the pattern, so room for max names
    // is added behind the pattern and its end byte. The buffer is a member so that a test can look
    // into it after the call.
    buffer.assign(pattern.size() + 1 + max * PICKED_NAME_BYTES, 0);
    std::copy(pattern.begin(), pattern.end(), buffer.begin());
    std::vector<char*> table(max);
    char out[64];
    int n = GETFILES(out, table.data(), buffer.data(), max);
    SORTNAMES(table.data(), n);
    if (dirOut) *dirOut = out;
    return std::vector<std::string>(table.begin(), table.begin() + n);
  }

  ScratchDir scratch{"panofp."};
  std::string dir = scratch.path(), dos = scratch.dos();
  std::vector<char> buffer;
};

using Names = std::vector<std::string>;

TEST_F(Picker, PatternsMatchDosNamesOfHostFiles) {
  for (const char* f : {"b.pn", "A.PN", "c.txt", "abc.pn", "ab.pn", "abx.pnx", "readme", "Mixed.Pn",
                        "abcdefghi.pn", "a.b.pn", "x y.pn", "caf\xc3\xa9.pn", ".hidden"})
    touch(f);
  mkdir((dir + "/sub.pn").c_str(), 0755);
  std::string out = "unset";
  EXPECT_EQ(search("*.PN", &out), (Names{"A.PN", "AB.PN", "ABC.PN", "B.PN", "MIXED.PN"}));
  EXPECT_EQ(out, "");
  EXPECT_EQ(search("ab*.pn"), (Names{"AB.PN", "ABC.PN"}));
  EXPECT_EQ(search("?.PN"), (Names{"A.PN", "B.PN"}));
  EXPECT_EQ(search("READ*"), (Names{"README."}));  // no extension: the dot stays
  // Eight files have a usable DOS name. Left out are the nine-letter stem, the name with two
  // periods, the one with a blank, the accented one, .hidden and the directory sub.pn.
  EXPECT_EQ(search("*").size(), 8u);
  EXPECT_EQ(search("*.").size(), 1u);
  EXPECT_EQ(search("").size(), 8u);
  EXPECT_EQ(search("*.PN", nullptr, 2).size(), 2u);
  EXPECT_EQ(search("SUB\\*.PN"), Names{});  // relative directories find nothing
  EXPECT_EQ(search("\\NO_SUCH_DIR\\*.PN"), Names{});
}

TEST_F(Picker, DirOutAndTheSearchedDirectory) {
  mkdir((dir + "/dbase").c_str(), 0755);
  touch("dbase/sales.dbf");
  touch("dbase/stock.DBF");
  touch("here.dbf");
  std::string out;
  std::string pattern = "c:" + dos + "dbase\\*.dbf";
  char cwdBefore[4096], cwdAfter[4096];
  getcwd(cwdBefore, sizeof cwdBefore);
  EXPECT_EQ(search(pattern, &out), (Names{"SALES.DBF", "STOCK.DBF"}));
  getcwd(cwdAfter, sizeof cwdAfter);
  EXPECT_STREQ(cwdBefore, cwdAfter);
  std::string upper = "C:" + dos + "DBASE";
  for (auto& c : upper) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  EXPECT_EQ(out, upper);
  // The names are stored right after the directory part of the buffer.
  std::string first(buffer.data() + upper.size() + 1);
  // Either name may come first, because the buffer holds them in the order found and the host's
  // directory order is not fixed.
  EXPECT_TRUE(first == "SALES.DBF" || first == "STOCK.DBF") << first;

  search("C:\\DBASE\\*.DBF", &out);  // dirOut comes from the text alone
  EXPECT_EQ(out, "C:\\DBASE");
  EXPECT_EQ(search("B:*.DBF", &out), Names{"HERE.DBF"});
  EXPECT_EQ(out, "B:");
  // The root keeps its backslash, unlike C:\DBASE\, which loses the last one; without it nothing
  // would be left of the directory.
  search("\\*.DBF", &out);
  EXPECT_EQ(out, "\\");
}

TEST_F(Picker, ThousandsOfFiles) {
  for (int i = 0; i < 3000; ++i) touch("f" + std::to_string(i) + ".pn");
  Names all = search("*.PN", nullptr, 4000);
  ASSERT_EQ(all.size(), 3000u);
  EXPECT_EQ(all.front(), "F0.PN");
  EXPECT_EQ(all[1], "F1.PN");
  // The order is by characters, not by number: F10 comes before F2, and F999 is the last of F0 to
  // F2999, which is why End lands on it below.
  EXPECT_EQ(all[2], "F10.PN");

  // The whole calling pattern lists every one of them.
  char chosen[40];
  headless().push({KEY_END, KEY_ENTER});
  EXPECT_EQ(PICKFILE(dos.c_str(), ".PN", ".PN files in directory ", chosen, sizeof chosen), 1);
  EXPECT_EQ(std::string(chosen), dos + "F999.PN");
}

TEST_F(Picker, PickFileResults) {
  char chosen[40] = "unchanged";
  // With nothing to list the call returns 0 without needing a key and leaves the caller's name
  // alone.
  EXPECT_EQ(PICKFILE("", ".PN", ".PN files in directory ", chosen, sizeof chosen), 0);
  EXPECT_STREQ(chosen, "unchanged");
  touch("b.pn");
  touch("a.pn");
  touch("A.PN");  // the same DOS name twice is listed once
  headless().push({KEY_RIGHT, KEY_ENTER});
  EXPECT_EQ(PICKFILE("B:", ".PN", ".PN files in directory ", chosen, sizeof chosen), 1);
  EXPECT_STREQ(chosen, "B:B.PN");
  EXPECT_EQ(rowText(24).substr(1, 30), "A.PN           B.PN           ");
  EXPECT_NE(rowText(23).find(".PN files in directory B:"), std::string::npos) << rowText(23);
  headless().push(KEY_ESC);
  EXPECT_EQ(PICKFILE("", ".PN", "", chosen, sizeof chosen), -1);
  headless().push(KEY_F1);
  // A function key comes back as its own code, so the caller can tell it from Esc, which gives -1.
  EXPECT_EQ(PICKFILE("", ".PN", "", chosen, sizeof chosen), KEY_F1);
  EXPECT_STREQ(chosen, "B:B.PN");
}

}  // namespace
