// The pano-convert front end: the command line goes to the converter in
// the library, which reaches the same code as the main menu commands.
#include <csignal>

#include "files/convert.h"

int main(int argc, char** argv) {
  // Under a file size limit an oversized write fails with EFBIG, which the
  // file layer reports and cleans up after, instead of ending the program
  // with its temporary file left behind.
  std::signal(SIGXFSZ, SIG_IGN);
  return pano::CONVERTMAIN(argc, argv);
}
