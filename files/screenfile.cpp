// Screen file (.PN) reading and writing.
#include "files/screenfile.h"

namespace pano {

void resetScreenFile() {
  screenName[0] = 0;
  nameKnown = 0;
}

void WRITEPANEL() {}
void READPANEL(int) {}
int CHOOSEPANEL() { return 0; }
void CLEARPLANES() {}
std::string SNAPSHOTPANEL(PanelImage&) { return "not built"; }
Bytes ENCODEPANEL(const PanelImage&) { return {}; }
std::string DECODEPANEL(const Bytes&, PanelImage&) { return "not built"; }
int INSTALLPANEL(const PanelImage&, int) { return -1; }

}  // namespace pano
