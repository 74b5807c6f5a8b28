// Screen image file (.SIF): video memory as displayed, top line cleared, in
// eight 512-byte records. No overwrite question: the image always goes with
// the .MRD code just written, and the two take their names together.
#include "files/sif.h"

#include <cstring>
#include <string>

#include "core/display.h"
#include "core/limits.h"
#include "core/planes.h"
#include "files/filelayer.h"
#include "files/mainmenu.h"
#include "files/newfile.h"
#include "platform/backend.h"

namespace pano {

namespace {
constexpr int IMAGE_NAME_SIZE = 50;
constexpr int CUT_EXTENSION = 4;
constexpr const char* SIF_EXTENSION = ".SIF";
}  // namespace

void BUILDSIF(uint8_t* image) {
  std::memset(image, 0, SIF_BYTES);
  std::memcpy(image, SIF_MAGIC, SIF_MAGIC_BYTES);
  uint8_t* screen = image + SIF_MAGIC_BYTES;
  for (int i = SCREEN_COLS; i < SCREEN_CELLS; ++i) {
    screen[2 * i] = static_cast<uint8_t>(videoMem[i] & 0xFF);
    screen[2 * i + 1] = static_cast<uint8_t>(videoMem[i] >> 8);
  }
}

std::string SIFNAME(const char* mrdName) {
  size_t len = std::strlen(mrdName);
  if (len <= CUT_EXTENSION || len - CUT_EXTENSION + std::strlen(SIF_EXTENSION) >= IMAGE_NAME_SIZE)
    return "";
  return std::string(mrdName, len - CUT_EXTENSION) + SIF_EXTENSION;
}

void WRITESIF() {
  char name[IMAGE_NAME_SIZE] = {};
  // GENERATE refuses .MRD names that give no image name of their own.
  std::string imageName = SIFNAME(outName);
  if (imageName.empty()) return;
  std::memcpy(name, imageName.data(), imageName.size());
  int f = CREATE(name) == 0 ? OPEN(name, MODE_WRITE) : -1;
  if (f < 0) {
    ENDPAIR();  // the code waiting for its image is dropped before the wait
    MESSAGE(1, "Can't create screen image file ", name, ", please re-specify.");
    return;
  }
  uint8_t image[SIF_BYTES];
  // The image holds the design as painted, whatever a dialog left on the screen.
  REPAINT(1, 0, SCREEN_ROWS - 1, SCREEN_COLS, COUNTPL());
  BUILDSIF(image);
  int written = WRITE(f, image, SIF_BYTES / RECORD_SIZE);
  CLOSE(f);
  // A short image would show a torn screen; say so rather than keep quiet.
  // Neither the image nor its code takes its name.
  if (written < SIF_BYTES / RECORD_SIZE) {
    ENDPAIR();
    MESSAGE(1, "Can't write screen image file ", name, " ");
  }
}

}  // namespace pano
