// Code generator: dBASE source (.FMT, .PRG, .MRD) that reproduces the design.
// It reads the design and never changes it. Sections append their text to a
// string; GENERATE writes it to the output file.
#pragma once
#include <cstdint>
#include <string>

namespace pano {

constexpr int KIND_FMT = 0, KIND_PRG = 1, KIND_MRD = 2;

// Main menu P and M: the GENERATE submenu with the title ".PRG CODE" or
// ".MRD CODE".
void GENMENU(const char* title);
// Asks for the output name of a kind and writes text(kind) to it; the text
// is the kind's own (GENTEXT) unless another form of it is given.
void GENERATE(int kind, std::string (*text)(int kind) = nullptr);

// The dBASE colour text of an attribute word, in one buffer that the next
// call overwrites.
const char* COLORSTR(uint16_t attr);
// The screen as the user sees it without the fields: 25x80 words of
// character | attribute << 8, zero where no plane paints.
void COMPOSE(uint16_t* image);

void GENDISPLAY(std::string& out);
void GENPLAIN(std::string& out);
void GENMEMVARS(std::string& out);
// withRead ends the section with a READ line (programs), else a blank line.
void GENFIELDS(std::string& out, bool withRead);
void GENMRDHEAD(std::string& out);
// The whole text of a kind, Ctrl-Z included, as GENERATE writes it.
std::string GENTEXT(int kind);

// A SAY or PICTURE string as a valid dBASE literal: double quotes unless the
// text holds one, then single quotes, brackets, or a concatenation. LF, CR
// and Ctrl-Z are joined to the literals as CHR(10), CHR(13) and CHR(26), so
// that no generated line is broken and no file ends early.
std::string QUOTESTR(const std::string& text);

}  // namespace pano
