// The handle space pool: bump allocation, holes reclaimed by compaction,
// contents kept across it, and the fatal limits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/pool.h"
#include "platform/backend.h"
#include "support/testscreen.h"

using namespace pano;

namespace {

class PoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::freshSession();
    // Gives each test 1000 bytes and 512 handles, the figures the sums below rest on.
    INITSP(1000, 512);
  }
};

TEST_F(PoolTest, ZeroRequestGivesNullAndChangesNothing) {
  EXPECT_EQ(GETSP(0), NULL_HANDLE);
  EXPECT_EQ(pool.freeBytes, 1000u);
  EXPECT_EQ(pool.top, 0u);
}

TEST_F(PoolTest, RequestEqualToFreeSucceedsAfterCompaction) {
  Handle a = GETSP(400);
  GETSP(300);
  FREESP(a);
  // 700 bytes are free, but only 300 lie above top; the other 400 are the hole left by a. The
  // request for 700 fits only once compaction has joined them.
  EXPECT_EQ(pool.contiguous, 300u);
  Handle c = GETSP(700);
  EXPECT_NE(c, NULL_HANDLE);
  EXPECT_EQ(pool.freeBytes, 0u);
  EXPECT_EQ(pool.collections, 1);
}

TEST_F(PoolTest, HoleIsReusedOnlyAfterCompaction) {
  Handle a = GETSP(100);
  Handle b = GETSP(100);
  std::memset(SPADDR(b), 'b', 100);
  FREESP(a);
  Handle c = GETSP(100);  // fits above top: no compaction, hole stays
  EXPECT_EQ(pool.collections, 0);
  EXPECT_GT(SPADDR(c), SPADDR(b));
  std::memset(SPADDR(c), 'c', 100);
  // Three blocks of 100 put top at 300, and this one moves it to 950.
  GETSP(650);  // leaves 150 free but only 50 above top
  Handle e = GETSP(100);  // does not fit above top: compaction closes the hole
  EXPECT_EQ(pool.collections, 1);
  // Compaction moves blocks but keeps their handles, so addresses are fetched anew. b slides to 0,
  // c to 100 and the 650 bytes to 200, which puts e at 850.
  EXPECT_EQ(SPADDR(b), pool.memory.data());
  EXPECT_EQ(SPADDR(e), pool.memory.data() + 850);
  for (int i = 0; i < 100; ++i) {
    ASSERT_EQ(SPADDR(b)[i], 'b');
    ASSERT_EQ(SPADDR(c)[i], 'c');
  }
}

TEST_F(PoolTest, EmptyPoolCompactsToBase) {
  Handle a = GETSP(600);
  FREESP(a);
  // Only 400 bytes lie above top, so this compacts; with no block in use, top falls back to 0
  // first.
  Handle b = GETSP(500);
  EXPECT_EQ(SPADDR(b), pool.memory.data());
  EXPECT_EQ(pool.top, 500u);
}

// A pool started again, after RELEASESP or over a live one, is as a fresh
// one: every byte and slot zero, whatever was written, moved by compaction
// or freed, and no Handle of the old session live.
TEST_F(PoolTest, StartedAgainItIsAllZeroAsAFreshOne) {
  for (int again = 0; again < 2; ++again) {
    Handle a = GETSP(300), b = GETSP(400);
    std::memset(SPADDR(a), 0xAA, 300);
    std::memset(SPADDR(b), 0xBB, 400);
    FREESP(a);
    Handle c = GETSP(500);  // compacts: b's bytes move down, stale ones stay above
    std::memset(SPADDR(c), 0xCC, 500);
    if (again) {
      INITSP(1000, 512);
    } else {
      RELEASESP();
      EXPECT_FALSE(SPLIVE(b));
      EXPECT_FALSE(SPLIVE(c));
      INITSP(1000, 512);
    }
    EXPECT_FALSE(SPLIVE(b)) << again;
    EXPECT_EQ(pool.top, 0u);
    EXPECT_EQ(pool.freeBytes, 1000u);
    for (size_t i = 0; i < pool.memory.size(); ++i) ASSERT_EQ(pool.memory[i], 0) << again << " byte " << i;
    for (size_t i = 0; i < pool.pointers.size(); ++i)
      ASSERT_TRUE(pool.pointers[i] == 0 && pool.lengths[i] == 0) << again << " slot " << i;
    EXPECT_EQ(GETSP(10), 1u) << again;  // the lowest slot again
    FREESP(1);
  }
  INITSP(2000, 100);  // another size takes storage of that size
  EXPECT_EQ(pool.memory.size(), 2000u);
  EXPECT_EQ(pool.pointers.size(), 100u);
}

// A freed slot is handed out again before any above it, however far down
// it lies, so a full table only ever means every slot is in use.
TEST_F(PoolTest, FreedSlotsAreReusedLowestFirst) {
  for (int i = 0; i < 512; ++i) GETSP(1);
  for (Handle h : {Handle(300), Handle(5), Handle(512)}) FREESP(h);
  EXPECT_EQ(GETSP(1), 5u);
  EXPECT_EQ(GETSP(1), 300u);
  FREESP(1);
  EXPECT_EQ(GETSP(1), 1u);
  EXPECT_EQ(GETSP(1), 512u);
  EXPECT_THROW(GETSP(1), FatalError);
}

// The free slots are counted from the pool's own marks: against a count of
// the whole table after random takes, frees, compactions and restarts.
TEST_F(PoolTest, FreeSlotsAreThoseOfTheWholeTable) {
  uint32_t seed = 7;
  auto next = [&seed](uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % n;
  };
  auto counted = [] { return static_cast<uint32_t>(std::count(pool.pointers.begin(), pool.pointers.end(), 0u)); };
  std::vector<Handle> live;
  for (int step = 0; step < 5000; ++step) {
    uint32_t what = next(100);
    if (what < 55 && live.size() < 500 && pool.freeBytes > 0) {
      live.push_back(GETSP(1));
    } else if (what < 95 && !live.empty()) {
      size_t i = next(static_cast<uint32_t>(live.size()));
      FREESP(live[i]);
      live.erase(live.begin() + static_cast<long>(i));
    } else if (what < 98) {
      COLLECTSP();
    } else {
      (what == 98 ? RELEASESP() : (void)0);
      INITSP(1000, 512);
      live.clear();
    }
    ASSERT_EQ(FREESLOTS(), counted()) << "step " << step;
  }
}

TEST_F(PoolTest, FatalLimits) {
  Handle a = GETSP(10);
  FREESP(a);
  EXPECT_THROW(FREESP(a), FatalError);
  EXPECT_THROW(GETSP(1001), FatalError);
  // Enough bytes that the 512 handles run out first.
  INITSP(10000, 512);
  for (int i = 0; i < 512; ++i) GETSP(1);
  try {
    GETSP(1);
    FAIL() << "the 513th block must be fatal";
  } catch (const FatalError& e) {
    EXPECT_STREQ(e.what(), "GETSP: pointer table full, death");
  }
}

TEST_F(PoolTest, FatalWritesMessageOnANewLine) {
  try {
    GETSP(5000);
  } catch (const FatalError& e) {
    EXPECT_STREQ(e.what(), "GETSP: not enough remaining space");
  }
  EXPECT_EQ(test::rowText(2).substr(0, 33), "GETSP: not enough remaining space");
}

}  // namespace
