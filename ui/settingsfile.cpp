// Finding the settings area in an executable's bytes. Sums of offsets read
// from the file are never formed where they could wrap: each is compared with
// what is left of the bytes instead.
#include "ui/settingsfile.h"

#include <elf.h>

#include <algorithm>
#include <cstring>

#include "ui/settings.h"

namespace pano {

namespace {

// Whether n bytes from offset lie inside a buffer of size bytes.
bool inside(uint64_t offset, uint64_t n, size_t size) { return offset <= size && n <= size - offset; }

bool markerAt(const std::vector<uint8_t>& b, uint64_t offset) {
  return inside(offset, sizeof(SettingsArea), b.size()) &&
         std::memcmp(b.data() + offset, settingsArea.marker, SETTINGS_MARKER_BYTES) == 0;
}

Elf64_Shdr sectionHeader(const std::vector<uint8_t>& b, const Elf64_Ehdr& h, int i) {
  Elf64_Shdr s;
  std::memcpy(&s, b.data() + h.e_shoff + static_cast<size_t>(i) * sizeof s, sizeof s);
  return s;
}

// File offset of the settings section, 0 when the file has none.
uint64_t sectionOffset(const std::vector<uint8_t>& b) {
  Elf64_Ehdr h;
  std::memcpy(&h, b.data(), sizeof h);
  if (h.e_shoff == 0 || h.e_shentsize != sizeof(Elf64_Shdr) || h.e_shstrndx >= h.e_shnum ||
      !inside(h.e_shoff, static_cast<uint64_t>(h.e_shnum) * sizeof(Elf64_Shdr), b.size()))
    return 0;
  Elf64_Shdr names = sectionHeader(b, h, h.e_shstrndx);
  const uint64_t want = std::strlen(SETTINGS_SECTION) + 1;
  for (int i = 0; i < h.e_shnum; ++i) {
    Elf64_Shdr s = sectionHeader(b, h, i);
    if (s.sh_type != SHT_PROGBITS || s.sh_size < sizeof(SettingsArea)) continue;
    if (!inside(names.sh_offset, s.sh_name, b.size())) continue;
    uint64_t at = names.sh_offset + s.sh_name;
    if (inside(at, want, b.size()) && std::memcmp(b.data() + at, SETTINGS_SECTION, want) == 0)
      return s.sh_offset;
  }
  return 0;
}

}  // namespace

bool isElfExecutable(const std::vector<uint8_t>& b) {
  if (b.size() < sizeof(Elf64_Ehdr) || std::memcmp(b.data(), ELFMAG, SELFMAG) != 0) return false;
  Elf64_Ehdr h;
  std::memcpy(&h, b.data(), sizeof h);
  return h.e_ident[EI_CLASS] == ELFCLASS64 && h.e_ident[EI_DATA] == ELFDATA2LSB &&
         (h.e_type == ET_EXEC || h.e_type == ET_DYN);
}

size_t findSettingsArea(const std::vector<uint8_t>& b) {
  if (!isElfExecutable(b)) return 0;
  uint64_t at = sectionOffset(b);
  if (at && markerAt(b, at)) return static_cast<size_t>(at);
  const uint8_t* begin = b.data();
  const uint8_t* end = begin + b.size();
  const auto* marker = reinterpret_cast<const uint8_t*>(settingsArea.marker);
  const uint8_t* hit = std::search(begin, end, marker, marker + SETTINGS_MARKER_BYTES);
  if (hit == end || std::search(hit + 1, end, marker, marker + SETTINGS_MARKER_BYTES) != end) return 0;
  return markerAt(b, static_cast<uint64_t>(hit - begin)) ? static_cast<size_t>(hit - begin) : 0;
}

}  // namespace pano
