// Key input and keystroke movies: GETKEY with playback, recording and the
// F8 movie menu, the movie byte format, and the command-line words FROM and
// TO. Only this file's GETKEY may read a movie or write a recording.
#pragma once
#include <functional>
#include <string>

#include "core/dispatch.h"  // MOVIEARG, MOVIEEXIT
#include "core/keys.h"
#include "ui/menus.h"  // movieStatus: the status lines

namespace pano {

// Record states.
constexpr int REC_OFF = 0;
constexpr int REC_ON = 1;
constexpr int REC_PAUSED = 2;

constexpr int PLAY_SLOTS = 3;
constexpr int MOVIE_NAME_LEN = 41;   // longest name a name buffer holds
constexpr int MOVIE_ASK_SIZE = 13;   // name prompt: 12 characters + terminator
constexpr int MOVIE_LINE_KEYS = 78;  // keys per recorded line

struct PlaySlot {
  int fileNo = -1;
  char name[MOVIE_NAME_LEN + 1] = {};
};

extern int recordState;
extern int recordFile;
extern char recordName[MOVIE_NAME_LEN + 1];
extern PlaySlot playSlots[PLAY_SLOTS];
extern int playSlot;  // the slot being read, -1 for the keyboard
extern int playFile;  // file number of the playing slot, -1 for none
extern bool singleStep;
extern int recordLineCount;

void resetMovies();

// Hands a key GETKEY gave to the next GETKEY once more, as an xBase READ
// puts back the key that cleared its message; it is recorded only the
// first time.
void UNGETKEY(KeyCode key);

// The movie format, apart from any file. nextByte gives 0..255, or -1 at the
// end of the file. Returns the next KeyCode, or -1 at the end of the movie:
// a character recorded as typed text comes marked (TEXTKEY), and a paste as
// KEY_PASTE with its bytes in *paste.
int MOVIEKEY(const std::function<int()>& nextByte, std::string* paste = nullptr);
// The bytes that record one key, updating the line counter; empty for a key
// the format cannot hold (Ctrl-Z). A character typed as text whose code is a
// command's (ISCOMMANDCODE) goes behind the comment "~C~", and a paste is the
// comment "~P" length "~" and its bytes: players that do not know them skip
// the comments and type what follows.
std::string MOVIEBYTES(KeyCode key, int& lineCount, const std::string& paste = {});

// A paste is recorded with pasteText (core/paste.h).
void RECORDKEY(KeyCode key);
void MOVIEMENU();

// Closes an open recording (active, paused, or held by an open movie menu)
// with its end mark when the terminal is gone: no message is shown and no
// key is read, even when the write fails. The lost-terminal path calls it
// before the program ends.
void MOVIEHANGUP();

}  // namespace pano
