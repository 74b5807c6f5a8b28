// The pano command line's options. They are looked at before the terminal
// is, so that --help and --version work in a pipe or a script.
#include "core/commandline.h"

#include <cstring>

namespace pano {

// A namespace-scope const is internal by default; the extern declaration in the header gives this
// one external linkage.
const char* const PANO_VERSION = "1.07a";

namespace {

const char* const USAGE =
    "Usage: pano [FILE.PN] [FROM movie] [TO movie]\n"
    "       pano --help\n"
    "       pano --version\n"
    "\n"
    "Paints a dBASE data-entry screen on an 80x25 terminal: text, lines, boxes\n"
    "and fields, saved as a screen file (.PN) and turned into dBASE code.\n"
    "\n"
    "  FILE.PN       a screen file loaded at start, as F2 L loads it\n"
    "  FROM movie    play the keys recorded in movie, then the keyboard\n"
    "  TO movie      record every key of the session into movie\n"
    "  --            the arguments that follow are no options\n"
    "  --help        show this text\n"
    "  --version     show the version\n"
    "\n"
    "F1 shows the keys. Exit status: 0 after the exit question; 1 without a\n"
    "terminal, with an unusable TERM or more than 30 arguments; 2 usage error.\n";

}  // namespace

// Words are taken left to right and the first deciding one wins: "--help --bad" prints the help,
// "--bad --help" is a usage error.
int STARTOPTIONS(int& argc, char** argv, std::FILE* out, std::FILE* err) {
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    if (std::strcmp(a, "--") == 0) {
      // With "pano -- --x", argc 3 and i 1, "--x" moves to argv[1], argc becomes 2 and argv[2]
      // null; a second "--" would stay as an argument.
      for (int j = i; j + 1 < argc; ++j) argv[j] = argv[j + 1];
      argv[--argc] = nullptr;
      return GO_ON;
    }
    // The bare "--" also has this prefix, so it must be handled above or it would end as an
    // unknown option.
    if (std::strncmp(a, "--", 2) != 0) continue;
    if (std::strcmp(a, "--help") == 0) {
      std::fputs(USAGE, out);
      // Zero is an exit status here; GO_ON is negative to stay distinct from it.
      return 0;
    }
    if (std::strcmp(a, "--version") == 0) {
      std::fprintf(out, "pano (PANO) %s\n", PANO_VERSION);
      return 0;
    }
    std::fprintf(err, "pano: unknown option '%s'\nTry 'pano --help'.\n", a);
    return STATUS_USAGE;
  }
  return GO_ON;
}

}  // namespace pano
