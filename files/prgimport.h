// The full import of an xBase screen program (.PRG) or format file (.FMT):
// the screen that the program shows at its first READ becomes a new design,
// with its texts in their colours, its boxes, and its GETs and SAYs of
// variables as fields with their types, lengths, pictures and clauses.
// Whatever cannot be placed is skipped and listed with its line number.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "files/screenfile.h"  // PanelImage

namespace pano {

struct SkippedLine {
  int line;            // 1-based line of the program
  std::string reason;  // why it was not placed
};

struct ImportReport {
  int says = 0;        // SAY commands of literal text placed
  int gets = 0;        // GET fields placed
  int sayFields = 0;   // SAYs of a variable placed as display-only fields
  int boxes = 0;       // box commands that became boxes
  int row0Says = 0;    // SAYs on row 0 that could not be placed there
  int row0Gets = 0;    // fields on row 0 (never placed)
  int foreign = 0;     // characters of a UTF-8 file outside code page 437 (became "?")
  std::vector<SkippedLine> skipped;
  // "42 SAYs, 7 GETs, 3 boxes placed; 5 lines skipped: see line 12"
  std::string summary() const;
  // "3 SAYs on row 0 are not placed" ("" when all were placed)
  std::string row0Note() const;
};

// Finds a .DBF named by a USE command: the bytes of the file, or false.
using DbfLookup = bool (*)(const std::string& dir, const std::string& name, std::vector<uint8_t>& bytes);

// Reads a program's bytes (code page 437 or UTF-8 text) into a checked
// design. dir is prepended to the names of USE commands to find their .DBF
// files; lookup may be nullptr (no .DBF is read).
void READPROGRAM(const std::vector<uint8_t>& file, const std::string& dir, DbfLookup lookup,
                 PanelImage& image, ImportReport& report);

// The same, installed as the current design (fields, boxes, screen). The
// .DBF files are looked for through the file layer.
void IMPORTPROGRAM(const std::vector<uint8_t>& file, const std::string& dir, ImportReport& report);

// The directory part of a file name (up to its last "\", "/" or ":").
std::string DIRECTORYPART(const std::string& name);

// Main menu G: asks for the program, imports it, and shows the summary.
void IMPORTFULL();

}  // namespace pano
