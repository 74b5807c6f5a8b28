// The options of the pano command line, taken before anything else: --help
// and --version answer without a terminal, "--" ends the options, and any
// other word starting with "--" is a usage error. Every other argument is
// left for the start-up (designs, FROM and TO).
#pragma once
#include <cstdio>

namespace pano {

extern const char* const PANO_VERSION;

// Exit statuses of the command line.
constexpr int STATUS_USAGE = 2;
constexpr int GO_ON = -1;  // no status: start the program

// Looks at argv[1..argc-1]. Returns GO_ON when the program is to start, with
// the "--" that ended the options taken out of argv (argc shrinks);
// otherwise the status to exit with, the help or version written to out or
// the usage error to err.
int STARTOPTIONS(int& argc, char** argv, std::FILE* out = stdout, std::FILE* err = stderr);

}  // namespace pano
