// File picker (first cut: entry points only).
#include "ui/filepicker.h"

namespace pano {

int GETFILES(char* dirOut, char**, char*, int) {
  dirOut[0] = 0;
  return 0;
}
void SORTNAMES(char**, int) {}
int PICKFILE(const char*, const char*, const char*, char*, int) { return 0; }

}  // namespace pano
