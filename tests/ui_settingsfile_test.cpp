// Finding the settings area in executable bytes: a small ELF file with the
// section, the same file without a section table, and tampered headers whose
// offsets would run past the bytes (or wrap around) if they were added.
#include <gtest/gtest.h>
#include <elf.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ui/settings.h"
#include "ui/settingsfile.h"

using namespace pano;

namespace {

std::vector<uint8_t> seed(const char* name) {
  std::ifstream in(std::string(PANO_SOURCE_DIR) + "/fuzz/corpus/settings/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

template <typename T>
void put(std::vector<uint8_t>& b, size_t at, T value) {
  std::memcpy(b.data() + at, &value, sizeof value);
}

constexpr size_t AREA = 64;         // the seeds' area follows the ELF header
constexpr size_t SHOFF = 0x98;      // their section table (3 entries)
constexpr size_t SHOFF_FIELD = 40;  // e_shoff in the ELF header
size_t sectionField(int i, size_t offsetInHeader) { return SHOFF + 64 * i + offsetInHeader; }

TEST(SettingsFile, TheAreaIsFoundInItsSectionOrByItsMarker) {
  std::vector<uint8_t> b = seed("sections.elf");
  ASSERT_EQ(b.size(), 344u);
  EXPECT_EQ(findSettingsArea(b), AREA);
  EXPECT_EQ(findSettingsArea(seed("no_sections.elf")), AREA);
  EXPECT_EQ(findSettingsArea(seed("other_name.elf")), AREA);
  std::vector<uint8_t> twice = b;
  twice.insert(twice.end(), b.begin() + AREA, b.begin() + AREA + sizeof(SettingsArea));
  put<uint64_t>(twice, SHOFF_FIELD, 0);  // no section table, and two markers: none is taken
  EXPECT_EQ(findSettingsArea(twice), 0u);
  EXPECT_EQ(findSettingsArea(std::vector<uint8_t>(b.begin(), b.begin() + 20)), 0u);
}

// Each of these offsets, added to another as the reader used to, wraps past
// 2^64 to a small number and sent the reader outside the bytes.
TEST(SettingsFile, TamperedOffsetsStayInsideTheBytes) {
  const struct {
    const char* what;
    size_t field;
    uint64_t value;
  } cases[] = {
      {"section table offset", SHOFF_FIELD, ~uint64_t{0} - 63},
      {"section table past the end", SHOFF_FIELD, 344 - 64},
      {"name table offset", sectionField(2, offsetof(Elf64_Shdr, sh_offset)), ~uint64_t{0} - 4},
      {"section offset", sectionField(1, offsetof(Elf64_Shdr, sh_offset)), ~uint64_t{0} - 20},
      {"section offset past the end", sectionField(1, offsetof(Elf64_Shdr, sh_offset)), 340},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> b = seed("sections.elf");
    put<uint64_t>(b, c.field, c.value);
    size_t at = findSettingsArea(b);
    // Either nothing, or the one marker the bytes really hold.
    EXPECT_TRUE(at == 0 || at == AREA) << c.what;
  }
  std::vector<uint8_t> b = seed("sections.elf");
  put<uint32_t>(b, sectionField(1, offsetof(Elf64_Shdr, sh_name)), 0xFFFFFFF0u);
  EXPECT_EQ(findSettingsArea(b), AREA) << "a name past the end only misses the section";
}

}  // namespace
