// The list chooser: one string picked from a grid of short strings, by arrow
// keys, Home/End and type-ahead search; and the special-character list.
#pragma once
#include <cstdint>

#include "ui/menus.h"

namespace pano {

struct ListDef : WindowDef {
  int16_t count;
  int16_t start;      // entry selected when the chooser opens
  int16_t cellWidth;  // entry text plus at least one separating blank
  const char* const* items;  // owned by the caller
};

// Computes the window for count entries; row 0 puts the window's bottom on
// row 25, col 0 means column 1.
void INITLIST(ListDef& list, const char* title, const char* const* items, int count,
              int cellWidth, int width, int row, int col);

// Returns the chosen index, -1 for Esc, KEY_F1 (0xBB) for F1. The caller
// restores the screen.
int PICKLIST(ListDef& list);

// The 252 special characters (1..254 without 0x0A and 0x20), each entry a
// blank and the character; built at start by BUILDMENUS.
constexpr int SPECIAL_COUNT = 252;
extern ListDef specialList;
void BUILDSPECIAL();
// Runs the chooser on the special-character list; returns the character, or 0
// when nothing was chosen. The choice becomes the list's next start entry.
int PICKSPECIAL();

// The key that ended the last PICKLIST (Enter, Esc or F1): an index of 187
// and the F1 result 0xBB look alike in the return value.
extern int listEndKey;

void resetListChooser();

}  // namespace pano
