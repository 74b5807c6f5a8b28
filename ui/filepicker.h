// File picker: the directory search that fills a table of names for a
// wildcard pattern of 8.3 DOS names, and its calling pattern. The lists the
// commands show (Load, Overlay, the working .DBF) are those of
// ui/dirpicker.h, which take every host name.
#pragma once

namespace pano {

constexpr int PICKED_NAME_BYTES = 13;  // NAME.EXT + NUL

// Upper-cases pattern in place, stores the matching names as NAME.EXT over the
// buffer after its directory part, a pointer to each in names; dirOut gets
// the drive and directory part as given. Returns the number found (at most max).
int GETFILES(char* dirOut, char** names, char* pattern, int max);

// Sorts a name table byte by byte, ascending.
void SORTNAMES(char** names, int count);

// The whole calling pattern: lists prefix + "*" + ext (ext ".PN" or ".DBF")
// under the title titleHead + directory, lets the user pick, and stores
// prefix + the chosen name in chosen (size bytes). Returns 1 when a name was
// chosen, 0 when no file matched (nothing shown), -1 for Esc, 0xBB for F1.
int PICKFILE(const char* prefix, const char* ext, const char* titleHead, char* chosen, int size);

}  // namespace pano
