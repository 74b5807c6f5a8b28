// The real terminal: takes over the tty, runs the program on it, and puts
// the terminal back on every way out.
#pragma once

namespace pano {

// Checks the command line and the terminal, runs PANOMAIN on the terminal
// backend and returns the process exit status.
int RUNTERMINAL(int argc, char** argv);

}  // namespace pano
