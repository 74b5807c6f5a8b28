// Fuzz target of the .PN reader: any bytes are decoded; a refused file must
// leave the design as it was, an accepted one must install (Load and Overlay)
// and save back to bytes that decode to the same design.
#include <cstdint>
#include <cstdlib>

#include "core/planes.h"
#include "core/pool.h"
#include "core/session.h"
#include "design/fields.h"
#include "files/screenfile.h"

using namespace pano;

namespace {

void freshDesign() {
  RESETSESSION();
  INITSP(EDITOR_POOL_BYTES, EDITOR_POOL_SLOTS);
  INITBASEPLANES();
}

Bytes saved() {
  PanelImage image;
  SNAPSHOTRECOVERY(image);
  return ENCODEPANEL(image);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  freshDesign();
  Bytes file(data, data + size);
  Bytes before = saved();
  PanelImage image;
  if (!DECODEPANEL(file, image).empty()) {
    if (saved() != before) std::abort();
    return 0;
  }
  for (int replace = 1; replace >= 0; --replace) {
    if (INSTALLPANEL(image, replace) < 0) std::abort();  // a fresh pool has room
    PanelImage now, again;
    if (!SNAPSHOTPANEL(now).empty() && replace) std::abort();
    Bytes bytes = saved();
    if (!DECODEPANEL(bytes, again).empty()) std::abort();
    if (replace && !(again == image)) std::abort();
  }
  return 0;
}
