// Resetting the whole program state, so that tests can run many fresh
// sessions in one process and the binary starts from a known state.
#pragma once
#include <string>

namespace pano {

// Every subsystem folder supplies its own reset, defined in <folder>/reset.cpp.
void resetCoreState();
void resetUiState();
void resetFilesState();
void resetDesignState();

// All four, in order.
void RESETSESSION();

}  // namespace pano

namespace pano {

// Writes the current design to a recovery screen file when the program is
// ended from outside (hangup, termination); returns the file's host path, or
// an empty string when no file was written, with the reason in *why
// (files/recovery.cpp).
std::string RECOVERDESIGN(std::string* why = nullptr);

// What a deliberate exit has to say on standard error once the terminal is
// back: where a changed design was kept, or why it could not be ("" when
// nothing was kept) (files/exitkeep.cpp).
std::string EXITKEEPREPORT();

}  // namespace pano
