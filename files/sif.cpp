// Screen image file (.SIF).
#include "files/sif.h"

namespace pano {

void BUILDSIF(uint8_t*) {}
void WRITESIF() {}

}  // namespace pano
