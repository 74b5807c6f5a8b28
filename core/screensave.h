// Screen save stack (whole-screen copies, 8 deep) and the line prompt.
#pragma once
#include <cstdint>

#include "core/limits.h"

namespace pano {

extern int saveDepth;
void resetScreenSave();
void SAVSCREEN();
void RESTSCREEN();

// Shows prompt at (row, col) and edits value one column after it with the
// line editor; returns the KeyCode that ended the edit (core/askline.cpp).
int ASKLINE(const char* prompt, void* value, int length, char type, int row, int col,
            const char* picture);

}  // namespace pano
