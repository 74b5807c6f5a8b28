// Handle space pool: one fixed block of memory handed out by Handle. A Handle
// names a slot of the pointer table; the block behind it may move when the
// pool is compacted, so its address is read again after every GETSP.
// Also FATAL, the program's stop for internal errors.
#pragma once
#include <cstdint>
#include <vector>

namespace pano {

using Handle = uint16_t;  // slot number + 1; 0 is the null Handle
constexpr Handle NULL_HANDLE = 0;

// The editor's pool is sized so that no design within the program's limits
// (15 boxes with every row of both planes written, the field plane, a carrier
// plane during a move, 128 fields with their texts) can exhaust it.
constexpr int EDITOR_POOL_BYTES = 0x30000;
constexpr int EDITOR_POOL_SLOTS = 4096;

struct Pool {
  std::vector<uint8_t> memory;
  std::vector<uint32_t> pointers;  // offset + 1 of the slot's block, 0 when free
  std::vector<uint32_t> lengths;
  uint32_t size = 0, top = 0, freeBytes = 0, contiguous = 0;
  // No slot below this one is free: the search for a free slot starts here,
  // and still finds the lowest free one.
  uint32_t freeFrom = 0;
  int collections = 0;
  // What has been handed out since the storage was last zeroed: the bytes
  // below the highest top and the slots below the highest one used. The
  // rest of the storage is still zero.
  uint32_t touchedBytes = 0, touchedSlots = 0;
};
extern Pool pool;

void INITSP(uint32_t size, int slotCount);
Handle GETSP(uint32_t n);
int FREESP(Handle h);
void COLLECTSP();
uint32_t FREESLOTS();  // the slots a GETSP may still take
[[noreturn]] void FATAL(const char* message);

// Whether h names a live block; its current address and length (re-read
// after any GETSP). Inline: every cell of the design is reached through them.
inline bool SPLIVE(Handle h) {
  return h != NULL_HANDLE && h <= pool.pointers.size() && pool.pointers[h - 1] != 0 &&
         pool.pointers[h - 1] - 1 < pool.size;
}
inline uint8_t* SPADDR(Handle h) {
  if (!SPLIVE(h)) FATAL("SPADDR: bad handle, death");
  return &pool.memory[pool.pointers[h - 1] - 1];
}
inline uint32_t SPLEN(Handle h) { return SPLIVE(h) ? pool.lengths[h - 1] : 0; }
// Empties the pool (end of the editing loop, and of every session): no
// Handle is live until the next INITSP. The storage is kept, zeroed, so that
// a process that starts many sessions (the converter starts one a file)
// does not map and fault in fresh memory for each.
void RELEASESP();

}  // namespace pano
