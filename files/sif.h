// Screen image file (.SIF): the displayed screen, characters and attributes,
// in a fixed 4096-byte layout, written after .MRD code.
#pragma once
#include <cstdint>
#include <string>

namespace pano {

constexpr int SIF_BYTES = 4096;
constexpr const char* SIF_MAGIC = "DUH HEY!";
constexpr int SIF_MAGIC_BYTES = 8;

// The image of the current video memory (top line cleared).
void BUILDSIF(uint8_t* image);
// The image name of a .MRD name: its last four characters (normally ".MRD")
// replaced by ".SIF"; "" when nothing would stay before them.
std::string SIFNAME(const char* mrdName);
// Writes the image beside the .MRD file named by outName.
void WRITESIF();

}  // namespace pano
