// Reading what a program wrote to a pseudo-terminal, for the benchmarks
// that stand at the terminal's end.
#pragma once
#include <poll.h>
#include <unistd.h>

#include <cstddef>

namespace pano::bench {

// Reads from fd until nothing arrives: waits up to firstWaitMs for the
// first bytes, then up to quietMs for each further read. The byte count.
inline size_t readUntilQuiet(int fd, int firstWaitMs, int quietMs) {
  char buf[16384];
  size_t total = 0;
  pollfd p{fd, POLLIN, 0};
  for (int wait = firstWaitMs; poll(&p, 1, wait) > 0; wait = quietMs) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) break;
    total += static_cast<size_t>(n);
  }
  return total;
}

}  // namespace pano::bench
