// The fixed dimensions of the screen and of the design, named once for every
// subsystem. Nothing here may depend on the platform.
#pragma once

namespace pano {

constexpr int SCREEN_ROWS = 25;
constexpr int SCREEN_COLS = 80;
constexpr int SCREEN_CELLS = SCREEN_ROWS * SCREEN_COLS;
constexpr int SCREEN_BYTES = SCREEN_CELLS * 2;  // one char byte + one attr byte per cell
constexpr int ROW_BYTES = SCREEN_COLS * 2;      // 160: one screen row of video memory

constexpr int MAX_PLANES = 35;
constexpr int MAX_BOXES = 15;
constexpr int MAX_FIELDS = 128;
constexpr int RECORD_SIZE = 512;  // file records and the .DBF header block
constexpr int SAVE_DEPTH = 8;     // screen save stack

// Reserved cell values of the plane stack.
constexpr unsigned char CELL_TRANSPARENT = 0x00;
// The colours of the two base planes of a fresh design (field, screen).
constexpr uint16_t FRESH_FIELD_ATTR = 0x7000;
constexpr uint16_t FRESH_SCREEN_ATTR = 0x0700;
constexpr unsigned char CELL_TINT = 0xFF;

}  // namespace pano
