// Random terminal input into the key decoder: every byte string, with
// clock ticks taken from the input, must decode without faults and every
// emitted key must be a valid KeyCode.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/keydecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const pano::KeyTable table = pano::BUILDKEYTABLE([](const char*) { return nullptr; });
  pano::KeyDecoder decoder(table);
  int64_t now = 0;
  for (size_t i = 0; i < size; ++i) {
    // A 0xFE byte stands for "time passes" so the fuzzer reaches the timeouts.
    if (data[i] == 0xFE && i + 1 < size) {
      now += data[++i];
      decoder.Timeout(now);
    } else {
      decoder.Add(data[i], now);
    }
    while (decoder.HasKey()) {
      pano::KeyCode k = decoder.NextKey();
      if (k == 0 || k > 0xFF) std::abort();
    }
  }
  decoder.Timeout(now + 1000);
  while (decoder.HasKey()) decoder.NextKey();
  return 0;
}
