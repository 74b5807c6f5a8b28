// Random bytes as a movie file, and as keys to record: reading any file ends
// without touching memory past it, and every storable key that is recorded
// plays back as it was typed, a character typed as text marked as such.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/keys.h"
#include "core/movies.h"

namespace {

std::vector<int> play(const uint8_t* data, size_t size) {
  size_t at = 0;
  auto next = [&]() -> int { return at < size ? data[at++] : -1; };
  std::vector<int> keys;
  std::string paste;
  for (int k; (k = pano::MOVIEKEY(next, &paste)) != -1;) {
    const bool key = k >= 1 && k <= 0xFF && k != 0x1A;
    if (!key && !pano::ISTEXT(k) && k != pano::KEY_PASTE) std::abort();
    if (paste.size() > size) std::abort();
    keys.push_back(k);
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
    if (data[i] == 0) continue;  // the keyboard never gives 0
    const bool asText = i + 1 < size && (data[i + 1] & 1);
    const pano::KeyCode key = asText ? pano::TEXTKEY(data[i]) : data[i];
    for (char c : pano::MOVIEBYTES(key, lineCount)) movie.push_back(static_cast<uint8_t>(c));
    // What plays back: a marked character whose code no key has is its byte.
    const bool marked = pano::ISTEXT(key) && pano::ISCOMMANDCODE(key);
    if (key != 0x1A) typed.push_back(marked || !pano::ISTEXT(key) ? key : pano::KEYCHAR(key));
  }
  if (play(movie.data(), movie.size()) != typed) std::abort();
  return 0;
}
