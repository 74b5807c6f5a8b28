// Random bytes as a movie file, and as keys to record: reading any file ends
// without touching memory past it, and every storable key that is recorded
// plays back as it was typed, a letter typed as text marked as such.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/movies.h"

namespace {

constexpr int TYPED = 0x100;  // added to a key played as typed as text

std::vector<int> play(const uint8_t* data, size_t size) {
  size_t at = 0;
  auto next = [&]() -> int { return at < size ? data[at++] : -1; };
  std::vector<int> keys;
  bool typed = false;
  for (int k; (k = pano::MOVIEKEY(next, &typed)) != -1;) {
    if (k < 1 || k > 0xFF || k == 0x1A) std::abort();
    keys.push_back(typed ? k | TYPED : k);
    if (keys.size() > size) std::abort();
  }
  return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  play(data, size);

  std::vector<int> typed;
  std::vector<uint8_t> movie;
  int lineCount = size ? data[0] % 100 : 0;  // any point of a line
  for (size_t i = 0; i < size; ++i) {
    const pano::KeyCode key = data[i];
    if (key == 0) continue;  // the keyboard never gives 0
    const bool asText = i + 1 < size && (data[i + 1] & 1);
    for (char c : pano::MOVIEBYTES(key, lineCount, asText)) movie.push_back(static_cast<uint8_t>(c));
    if (key != 0x1A) typed.push_back(asText && pano::TYPEDLETTER(key) ? key | TYPED : key);
  }
  if (play(movie.data(), movie.size()) != typed) std::abort();
  return 0;
}
