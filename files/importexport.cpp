// Import and export of screen text.
#include "files/importexport.h"

namespace pano {

void IMPORTASCII() {}
void IMPORTDBASE() {}
void EXPORTASCII() {}
int READASCII(ByteSource&) { return 0; }
int READDBASE(ByteSource&) { return 0; }
std::vector<uint8_t> EXPORTBYTES() { return {}; }

}  // namespace pano
