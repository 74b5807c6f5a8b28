// Handle space pool: bump allocation, holes reclaimed only by compaction.
#include "core/pool.h"

#include <algorithm>
#include <cstring>

#include "core/display.h"
#include "platform/backend.h"

namespace pano {

// Hands out blocks from one byte array by advancing top, and finds them again through a table of
// offsets. Freeing returns bytes to freeBytes but not to contiguous, so the two drift apart until
// GETSP needs the gaps and calls COLLECTSP, which slides the live blocks down. INITSP must run
// before any block can be had, since pool.size starts at 0.
Pool pool;

void FATAL(const char* message) {
  PUTSTR("\n");
  PUTSTR(message);
  SHOWCUR();
  throw FatalError(message);
}

namespace {

// Zeroes what was handed out since the storage was last zeroed, which makes
// all of it zero again.
void wipe() {
  std::fill_n(pool.memory.begin(), std::min<size_t>(pool.touchedBytes, pool.memory.size()), 0);
  const size_t slots = std::min<size_t>(pool.touchedSlots, pool.pointers.size());
  std::fill_n(pool.pointers.begin(), slots, 0u);
  std::fill_n(pool.lengths.begin(), std::min(slots, pool.lengths.size()), 0u);
  pool.touchedBytes = pool.touchedSlots = 0;
}

void empty(uint32_t size) {
  pool.size = pool.freeBytes = pool.contiguous = size;
  pool.top = 0;
  pool.freeFrom = 0;
  pool.collections = 0;
}

}  // namespace

void INITSP(uint32_t size, int slotCount) {
  // Matching sizes keep the vectors, so only the part used since the last zeroing is cleared.
  if (pool.memory.size() == size && pool.pointers.size() == static_cast<size_t>(slotCount) &&
      pool.lengths.size() == static_cast<size_t>(slotCount)) {
    wipe();
  } else {
    pool.memory.assign(size, 0);
    pool.pointers.assign(slotCount, 0);
    pool.lengths.assign(slotCount, 0);
    pool.touchedBytes = pool.touchedSlots = 0;
  }
  empty(size);
}

void RELEASESP() {
  wipe();
  // Size 0 makes a GETSP of any nonzero length stop in FATAL, while the vectors keep their length
  // for INITSP to reuse.
  empty(0);
}

Handle GETSP(uint32_t n) {
  if (n == 0) return NULL_HANDLE;
  if (n > pool.freeBytes) FATAL("GETSP: not enough remaining space");
  // With 100 bytes, blocks of 10, 20 and 5 leave contiguous at 65; freeing the 20 makes freeBytes
  // 85, so asking for 70 compacts first and then fits.
  if (n > pool.contiguous) COLLECTSP();
  auto slot = std::find(pool.pointers.begin() + pool.freeFrom, pool.pointers.end(), 0u);
  if (slot == pool.pointers.end()) FATAL("GETSP: pointer table full, death");
  size_t i = static_cast<size_t>(slot - pool.pointers.begin());
  pool.freeFrom = static_cast<uint32_t>(i + 1);
  pool.lengths[i] = n;
  pool.pointers[i] = pool.top + 1;
  pool.top += n;
  pool.freeBytes -= n;
  pool.contiguous -= n;
  pool.touchedBytes = std::max(pool.touchedBytes, pool.top);
  pool.touchedSlots = std::max(pool.touchedSlots, static_cast<uint32_t>(i + 1));
  return static_cast<Handle>(i + 1);
}


int FREESP(Handle h) {
  if (!SPLIVE(h)) FATAL("FREESP: bad ptr, death");
  // A second FREESP of the same Handle now fails SPLIVE and stops, unless GETSP has reused the
  // slot meanwhile.
  pool.pointers[h - 1] = 0;
  pool.freeFrom = std::min<uint32_t>(pool.freeFrom, h - 1u);
  pool.freeBytes += pool.lengths[h - 1];
  pool.lengths[h - 1] = 0;
  return 1;
}

uint32_t FREESLOTS() {
  // None is free below freeFrom, and every slot from the highest one used on is.
  const size_t touched = std::min<size_t>(pool.touchedSlots, pool.pointers.size());
  const size_t from = std::min<size_t>(pool.freeFrom, touched);
  return static_cast<uint32_t>(pool.pointers.size() - touched +
                               std::count(pool.pointers.begin() + from, pool.pointers.begin() + touched, 0u));
}

void COLLECTSP() {
  ++pool.collections;
  std::vector<uint32_t> live;
  for (uint32_t i = 0; i < pool.pointers.size(); ++i)
    if (pool.pointers[i]) live.push_back(i);
  if (live.empty()) {
    pool.top = 0;
    pool.freeBytes = pool.contiguous = pool.size;
    return;
  }
  // Ascending offsets keep dest at or below from, so a move cannot overwrite a live block still
  // waiting its turn; memmove is needed because a block may overlap its own new place.
  std::sort(live.begin(), live.end(),
            [](uint32_t a, uint32_t b) { return pool.pointers[a] < pool.pointers[b]; });
  uint32_t dest = 0;
  for (uint32_t i : live) {
    uint32_t from = pool.pointers[i] - 1;
    if (from != dest) std::memmove(&pool.memory[dest], &pool.memory[from], pool.lengths[i]);
    pool.pointers[i] = dest + 1;
    dest += pool.lengths[i];
  }
  pool.top = dest;
  pool.freeBytes = pool.contiguous = pool.size - dest;
}

}  // namespace pano
