// Display, keyboard and top line: the logical cursor and current attribute,
// character and block writes into video memory, the top line's key guide,
// messages, notes, position indicator and yes/no question, and the small text
// helpers shared by every subsystem. All rows and columns here are 1-based.
#pragma once
#include <cstdint>

#include "core/keys.h"
#include "core/limits.h"

namespace pano {

using AttrWord = uint16_t;

// Logical cursor (curCol may read 81 right after a write in column 80) and
// the byte offset in video memory that belongs to it.
extern int curRow, curCol;
extern int videoOffset;
extern AttrWord curAttr;
extern bool insertMode;

// Colour scheme of the top line and the pop-ups, set by SETCOLORS.
extern AttrWord frameAttr, textAttr, hiliteAttr, messageAttr, promptAttr;

// Editing mode of the main loop (0 normal, 1 blanks, 2 single, 3 double,
// 4 special character); it selects the key guide.
extern uint16_t drawMode;
// The five key-guide texts; guide 4 holds the chosen special character at
// SPECIAL_CHAR_POS.
extern char topLineText[5][80];
constexpr int SPECIAL_CHAR_POS = 13;

void resetDisplay();

void VIDEOINIT();
void SETPOS(int row, int col);
int GETPOS();
void RESTPOS(int pos);
void PUTCHR(int ch);
void PUTSTR(const char* s);
void POKECHR(int ch);
void TTYCHR(int ch);
void LINEFEED();
void CLREOL();
void CLRSCR();
void SCROLLUP();
void SHOWCUR();

void SAVEATTR();
void RESTATTR();
void NORMATTR();
void BRIGHTATTR();
void REVATTR();
void MASKATTR();
void BLINKATTR();

// Block access; offsets are byte offsets into video memory, counts are words
// (VIDEOOUT/VIDEOIN) or bytes (VIDEOPEEK/FARCOPY).
void VIDEOOUT(const uint16_t* source, int offset, int count);
void VIDEOIN(uint16_t* destination, int offset, int count);
int VIDEOPEEK(int offset);
void FARCOPY(void* destination, int offset, int count);

void BEEP();
void BELL();  // the console bell (list chooser, under-construction notice)
// A character of text comes marked (TEXTKEY, core/keys.h); KEY_PASTE
// leaves the pasted text in pasteText (core/paste.h).
KeyCode READKEY();
KeyCode GETKEY();  // the program's key reader (movies extend it)

void SETCOLORS();
void TOPLINE();
// s1, s2 and s3 one after another on row 1 and nowhere else: a too long s2
// (the name) is shortened with FITNAME, and the rest is cut at column 80
// (with wait, before the room of "(any key to continue)").
void MESSAGE(int wait, const char* s1, const char* s2 = nullptr, const char* s3 = nullptr);
void NOTE(const char* s1, const char* s2 = nullptr, const char* s3 = nullptr);
// A note that only informs and never holds the next key: it stays on the top
// line until the editing loop takes its next key, which is acted on at once
// after ENDNOTE has put the key guide back.
void INFONOTE(const char* s1, const char* s2 = nullptr, const char* s3 = nullptr);
void ENDNOTE();
void PAUSESEC(int n);
void SHOWPOS();
int ASKYN(const char* question);

int UTOA(char* buffer, unsigned n);
int ATOI(const char* s);
int UPCASE(int ch);
int LASTPOS(const char* s, int ch);

}  // namespace pano
