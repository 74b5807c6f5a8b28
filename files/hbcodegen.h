// The Harbour/Clipper 5 form of the display program: one PROCEDURE that
// declares every name it uses (so that a strict compile, -w3 -es2, has
// nothing to warn about), draws boxes with @ BOX and every other cell with
// SAY lines that each carry their own COLOR clause, and reads the GETs with
// all their clauses (VALID, WHEN, RANGE, MESSAGE, COLOR). It reads the
// design only; its screen is the one the dBASE III program and try mode
// show, cell for cell.
#pragma once
#include <string>

namespace pano {

// The whole program text, CR LF line ends and the closing Ctrl-Z included.
std::string GENHARBOUR();
// F2 P, the Harbour/Clipper 5 item: asks for the name as the .PRG command
// does and writes GENHARBOUR.
void GENERATEHARBOUR();

}  // namespace pano
