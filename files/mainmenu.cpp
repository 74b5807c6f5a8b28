// Main menu commands (F2 / Alt-M).
#include "files/mainmenu.h"

namespace pano {

char screenName[NAME_BUFFER_SIZE];
uint16_t nameKnown;
char outName[NAME_BUFFER_SIZE];

int MAINMENU(int) { return 0; }
int ASKFILE(const char*, char*, const char*, int) { return 0; }
int OPENOUT(const char*, char*, const char*, int) { return -1; }
void SCREENCOLOR() {}
void ZAP() {}
void resetMainMenuState() {}

}  // namespace pano
