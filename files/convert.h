// The command-line converter: a design read from a screen file, an ASCII
// text or a dBASE program, and written as any of the files the main menu
// commands write, through the same encoders and generators, so that the
// bytes are the same. Names are host paths here, not DOS names.
#pragma once
#include <string>
#include <vector>

namespace pano {

// HbPrg is the Harbour/Clipper 5 form of the program (extension .PRG too).
enum class Format { None, Pn, Prg, Fmt, Mrd, Txt, Html, Ans, Utf8, HbPrg };

// The format a file name's extension names, in any letter case (None when
// it names none); and the format a -t word names.
Format FORMATOFNAME(const std::string& name);
Format FORMATOFWORD(const std::string& word);
// The name of the output of a format that goes beside its input: the
// input's extension replaced (or one added), in the letter case of the
// input's own extension.
std::string BESIDENAME(const std::string& input, Format f);

// A fresh design in the converter's session (the editor set up on the
// headless backend, host names on).
void CONVERTSESSION();
// Reads a design from a file into the fresh session as Load, ASCII import
// or dBASE import does. Empty reason on success.
std::string CONVERTLOAD(const std::string& path);
// The bytes the main menu command of a format writes for the current design
// (for .MRD the code; outPath names it in the code's header). Empty reason
// on success.
std::string CONVERTBYTES(Format f, const std::string& outPath, std::string& bytes);

// The whole program: arguments as main gets them; the exit status (0 all
// done, 1 a file refused or not written, 2 a usage error).
int CONVERTMAIN(int argc, char** argv);

}  // namespace pano
