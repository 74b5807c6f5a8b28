// Reading .DBF field descriptors from header bytes: files written by a real
// dBASE III writer (fixtures) and hand-made broken headers.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "design/dbf.h"

namespace pano {
namespace {

// Runs PARSEDBF over whole files held in memory and checks its result code, field count and table
// entries. The bytes come from fixture files or from handMade, which lays out a header, numbered
// descriptors and a chosen tail that tests may then overwrite. The parse helper supplies a marked
// table with room to spare, and describe turns an entry into one short string to compare.
std::vector<uint8_t> fixture(const std::string& name) {
  std::ifstream in(std::string(PANO_SOURCE_DIR) + "/tests/fixtures/dbf/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Entries is longer than the table limit, so only the first count of them are fields.
struct Parsed {
  DbfRead result;
  int count;
  std::vector<DbfField> entries;
};

Parsed parse(const std::vector<uint8_t>& bytes) {
  Parsed p;
  p.entries.resize(DBF_MAX_FIELDS + 8);  // slack that must stay untouched
  // The marker lets a test tell an entry that was never written from one that was.
  for (auto& e : p.entries) e.type = '?';
  p.result = PARSEDBF(bytes.data(), bytes.size(), p.entries.data(), &p.count);
  return p;
}

std::string describe(const DbfField& e) {
  std::string s = e.name;
  s += ' ';
  s += static_cast<char>(e.type);
  s += ' ';
  s += std::to_string(e.length);
  // Shows up only when the flag is wrong, so a plain string comparison checks the flag as well.
  if (e.isField != 1) s += " notfield";
  return s;
}

TEST(DbfParse, RealFilesGiveNamesTypesAndLengthsInFileOrder) {
  struct Case {
    const char* file;
    std::vector<std::string> want;
  } cases[] = {
      {"PEOPLE.DBF", {"NAME C 20", "AGE N 3", "BORN D 8"}},
      {"NOTES.DBF", {"TITLE C 30", "BODY M 10", "DONE L 1"}},
      {"PRICES.DBF", {"ITEM C 10", "PRICE N 8"}},  // N 8.2: the decimals are not taken
  };
  for (const Case& c : cases) {
    Parsed p = parse(fixture(c.file));
    ASSERT_EQ(p.result, DBF_OK) << c.file;
    // Must stop on a mismatch, because the loop indexes want by the parsed count.
    ASSERT_EQ(p.count, static_cast<int>(c.want.size())) << c.file;
    for (int i = 0; i < p.count; ++i) EXPECT_EQ(describe(p.entries[i]), c.want[i]) << c.file;
  }
}

// The 32-byte header and 15 descriptors of 32 bytes fill exactly 512 bytes, so the sixteenth field
// is the first to need the next record.
TEST(DbfParse, SixteenFieldsRunIntoTheSecondRecord) {
  std::vector<uint8_t> bytes = fixture("WIDE.DBF");
  ASSERT_GT(bytes.size(), static_cast<size_t>(RECORD_SIZE));
  Parsed p = parse(bytes);
  ASSERT_EQ(p.result, DBF_OK);
  ASSERT_EQ(p.count, 16);
  EXPECT_EQ(describe(p.entries[14]), "F15 C 15");  // offset 480 of the first record
  EXPECT_EQ(describe(p.entries[15]), "F16 C 16");  // offset 0 of the second
  // Index 11 follows the eleven name bytes, so a zero there ends the longest name a descriptor
  // could hold.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(p.entries[i].name[11], 0);
}

// A header of n descriptors named Dnnn, then the given tail bytes.
std::vector<uint8_t> handMade(int n, std::vector<uint8_t> tail) {
  std::vector<uint8_t> b(DBF_HEADER_BYTES, 0);
  b[0] = 0x03;
  for (int i = 0; i < n; ++i) {
    std::vector<uint8_t> d(DBF_DESCRIPTOR_BYTES, 0);
    std::string name = "D";
    name += std::to_string(i);
    std::copy(name.begin(), name.end(), d.begin());
    d[11] = 'C';
    // Each length is one more than the number in the name, which makes a swapped or skipped
    // descriptor visible: D127 has length 128.
    d[16] = static_cast<uint8_t>(i + 1);
    b.insert(b.end(), d.begin(), d.end());
  }
  // The tail starts where the next descriptor would, which is where a terminator belongs; an empty
  // tail leaves the list open.
  b.insert(b.end(), tail.begin(), tail.end());
  return b;
}

// The cuts fall at different stages: 20 bytes is less than the header, 32 is just the header, and
// 100 ends four bytes into the third descriptor. With exactly 128 descriptors the bytes run out as
// the table fills, and that counts as a missing terminator, not as too many fields.
TEST(DbfParse, BrokenHeadersAreRefusedAndNeverReadPastTheirBytes) {
  std::vector<uint8_t> people = fixture("PEOPLE.DBF");
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    DbfRead want;
  } cases[] = {
      {"shorter than a header", std::vector<uint8_t>(people.begin(), people.begin() + 20), DBF_SHORT},
      {"empty file", {}, DBF_SHORT},
      {"header only", std::vector<uint8_t>(people.begin(), people.begin() + 32), DBF_NO_TERMINATOR},
      {"cut inside a descriptor", std::vector<uint8_t>(people.begin(), people.begin() + 100),
       DBF_NO_TERMINATOR},
      {"no terminator", handMade(3, {}), DBF_NO_TERMINATOR},
      {"no terminator past a record", handMade(20, {}), DBF_NO_TERMINATOR},
      {"ends right after 128 descriptors", handMade(128, {}), DBF_NO_TERMINATOR},
  };
  for (const Case& c : cases) {
    Parsed p = parse(c.bytes);
    EXPECT_EQ(p.result, c.want) << c.what;
  }
}

TEST(DbfParse, MoreThan128DescriptorsStopAt128) {
  Parsed p = parse(handMade(130, {DBF_TERMINATOR}));
  EXPECT_EQ(p.result, DBF_TOO_MANY);
  // Even when refused, the first 128 descriptors have been stored and counted.
  EXPECT_EQ(p.count, DBF_MAX_FIELDS);
  EXPECT_EQ(describe(p.entries[127]), "D127 C 128");
  EXPECT_EQ(p.entries[128].type, '?');  // nothing written past the table
}

// A full table is no error in itself: what follows the 128th descriptor decides between this
// result and too many.
TEST(DbfParse, ExactlyOneTerminatorAfter128IsAccepted) {
  Parsed p = parse(handMade(128, {DBF_TERMINATOR}));
  EXPECT_EQ(p.count, DBF_MAX_FIELDS);
  EXPECT_EQ(p.result, DBF_OK);
}

TEST(DbfParse, TenCharacterNameKeepsItsLastBytesZero) {
  std::vector<uint8_t> b = handMade(1, {DBF_TERMINATOR});
  // The first descriptor starts at byte 32, after the header; its eleventh name byte stays zero.
  for (int k = 0; k < 10; ++k) b[32 + k] = static_cast<uint8_t>('A' + k);
  Parsed p = parse(b);
  ASSERT_EQ(p.result, DBF_OK);
  EXPECT_EQ(std::string(p.entries[0].name), "ABCDEFGHIJ");
  EXPECT_EQ(p.entries[0].name[11], 0);
}

// dBASE names are 1 to 10 letters, digits and "_", the first a letter: any
// other byte in any descriptor's name refuses the whole file.
TEST(DbfParse, NamesOfOtherBytesAreRefused) {
  const struct {
    const char* what;
    std::string name;  // the 11 name bytes (NUL padded)
  } cases[] = {
      {"escape sequence", std::string("\x1B[2J\x07", 5)},
      {"Ctrl-Z", "A\x1A"},
      {"0xFF", "AB\xFF"},
      {"quote", "A\"B"},
      {"blank", "MY NAME"},
      {"CR", "A\rB"},
      {"eleven characters", "ABCDEFGHIJK"},
      {"empty", ""},
      {"digit first", "1AB"},
      {"underscore first", "_AB"},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> b = handMade(3, {DBF_TERMINATOR});
    // The two descriptors before it have good names, so a check of the first one alone would let
    // these files through.
    const size_t at = 32 + 2 * 32;  // the third descriptor
    // Clears the old name first, so a shorter one is not followed by its remains; the type and
    // length beyond the eleven bytes stay valid.
    std::fill(b.begin() + at, b.begin() + at + 11, 0);
    std::copy(c.name.begin(), c.name.end(), b.begin() + at);
    EXPECT_EQ(parse(b).result, DBF_BAD_NAME) << c.what;
  }
  std::vector<uint8_t> ok = handMade(1, {DBF_TERMINATOR});
  // One name with both letter cases, an underscore and digits, to show the rule does not refuse
  // too much.
  std::string name = "Az_09";
  std::copy(name.begin(), name.end(), ok.begin() + 32);
  EXPECT_EQ(parse(ok).result, DBF_OK);
}

}  // namespace
}  // namespace pano
