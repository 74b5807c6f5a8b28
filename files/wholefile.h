// A whole file read at once through the record layer, for the readers that
// take a file in one piece (screen files, imports, the converter).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pano {

// The bytes of the open file fileNo up to its length, at most max of them:
// what BGET would give until it returns -1, in one read. The file is left
// open and no reader state is taken.
std::vector<uint8_t> READWHOLE(int fileNo, size_t max = SIZE_MAX);

// The named file opened for reading, READWHOLE into data and closed again;
// false (data untouched) when OPEN refuses it.
bool READFILE(const char* name, std::vector<uint8_t>& data, size_t max = SIZE_MAX);

}  // namespace pano
