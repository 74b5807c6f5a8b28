// Random terminal input into the key decoder: every byte string, with
// clock ticks and read boundaries taken from the input, must decode without
// faults and every emitted key must be a valid KeyCode (a key, a character
// marked as text, a paste, a refused character with its UTF-8, or a mouse
// report of a real cell).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/keydecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const pano::KeyTable table = pano::BUILDKEYTABLE([](const char*) { return nullptr; });
  pano::KeyDecoder decoder(table);
  int64_t now = 0;
  std::string read;  // the bytes of one read from the terminal
  auto check = [&] {
    while (decoder.HasKey()) {
      pano::KeyCode k = decoder.NextKey();
      if (k == pano::KEY_MOUSE) {  // a mouse report: a cell counted from 1
        const pano::MouseReport& m = decoder.LastMouse();
        if (m.row < 1 || m.col < 1 || m.button < 0 || m.button > 3) std::abort();
        continue;
      }
      const bool withText = k == pano::KEY_PASTE || k == pano::KEY_FOREIGN;
      if (k == 0 || (k > 0xFF && !pano::ISTEXT(k) && !withText)) std::abort();
      if (k == pano::KEY_FOREIGN && decoder.KeyText().empty()) std::abort();
    }
  };
  auto endRead = [&] {
    decoder.Add(reinterpret_cast<const unsigned char*>(read.data()), read.size(), now);
    read.clear();
    check();
  };
  for (size_t i = 0; i < size; ++i) {
    // A 0xFE byte stands for "time passes" so the fuzzer reaches the
    // timeouts; 0xFD ends a read.
    if (data[i] == 0xFE && i + 1 < size) {
      endRead();
      now += data[++i];
      decoder.Timeout(now);
      check();
    } else if (data[i] == 0xFD) {
      endRead();
    } else {
      read += static_cast<char>(data[i]);
    }
  }
  endRead();
  decoder.Timeout(now + 1000);
  check();
  return 0;
}
