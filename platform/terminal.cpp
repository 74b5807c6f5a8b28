// Terminal backend (placeholder until the tty layer lands).
#include "platform/terminal.h"

#include <cstdio>

namespace pano {

int RUNTERMINAL(int, char**) {
  std::fprintf(stderr, "pano: terminal backend not built yet\n");
  return 1;
}

}  // namespace pano
