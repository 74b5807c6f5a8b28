// Screen file (.PN): Save, Load and Overlay of the whole design. A file is
// read completely into a PanelImage and checked against the program's limits
// before anything of the current design is touched.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/limits.h"
#include "design/fields.h"   // FIELD_NAME_BYTES
#include "files/mainmenu.h"  // screenName, nameKnown

namespace pano {

void resetScreenFile();

// Main menu S, L (replace 1) and O (replace 0).
void WRITEPANEL();
void READPANEL(int replace);
// 1 when a file was chosen (its full name is then in screenName), 0 when the
// screen directory holds no .PN files, -1 for Esc or F1.
int CHOOSEPANEL();
// Every Plane leaves smx with its rows released and every box slot is freed;
// the base planes are not re-created.
void CLEARPLANES();

// Plane tags of the file.
constexpr uint16_t TAG_FIELDPLANE = 'F';
constexpr uint16_t TAG_SCREENPLANE = 'S';
constexpr uint16_t TAG_INSIDE = 0;
constexpr uint8_t ROW_UNALLOCATED = 0xFF;
constexpr uint8_t FILE_END = 0x1A;
constexpr int FIELD_TEXTS = 4;  // extraText1, picture, extraText2, extraText3
// The longest text item the reader takes (the field form's picture holds 68
// characters); longer items cannot come from the program.
constexpr int MAX_TEXT_ITEM = 256;

// A design as the file holds it, independent of the pool. A text item or a
// row is absent when it has no value; texts keep their terminating 0.
using Bytes = std::vector<uint8_t>;
struct PanelField {
  std::array<uint8_t, FIELD_NAME_BYTES> name{};
  uint8_t type = 0;
  uint16_t length = 0, isField = 0, reserved2 = 0, reserved1 = 0;
  std::optional<Bytes> texts[FIELD_TEXTS];
  uint16_t isGet = 0, row = 0, col = 0;
  bool operator==(const PanelField&) const = default;
};
struct PanelPlane {
  uint16_t tag = 0, top = 0, left = 0, height = 0, width = 0, attr = 0;
  uint8_t fill = 0;
  std::optional<Bytes> rows[SCREEN_ROWS];
  bool operator==(const PanelPlane&) const = default;
};
struct PanelImage {
  std::vector<PanelField> fields;
  std::vector<PanelPlane> planes;
  bool operator==(const PanelImage&) const = default;
};

// The current design as a PanelImage; empty reason on success, otherwise why
// it cannot be stored.
std::string SNAPSHOTPANEL(PanelImage& image);
// The current design exactly as it is, for putting it back with INSTALLPANEL
// later: no file limits are checked and a row may start with a tint cell.
// False when a plane belongs to no box (a command is in the middle of its
// work). The image's own storage is reused, so that taking the design again
// and again into one image hardly allocates.
bool SNAPSHOTDESIGN(PanelImage& image);
// The tag a plane of the stack has in the file (TAG_FIELDPLANE,
// TAG_SCREENPLANE, TAG_INSIDE or the border of its box); -1 when it belongs
// to no box.
int PLANETAG(const Plane* plane);
// The same for a design caught in the middle of a command (the terminal was
// lost): planes that belong to no box, and records outside the limits, are
// left out, and a tint cell starting a row is stored as a blank, so that the
// image always makes a valid file.
void SNAPSHOTRECOVERY(PanelImage& image);
Bytes ENCODEPANEL(const PanelImage& image);
// Parses and checks a whole file; empty reason on success.
std::string DECODEPANEL(const Bytes& file, PanelImage& image);
// Puts a checked image in place: replace 1 swaps the whole design, replace 0
// adds its boxes below fieldPlane (as many as free slots allow). Returns the
// number of boxes skipped for want of a slot, or -1 when the pool has no room
// (then nothing changed).
int INSTALLPANEL(const PanelImage& image, int replace);

// The first field name of the image that no program takes (letters, digits
// and _, a letter first, at most ten), "" when every name is one; and the
// note that says so after a load, so that the user renames it before the
// code is generated.
std::string ODDFIELDNAME(const PanelImage& image);
void ODDNAMENOTE(const PanelImage& image);

// Reads a whole screen file as Load does: false when it cannot be opened;
// otherwise why is empty when image holds the checked design, or says why
// the file is refused.
bool READPANELFILE(const char* name, PanelImage& image, std::string& why);
// The bytes Save writes for the current design, checked to read back as
// the same design; empty reason on success.
std::string PANELBYTES(Bytes& data);

}  // namespace pano
