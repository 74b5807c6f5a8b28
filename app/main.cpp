// The pano front end: takes the options, checks the command line and the
// terminal, hands the screen to the terminal backend and runs the program.
#include "core/commandline.h"
#include "files/startdesign.h"
#include "platform/terminal.h"

int main(int argc, char** argv) {
  int status = pano::STARTOPTIONS(argc, argv);
  if (status != pano::GO_ON) return status;
  // A design argument that cannot be a screen file is refused before the
  // screen is taken.
  if (int refused = pano::CHECKDESIGNARGUMENT(argc, argv)) return refused;
  return pano::RUNTERMINAL(argc, argv);
}
