// Entry points the editing loop calls in the other subsystems. flag is 1 for
// the function key (pull-down menu) and 0 for the Alt key (letter prompt).
#pragma once
#include <string>

namespace pano {

int MAINMENU(int flag);   // F2 / Alt-M   (files/mainmenu.cpp)
int AREAMENU(int flag);   // F3 / Alt-E   (design/areaedit.cpp)
int FIELDMENU(int flag);  // F4 / Alt-F   (design/fields.cpp)
int BOXMENU(int flag);    // F5 / Alt-B   (design/boxes.cpp)
int DRAWMENU(int flag);   // F6 / Alt-D   (design/draw.cpp)
void SETUP();             // F7 / Alt-S   (ui/setup.cpp)
void HELPCMD();           // F1 / Alt-H   (ui/help.cpp)

enum EdgeDirection { EDGE_UP = 0, EDGE_DOWN = 1, EDGE_LEFT = 2, EDGE_RIGHT = 3 };
void DRAWTOEDGE(int direction);  // design/draw.cpp

struct LineChars {
  unsigned char tl, tr, bl, br, horiz, vert, cross;
};
extern LineChars lineChars;  // design/draw.cpp

// Start-up tables of the dialogs: menu display lines, the special-character
// list (ui/menus.cpp).
void BUILDMENUS();

// The design named on the command line, loaded (or begun, when there is no
// such file) before the first key (files/startdesign.cpp).
void STARTPANEL(const char* name);
// The argument that names it (files/startdesign.cpp).
std::string DESIGNARGUMENT(int argc, char** argv);

// Keystroke movies (core/movies.cpp).
void MOVIEARG(char* text);
void MOVIEEXIT();  // end an active or paused recording at program exit

}  // namespace pano
