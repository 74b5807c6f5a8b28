// The help screen: SHOWHELP draws a HelpDef and waits for one key; the help
// command shows the general help. The editing loop saves and restores the
// screen and cursor around the command.
#include "ui/help.h"

#include <cstring>

#include "core/dispatch.h"

namespace pano {

const HelpDef generalHelp{
    {"F1:Help", 1, 1, 25, 74},
    {"            Database Panel Layout Studio      General Help",
     "",
     "  All Screen commands are grouped in menus. The menus pop down when",
     "  you type one of the F keys listed on the top line of the screen.",
     "  You can then select a command with the appropriate letter or the",
     "  arrow keys.",
     "",
     "  Cursor Movement:                  Up   Down  Left  Right",
     "    one character position          \x18     \x19     \x1B     \x1A    ",
     "    to next/previous \"word\"                    ^\x1B    ^\x1A    ",
     "    to edge of screen              PgUp  PgDn  ^Home ^End  ",
     "    corner of screen             Home(top left) End(bottom right)",
     "",
     "  Insert:    insert space at cursor, shift line to the right",
     "  Delete:    delete character at cursor, shift line to the left",
     "  Backspace: erase character at cursor and move one space to the left",
     // The keys beyond the original list, in the rows it left blank.
     "  Alt-U  undo   Alt-R  redo   Alt-T  try the form",
     "  Alt-M  main   Alt-E  edit   Alt-F  field  Alt-B  box    Alt-D  draw",
     "  Alt-S  setup  Alt-H  help   F8     movies: record, play, pause",
     "  The Alt keys of the menus ask for a command letter on the top line",
     "  Alt-I/O  insert/delete row  Alt-K/L  column  Alt-1..Alt-0  F1..F10"}};

namespace {

// Blanks fill the rest of the row, but longer text is not cut, so a line may have at most width -
// 2 characters or it runs over the frame.
void padTo(const char* s, int total) {
  int n = static_cast<int>(std::strlen(s));
  PUTSTR(s);
  for (; n < total; ++n) PUTCHR(' ');
}

// Leaves curAttr at frameAttr, so the caller must set the text colour again.
void separatorRow(const WindowDef& w, int row) {
  curAttr = frameAttr;
  SETPOS(row, w.col);
  PUTCHR(0xC3);
  curAttr = textAttr;
  for (int i = 0; i < w.width - 2; ++i) PUTCHR(0xC4);
  curAttr = frameAttr;
  PUTCHR(0xB4);
}

}  // namespace

void SHOWHELP(const HelpDef& help) {
  OPENWIN(help, frameAttr);
  // With row 1 and height 25 the separator is on row 23 and the key prompt on row 24, leaving rows
  // 2 to 22 for text.
  separatorRow(help, help.row + help.height - 3);
  curAttr = textAttr;
  SETPOS(help.row + help.height - 2, help.col + 1);
  padTo(" Any key to continue", help.width - 2);
  // The bound of 25 covers a full table, which has no null entry.
  for (int i = 0; i < 25 && help.lines[i]; ++i) {
    SETPOS(help.row + 1 + i, help.col + 1);
    padTo(help.lines[i], help.width - 2);
  }
  GETKEY();
}

void HELPCMD() { SHOWHELP(generalHelp); }

}  // namespace pano
