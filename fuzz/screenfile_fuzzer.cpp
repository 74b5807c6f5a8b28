// Random bytes as a .PN file: the reader either refuses the file or yields a
// design within the program's limits that installs (load and overlay) and
// writes back to bytes that read as the same design.
#include <cstdint>
#include <cstdlib>

#include "fuzzsession.h"
#include "files/screenfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pano::Bytes file(data, data + size);
  pano::PanelImage image;
  if (!pano::DECODEPANEL(file, image).empty()) return 0;
  pano::PanelImage again;
  if (!pano::DECODEPANEL(pano::ENCODEPANEL(image), again).empty() || !(again == image)) std::abort();
  for (int replace = 1; replace >= 0; --replace) {
    pano::fuzz::freshEditor();
    pano::INSTALLPANEL(image, replace);
    pano::REPAINT(0, 0, 25, 80, pano::COUNTPL());
  }
  return 0;
}
