// The pano-convert front end: the command line goes to the converter in
// the library, which reaches the same code as the main menu commands.
#include <signal.h>
#include <unistd.h>

#include <cstring>

#include "files/convert.h"
#include "platform/emergency.h"

namespace {

// An ending signal is only delivered between outputs (the converter holds
// them while a file is written and takes its name), so no temporary file is
// left: the program ends at once, with 128 + the signal.
void onEnding(int sig) { _exit(128 + sig); }

}  // namespace

int main(int argc, char** argv) {
  // Under a file size limit an oversized write fails with EFBIG, which the
  // converter reports and cleans up after, instead of ending the program
  // with its temporary file left behind.
  signal(SIGXFSZ, SIG_IGN);
  sigset_t ending;
  sigemptyset(&ending);
  pano::ENDINGSIGNALS(&ending);
  sigaddset(&ending, SIGPIPE);
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_handler = onEnding;
  sa.sa_mask = ending;
  for (int sig = 1; sig < NSIG; ++sig)
    if (sigismember(&ending, sig) == 1) sigaction(sig, &sa, nullptr);
  return pano::CONVERTMAIN(argc, argv);
}
