// The field-entry line editor: edits one value in place under a picture
// template and returns the key that ended the edit. Only insertMode (core
// display layer) outlives a call.
#pragma once

#include "core/keys.h"

namespace pano {

constexpr int FIELD_MAX = 255;

// value points at storage of the type: 'C' text of width+1 bytes, 'N' a
// uint16_t/int16_t, 'B' a uint8_t, 'L' a uint16_t (0 or 1). picture may be
// null (the type's default template). rawChars types ^W, Esc, ^J, Ins, Del and
// Backspace as characters. Every character is drawn as its glyph (a line
// feed typed as text too).
int GETFIELD(void* value, int width, char type, int row, int col, const char* picture,
             bool rawChars = false);

// Writes the value formatted at (row, col) in the current attribute, every
// character as its glyph; rawChars is taken for the callers' symmetry with
// GETFIELD.
void SHOWFIELD(const void* value, int width, char type, int row, int col, const char* picture,
               bool rawChars = false);

// The template test: the character that template position p makes of the
// key k, or 0 when it refuses k (a literal position gives its own
// character). A literal is any character outside "9#ALNX! " and
// DIRECTORY_POSITION.
int TEMPLATETEST(int k, char p);

// The template position of a directory input (the setup form's): a DOS
// directory is upper-cased as typed, a host one ("/..." or "~/...") kept as
// typed. A control character, so that no letter of a PICTURE means it.
constexpr char DIRECTORY_POSITION = '\x01';
bool TEMPLATELITERAL(char p);

}  // namespace pano
