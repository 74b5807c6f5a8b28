// The pano front end: takes the options, checks the command line and the
// terminal, hands the screen to the terminal backend and runs the program.
#include "core/commandline.h"
#include "platform/terminal.h"

int main(int argc, char** argv) {
  int status = pano::STARTOPTIONS(argc, argv);
  if (status != pano::GO_ON) return status;
  return pano::RUNTERMINAL(argc, argv);
}
