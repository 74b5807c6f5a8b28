// A whole file read in one piece gives what the buffered reader gives byte
// by byte, cut at the limit asked for; the reader's own quick path stays
// behind the checks it was given when it became current.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/limits.h"
#include "files/filelayer.h"
#include "files/wholefile.h"
#include "support/scratchdir.h"
#include "support/testscreen.h"

using namespace pano;
using namespace pano::test;

namespace {

class WholeFile : public ::testing::Test {
 protected:
  void SetUp() override { freshSession(); }
  void TearDown() override { resetFileLayer(); }
  ScratchDir scratch{"panowf."};
};

std::string pattern(int n) {
  std::string s(n, 0);
  for (int i = 0; i < n; ++i) s[i] = static_cast<char>((i * 13 + i / 511) & 0xFF);
  return s;
}

std::string byBget(const char* name) {
  int f = OPEN(name, MODE_READ);
  std::string got;
  for (int c; (c = BGET(f)) >= 0;) got += static_cast<char>(c);
  BGETEND(f);
  CLOSE(f);
  return got;
}

TEST_F(WholeFile, GivesWhatTheReaderGivesUpToTheLimit) {
  for (int size : {0, 1, 511, 512, 513, 1024, 1977, 4096, 70000}) {
    writeBytes(scratch.at("IN.DAT"), pattern(size));
    for (size_t max : {size_t{0}, size_t{1}, size_t{512}, size_t{1000}, size_t{64 * 1024}, SIZE_MAX}) {
      int f = OPEN("IN.DAT", MODE_READ);
      ASSERT_GE(f, 0);
      std::vector<uint8_t> got = READWHOLE(f, max);
      CLOSE(f);
      std::string want = byBget("IN.DAT").substr(0, max);
      EXPECT_EQ(std::string(got.begin(), got.end()), want) << size << " bytes, at most " << max;
    }
  }
}

// A named file read whole: what READWHOLE gives, the file closed again; a
// missing one leaves the bytes as they were.
TEST_F(WholeFile, ANamedFileIsReadAndClosedOrLeftAlone) {
  writeBytes(scratch.at("IN.DAT"), pattern(1977));
  std::vector<uint8_t> data{1, 2, 3};
  ASSERT_TRUE(READFILE("IN.DAT", data, 1000));
  EXPECT_EQ(std::string(data.begin(), data.end()), pattern(1000));
  EXPECT_EQ(OPEN("IN.DAT", MODE_READ), 0);  // the lowest slot is free again
  CLOSE(0);
  std::vector<uint8_t> kept{1, 2, 3};
  EXPECT_FALSE(READFILE("NONE.DAT", kept));
  EXPECT_EQ(kept, (std::vector<uint8_t>{1, 2, 3}));
}

// A file open for reading keeps the length it had when it was opened, as
// the control block recorded it; one open for writing follows its writes.
TEST_F(WholeFile, AFileOpenForReadingKeepsItsLengthFromTheOpening) {
  writeBytes(scratch.at("IN.DAT"), pattern(700));
  int f = OPEN("IN.DAT", MODE_READ);
  writeBytes(scratch.at("IN.DAT"), pattern(1500));  // rewritten in place by another program
  EXPECT_EQ(FILESIZE(f), 700);
  EXPECT_EQ(READWHOLE(f).size(), 700u);
  CLOSE(f);
  int w = OPEN("IN.DAT", MODE_READWRITE);
  std::vector<uint8_t> records(3 * RECORD_SIZE, 'x');
  SEEK(w, 0);
  EXPECT_EQ(WRITE(w, records.data(), 3), 3);
  EXPECT_EQ(FILESIZE(w), 3 * RECORD_SIZE);
  CLOSE(w);
}

TEST_F(WholeFile, TheReaderOfAClosedFileIsRefusedEvenWithBytesBuffered) {
  writeBytes(scratch.at("IN.DAT"), pattern(3000));
  int f = OPEN("IN.DAT", MODE_READ);
  EXPECT_EQ(BGET(f), static_cast<uint8_t>(pattern(1)[0]));
  CLOSE(f);  // without BGETEND
  EXPECT_THROW(BGET(f), FatalError);
  int w = OPEN("IN.DAT", MODE_WRITE);  // the same number, now for writing
  ASSERT_EQ(w, f);
  EXPECT_THROW(BGET(w), FatalError);
  CLOSE(w);
}

}  // namespace
