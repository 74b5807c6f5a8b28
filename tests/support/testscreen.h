// Test support: fresh sessions on the headless backend, and the screen as
// golden text (25 rows of 80 code page 437 cells).
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/planes.h"
#include "files/screenfile.h"
#include "platform/headless.h"

namespace pano::test {

// Resets every subsystem, selects the headless backend and clears its script.
HeadlessBackend& freshSession();
// As freshSession, then the editing loop's set-up (pool, base planes, menus,
// cleared screen, key guide, cursor at row 2 column 1), without the title.
HeadlessBackend& freshEditor();
// Runs the loop's dispatch over the scripted keys until they run out (or the
// exit question is answered yes; then returns false).
bool runKeys();

// A relative Plane record with the given rectangle (0-based), colour and fill;
// not stacked.
Plane makePlane(int top, int left, int height, int width, uint16_t attr, uint8_t fill);
// A C-type GET database field placed as the field commands place one (0-based
// row and column), with an optional picture; its index in the field table.
int placeField(const char* name, int length, int row, int col, const char* picture = nullptr);

// The design exactly as it is (a row may start with a tint cell, which the
// file refuses), as the screen file would encode it; a failed take fails
// the test.
Bytes exactDesignBytes();

// The whole file as the file layer reads it by name, or "(refused)" when
// OPEN refuses the name.
std::string readThroughFileLayer(const std::string& name);

// Character of a cell (1-based), its attribute byte, or one row as text.
int charAt(int row, int col);
int attrAt(int row, int col);
std::string rowText(int row);  // 80 bytes, raw code page 437
// The whole screen, 25 lines of 80 bytes joined by '\n'.
std::string screenText();
// Compares a region of rows against expected lines; returns a readable diff
// (empty when they match).
std::string diffRows(int firstRow, const std::vector<std::string>& expected);

}  // namespace pano::test
