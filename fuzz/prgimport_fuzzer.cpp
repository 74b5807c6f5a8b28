// Random bytes as a program for the full import: it must end on every input
// (lines of any length, expressions of any depth), build a design that the
// screen file takes as it stands, with names a program takes, and keep the
// plane stack's invariants.
#include <cstdlib>

#include <vector>

#include "files/prgimport.h"
#include "files/screenfile.h"
#include "fuzzsession.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pano::fuzz::freshEditor();
  std::vector<uint8_t> file(data, data + size);
  pano::PanelImage image, checked;
  pano::ImportReport report;
  pano::READPROGRAM(file, "", nullptr, image, report);
  if (!pano::DECODEPANEL(pano::ENCODEPANEL(image), checked).empty()) std::abort();
  if (!pano::ODDFIELDNAME(image).empty()) std::abort();  // every name one a program takes
  pano::IMPORTPROGRAM(file, "", report);
  if (!pano::fuzz::cellsValid()) std::abort();
  (void)report.summary();
  return 0;
}
