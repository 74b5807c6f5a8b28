// The file layer's memory blocks: ALLOC hands out zero-filled blocks that
// carry a header naming themselves, so that FREE can tell a block of its own
// from any other address; a failure ends the program like the file layer's.
#include <cstdlib>

#include "core/pool.h"
#include "files/filelayer.h"

namespace pano {

namespace {

constexpr uint32_t ALLOC_LIMIT = 0xFF00;
constexpr uint32_t ALLOC_MAGIC = 0x414C4F43;
// Room the file lists size their tables from: a name buffer of half of it
// minus 500 bytes stays within one ALLOC and holds about 5000 names.
constexpr uint32_t MEMORY_FIGURE = 2 * ALLOC_LIMIT + 500;

struct BlockHeader {
  uint32_t magic;
  uint32_t size;
  BlockHeader* self;
  uint64_t pad;  // keeps the block's data 16-byte aligned
};

}  // namespace

void* ALLOC(uint32_t n) {
  if (n > ALLOC_LIMIT) FATAL("ALLOC");
  auto* h = static_cast<BlockHeader*>(std::calloc(1, sizeof(BlockHeader) + n));
  if (!h) FATAL("ALLOC");
  h->magic = ALLOC_MAGIC;
  h->size = n;
  h->self = h;
  return h + 1;
}

void FREE(void* block) {
  if (!block) FATAL("FREE");
  BlockHeader* h = static_cast<BlockHeader*>(block) - 1;
  if (h->self != h || h->magic != ALLOC_MAGIC) FATAL("FREE");
  h->magic = 0;
  std::free(h);
}

uint32_t MEMFREE() { return MEMORY_FIGURE; }

}  // namespace pano
