// Random bytes as the program's executable file: finding the settings area
// must stay inside the bytes, and a place it gives must hold the marker and
// the whole record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "ui/settings.h"
#include "ui/settingsfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(data, data + size);
  size_t at = pano::findSettingsArea(bytes);
  if (at == 0) return 0;
  if (at > size || sizeof(pano::SettingsArea) > size - at) std::abort();
  if (std::memcmp(bytes.data() + at, pano::settingsArea.marker, pano::SETTINGS_MARKER_BYTES) != 0) std::abort();
  return 0;
}
