// Resetting the whole program state, so that tests can run many fresh
// sessions in one process and the binary starts from a known state.
#pragma once

namespace pano {

// Every subsystem folder supplies its own reset, defined in <folder>/reset.cpp.
void resetCoreState();
void resetUiState();
void resetFilesState();
void resetDesignState();

// All four, in order.
void RESETSESSION();

}  // namespace pano
