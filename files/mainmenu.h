// Main menu commands (F2 / Alt-M): the dispatcher, the file-name prompt and
// the output-file routine every file command shares, screen colour and zap.
#pragma once
#include <cstdint>

#include "core/dispatch.h"  // MAINMENU
#include "files/filelayer.h"  // HOST_PATH_SIZE

namespace pano {

constexpr int NAME_BUFFER_SIZE = 40;  // 39 characters + NUL
constexpr int NAME_PROMPT_SIZE = 39;  // the size the file commands pass to ASKFILE

// The current screen file's name: any host path the design came from (the
// prompts edit at most NAME_PROMPT_SIZE - 1 characters of it).
constexpr int SCREEN_NAME_SIZE = HOST_PATH_SIZE;
extern char screenName[SCREEN_NAME_SIZE];
extern uint16_t nameKnown;                 // 1 when screenName names a screen file
extern char outName[NAME_BUFFER_SIZE];     // name of the code file being generated

// Name prompt on the top line: name (a buffer of size bytes) holds the
// starting text and, on 1, the final name; 0 when cancelled or left empty.
int ASKFILE(const char* prompt, char* name, const char* defaultExt, int size);
// Whether ext (nullptr for none) fits after name within width characters;
// otherwise the refusal on the top line: a name is never cut.
bool EXTENSIONFITS(const char* name, const char* ext, int width);
// Asks for a name and gives a new, empty file open for writing, or -1.
// The file takes its name when it is closed (the old one under .BAK from
// then on); a streamed file (a movie being recorded) is written under its
// name at once, its old content moved to .BAK first.
int OPENOUT(const char* prompt, char* name, const char* defaultExt, int size, bool streamed = false);
// OPENOUT's steps after the prompt, for a name already asked (and checked by
// the caller): the overwrite question, the backup, the new empty file.
int OPENASKED(char* name, bool streamed = false);
void SCREENCOLOR();
void ZAP();

void resetMainMenuState();

}  // namespace pano
