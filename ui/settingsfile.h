// The settings record's place in an executable file: the bytes come from
// outside (any file may stand where the program is), so every offset and size
// read from the ELF headers is checked against the bytes before it is used.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace pano {

// A 64-bit little-endian ELF program or shared object.
bool isElfExecutable(const std::vector<uint8_t>& bytes);
// Offset of the settings area (marker, then record) in the bytes: in its
// section, or, in a file whose section table is gone, the one place that
// holds the marker. 0 when there is none.
size_t findSettingsArea(const std::vector<uint8_t>& bytes);

}  // namespace pano
