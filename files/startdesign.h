// The design named on the command line: which argument names it, what
// refuses it before the screen is taken, and its loading at start.
//
// Any argument that is not FROM or TO or the movie name after one names the
// design (the last such one): a host name or a DOS name as the shell gave
// it, blanks kept. An existing file is loaded as Load loads it (any
// extension; "design" also finds "design.pn"); a missing one starts an empty
// design under that name, which Save then offers.
#pragma once
#include <string>

namespace pano {

// The design argument as given; empty when there is none. argv is the
// command line as STARTOPTIONS leaves it: its options are taken, so a word
// starting with "--" that is still there came after "--" and is a name.
std::string DESIGNARGUMENT(int argc, char** argv);

// The name the file layer takes for it: the existing file it names, else
// the name with the default extension when that one exists, else the
// argument itself (a new design). Blanks are kept by quoting.
std::string DESIGNNAME(const std::string& argument);

// Checked before the screen is taken: empty when pano may start, otherwise
// the refusal ("not a screen file: PATH (why)") of what cannot be a screen
// file at all (a directory, a file that is no valid .PN).
std::string REFUSEDDESIGN(const std::string& argument);

// The front end's check over the whole command line: prints the refusal
// on standard error as "pano: ..." and gives 1, or gives 0.
int CHECKDESIGNARGUMENT(int argc, char** argv);

}  // namespace pano
