// The screen rows whose cells GETCELL has handed out since the undo history
// last took the design. Every cell that a typed, erased or drawn key writes
// is reached through GETCELL, so after such keys these rows are the only
// ones whose bytes can differ from the design the history took last.
#pragma once
#include <cstdint>

#include "core/limits.h"

namespace pano {

extern uint32_t handedOutRows;  // bit r: screen row r, 0..24

inline void MARKHANDEDOUT(int row) {
  if (static_cast<unsigned>(row) < static_cast<unsigned>(SCREEN_ROWS)) handedOutRows |= 1u << row;
}

}  // namespace pano
