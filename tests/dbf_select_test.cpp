// Choosing the working .DBF from the .DBF directory over the real file layer:
// F4 S and E with files written by a dBASE III writer (fixtures), the
// messages of the failures, and broken headers refused on the top line.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/display.h"
#include "core/fittext.h"
#include "core/keys.h"
#include "design/dbf.h"
#include "design/fields.h"
#include "support/scratchdir.h"
#include "support/testscreen.h"
#include "ui/menus.h"
#include "ui/settings.h"

namespace pano {
namespace {

namespace fs = std::filesystem;
using test::rowText;

std::string cells(int row, int col, int n) { return rowText(row).substr(col - 1, n); }

// A fresh host directory named by settings.dbfDir as a DOS directory.
class DbfDir : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_LT(dosDir.size(), sizeof settings.dbfDir);
    restart();
  }
  // A fresh editor whose .DBF directory is this test's directory.
  void restart() {
    test::freshEditor();
    std::strcpy(settings.dbfDir, dosDir.c_str());
  }
  // A fresh editor running one script of keys to its end.
  void session(std::initializer_list<int> ks) {
    restart();
    keys(ks);
  }

  void copyFixture(const std::string& name, const std::string& as = "") {
    fs::copy_file(std::string(PANO_SOURCE_DIR) + "/tests/fixtures/dbf/" + name,
                  dir + "/" + (as.empty() ? name : as));
  }
  void writeBytes(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::ofstream out(dir + "/" + name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  void keys(std::initializer_list<int> ks) {
    headless().push(ks);
    ASSERT_TRUE(test::runKeys());
  }

  test::ScratchDir scratch{"pdbf", false};
  std::string dir = scratch.path(), dosDir = scratch.dos();
};

TEST_F(DbfDir, SelectThenExistingPlacesTheFieldsAsGetDatabaseFields) {
  copyFixture("PEOPLE.DBF");
  session({KEY_F4, 'S', KEY_ENTER});
  EXPECT_EQ(dbfFieldCount, 3);
  EXPECT_EQ(std::string(dbfName), dosDir + "PEOPLE.DBF");
  EXPECT_EQ(fieldMenu.startItem, 1) << "the menu reopens on E";
  // The remark keeps inside the menu's 38 columns: a long name gives way.
  std::string remark = "  (working .DBF is " + FITNAME((dosDir + "PEOPLE.DBF").c_str(), 18) + ")";
  ASSERT_EQ(remark.size(), 38u);
  EXPECT_EQ(cells(4, 14, 39), remark + "\xB3");
  // E from the reopened menu: the list shows the names in file order.
  session({KEY_F4, 'S', KEY_ENTER, KEY_ENTER});
  std::string listRow = rowText(24);
  EXPECT_NE(listRow.find("NAME         AGE          BORN"), std::string::npos) << listRow;
  restart();
  SETPOS(8, 20);
  keys({KEY_F4, 'S', KEY_ENTER, KEY_ENTER, KEY_RIGHT, KEY_ENTER});
  ASSERT_EQ(fieldCount, 1);
  FieldDef f = GETFIELDDEF(fields[0]);
  EXPECT_STREQ(f.name, "AGE");
  EXPECT_EQ(f.type, 'N');
  EXPECT_EQ(+f.length, 3);
  EXPECT_EQ(+f.isField, 1);
  EXPECT_EQ(+f.isGet, 1);
  EXPECT_EQ(+f.picture, NULL_HANDLE);
  EXPECT_EQ(+f.row, 7);
  EXPECT_EQ(+f.col, 19);
  EXPECT_EQ(cells(8, 20, 3), "AGE");
  EXPECT_EQ(curRow, 8);
  EXPECT_EQ(curCol, 20);
}

TEST_F(DbfDir, ExistingWithoutAWorkingDbfAsksForOneFirst) {
  copyFixture("NOTES.DBF");
  copyFixture("NOTES.DBT");
  SETPOS(3, 1);
  keys({KEY_F4, 'E', KEY_ENTER, 'B', KEY_ENTER});
  ASSERT_EQ(fieldCount, 1);
  FieldDef f = GETFIELDDEF(fields[0]);
  EXPECT_STREQ(f.name, "BODY");
  EXPECT_EQ(f.type, 'M');
  EXPECT_EQ(+f.length, 10);
}

TEST_F(DbfDir, SixteenFieldsAndDecimalsAreReadFromTheRealFiles) {
  copyFixture("WIDE.DBF");
  copyFixture("PRICES.DBF");
  session({KEY_ALT_F, 'S', 'W', KEY_ENTER, KEY_ESC});
  ASSERT_EQ(dbfFieldCount, 16);
  EXPECT_STREQ(dbfFields[14].name, "F15");
  EXPECT_EQ(+dbfFields[15].length, 16);
  session({KEY_ALT_F, 'S', 'P', KEY_ENTER, KEY_ESC});
  ASSERT_EQ(dbfFieldCount, 2);
  EXPECT_EQ(dbfFields[1].type, 'N');
  EXPECT_EQ(+dbfFields[1].length, 8);
}

TEST_F(DbfDir, NoDbfFilesShowsTheMessageAndNoneBecomesCurrent) {
  copyFixture("PEOPLE.DBF", "PEOPLE.TXT");
  keys({KEY_F4, 'S'});
  // The directory gives way so that the whole message stays on row 1.
  std::string want = "No .DBF files in directory " + FITNAME(dosDir.c_str(), 15) +
                     ", check F7:Setup.(any key to continue)";
  ASSERT_EQ(want.size(), 80u);
  EXPECT_EQ(rowText(1), want);
  EXPECT_EQ(headless().beeps, 1);
  EXPECT_EQ(dbfName[0], 0);
}

TEST_F(DbfDir, EscInTheListLeavesNoDbfCurrentSoEAsksAgain) {
  copyFixture("PEOPLE.DBF");
  keys({KEY_F4, 'S', KEY_ENTER, KEY_UP, KEY_ENTER, KEY_ESC, KEY_ESC});
  EXPECT_EQ(dbfName[0], 0);
  EXPECT_EQ(dbfFieldCount, 3) << "the table keeps the last selection";
  EXPECT_EQ(fieldMenu.startItem, 0);
  // E opens the .DBF list again: Enter there picks the file, Esc leaves the
  // field list that follows.
  keys({KEY_F4, 'E', KEY_ENTER, KEY_ESC});
  EXPECT_EQ(std::string(dbfName), dosDir + "PEOPLE.DBF");
  EXPECT_EQ(fieldCount, 0);
}

TEST_F(DbfDir, EmptyDirectorySettingSearchesTheCurrentDirectory) {
  copyFixture("PEOPLE.DBF");
  settings.dbfDir[0] = 0;
  fs::path was = fs::current_path();
  fs::current_path(dir);
  keys({KEY_F4, 'S', KEY_ENTER});
  fs::current_path(was);
  EXPECT_STREQ(dbfName, "PEOPLE.DBF");
  EXPECT_EQ(dbfFieldCount, 3);
}

// PEOPLE.DBF cut to n bytes.
std::vector<uint8_t> peopleCut(size_t n) {
  std::ifstream in(std::string(PANO_SOURCE_DIR) + "/tests/fixtures/dbf/PEOPLE.DBF", std::ios::binary);
  std::vector<uint8_t> b{std::istreambuf_iterator<char>(in), {}};
  b.resize(n);
  return b;
}

TEST_F(DbfDir, BrokenHeadersAreRefusedOnTheTopLineAndChangeNothing) {
  copyFixture("WIDE.DBF");
  struct Case {
    size_t size;
    const char* head;
  } cases[] = {{20, "Too short for a .DBF: "},
               {100, "Field list cut short: "},
               {128, "Field list cut short: "}};
  std::string remark = "  (working .DBF is " + FITNAME((dosDir + "WIDE.DBF").c_str(), 18) + ")";
  for (const Case& c : cases) {
    writeBytes("BAD.DBF", peopleCut(c.size));
    // WIDE.DBF first, then the broken file (BAD.DBF sorts first).
    session({KEY_F4, 'S', 'W', KEY_ENTER, 'S', KEY_ENTER});
    std::string want = std::string(c.head) + dosDir + "BAD.DBF (any key to continue)";
    EXPECT_EQ(cells(1, 1, static_cast<int>(want.size())), want) << c.size;
    session({KEY_F4, 'S', 'W', KEY_ENTER, 'S', KEY_ENTER, ' ', KEY_ESC});
    EXPECT_EQ(dbfName[0], 0) << c.size;
    EXPECT_EQ(dbfFieldCount, 16) << c.size;
    EXPECT_STREQ(dbfStatus, remark.c_str());
    EXPECT_EQ(fieldMenu.startItem, 0);
  }
}

// A field name that is no dBASE name (here an escape sequence in PEOPLE.DBF's
// second descriptor) refuses the file; the working .DBF stays as it was.
TEST_F(DbfDir, AFileWithABadFieldNameIsRefusedAndChangesNothing) {
  copyFixture("WIDE.DBF");
  for (const std::string& name : {std::string("A\x1B[2J"), std::string("AGE\xFF"), std::string("TOO_LONG_NM")}) {
    std::vector<uint8_t> b = peopleCut(fs::file_size(std::string(PANO_SOURCE_DIR) + "/tests/fixtures/dbf/PEOPLE.DBF"));
    std::fill(b.begin() + 64, b.begin() + 64 + 11, 0);
    std::copy(name.begin(), name.end(), b.begin() + 64);
    writeBytes("BAD.DBF", b);
    session({KEY_F4, 'S', 'W', KEY_ENTER, 'S', KEY_ENTER});
    std::string want = "Bad field name in .DBF: " + dosDir + "BAD.DBF (any key to continue)";
    EXPECT_EQ(cells(1, 1, static_cast<int>(want.size())), want);
    session({KEY_F4, 'S', 'W', KEY_ENTER, 'S', KEY_ENTER, ' ', KEY_ESC});
    EXPECT_EQ(dbfName[0], 0);
    EXPECT_EQ(dbfFieldCount, 16);
    EXPECT_STREQ(dbfStatus, ("  (working .DBF is " + FITNAME((dosDir + "WIDE.DBF").c_str(), 18) + ")").c_str());
  }
}

TEST_F(DbfDir, MoreThan128DescriptorsReadTheFirst128) {
  std::vector<uint8_t> b(32, 0);
  b[0] = 3;
  for (int i = 0; i < 140; ++i) {
    std::vector<uint8_t> d(32, 0);
    std::string name = "X" + std::to_string(i);
    std::copy(name.begin(), name.end(), d.begin());
    d[11] = 'C';
    d[16] = 1;
    b.insert(b.end(), d.begin(), d.end());
  }
  b.push_back(0x0D);
  writeBytes("MANY.DBF", b);
  session({KEY_F4, 'S', KEY_ENTER, KEY_ESC});
  EXPECT_EQ(dbfFieldCount, DBF_MAX_FIELDS);
  EXPECT_STREQ(dbfFields[127].name, "X127");
}

}  // namespace
}  // namespace pano
