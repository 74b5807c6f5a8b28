// Start-up and the main editing loop on the painted screen.
#pragma once

namespace pano {

void resetEditLoop();

// The whole program after the display is taken over: arguments to the movie
// layer, colours, settings, the loop, and the closing steps. args[0] is the
// program name and is not used.
void PANOMAIN(int argc, char** argv);

void EDITLOOP();
// The loop's set-up before the title: pool, base planes, menu tables, the
// cleared screen with the key guide, the cursor at row 2 column 1.
void STARTEDITOR();
void NEXTLINE();
void INSERTCH();
void DELETECH();
void WORDRIGHT();
void WORDLEFT();

// One key of the loop (exposed for tests and benchmarks); returns false when
// the exit question was answered yes.
bool DISPATCHKEY(int key);
// The title written on row 25 until the first key.
void SHOWTITLE();

extern const char* const MAKER_NOTICE;  // 29 characters

}  // namespace pano
