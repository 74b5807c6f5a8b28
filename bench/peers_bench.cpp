// A typed key through a pseudo-terminal, program against program: the pano
// binary, the editors a user might compare it with (each skipped where it is
// not installed) and the floor, a raw-mode cat on the same kind of pty. Each
// runs as its own process at 80x25 under xterm-256color, pinned with this
// benchmark to one core. A key is written at human pace (after the screen
// has been quiet a while) and timed to the first byte that answers it; the
// medians are the counters, and a program's figure less the floor's is what
// it costs above the floor.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/ptyread.h"
#include "core/limits.h"
#include "support/scratchdir.h"

namespace {

struct Peer {
  const char* name;
  std::vector<std::string> argv;  // argv[0] is looked up in PATH unless it holds a /
};

std::vector<Peer> peers() {
  return {
      {"floor", {"/bin/sh", "-c", "stty raw -echo; exec cat"}},
      {"pano", {PANO_BENCH_BINARY}},
      {"nano", {"nano", "--ignorercfiles", "--restricted"}},
      {"vim", {"vim", "-u", "NONE", "-i", "NONE", "-N", "-n", "-c", "startinsert"}},
      {"joe", {"joe", "-nobackups"}},
  };
}

bool found(const std::string& program) {
  if (program.find('/') != std::string::npos) return access(program.c_str(), X_OK) == 0;
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  for (size_t at = 0; at <= dirs.size();) {
    size_t end = dirs.find(':', at);
    if (end == std::string::npos) end = dirs.size();
    if (access((dirs.substr(at, end - at) + "/" + program).c_str(), X_OK) == 0) return true;
    at = end + 1;
  }
  return false;
}

// The program on the master side of a fresh pty, in a scratch directory.
struct Child {
  int master = -1;
  pid_t pid = -1;
  Child(const Peer& peer, const std::string& dir) {
    struct winsize ws = {pano::SCREEN_ROWS, pano::SCREEN_COLS, 0, 0};
    pid = forkpty(&master, nullptr, nullptr, &ws);
    if (pid == 0) {
      if (chdir(dir.c_str()) != 0) _exit(126);
      setenv("TERM", "xterm-256color", 1);
      setenv("HOME", dir.c_str(), 1);
      setenv("PANO_MOUSE", "0", 1);
      std::vector<char*> argv;
      for (const std::string& w : peer.argv) argv.push_back(const_cast<char*>(w.c_str()));
      argv.push_back(nullptr);
      execvp(argv[0], argv.data());
      _exit(127);
    }
  }
  ~Child() {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    if (master >= 0) close(master);
  }
  // Reads what arrives until the screen has been quiet for quietMs; the
  // byte count.
  size_t settle(int quietMs) const { return pano::bench::readUntilQuiet(master, quietMs, quietMs); }
};

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void BM_PeerTypedKey(benchmark::State& state) {
  const Peer peer = peers()[static_cast<size_t>(state.range(0))];
  state.SetLabel(peer.name);
  if (!found(peer.argv[0])) {
    state.SkipWithError((std::string(peer.name) + " is not installed").c_str());
    return;
  }
  cpu_set_t before, one;
  sched_getaffinity(0, sizeof before, &before);
  CPU_ZERO(&one);
  CPU_SET(sched_getcpu(), &one);
  sched_setaffinity(0, sizeof one, &one);
  struct Unpin {
    cpu_set_t& mask;
    ~Unpin() { sched_setaffinity(0, sizeof mask, &mask); }
  } unpin{before};
  const pano::test::ScratchDir dir("panopeers.", false);
  std::vector<double> latencies;
  {
    Child child(peer, dir.path());
    if (child.pid < 0) {
      state.SkipWithError("no pseudo-terminal");
      return;
    }
    child.settle(500);
    using Clock = std::chrono::steady_clock;
    const std::string letters = "abcdefghijklmnopqrstuvwxyz";
    size_t typed = 0;
    for (auto _ : state) {
      const char key = letters[typed++ % letters.size()];
      pollfd p{child.master, POLLIN, 0};
      Clock::time_point t0 = Clock::now();
      if (write(child.master, &key, 1) != 1 || poll(&p, 1, 1000) <= 0) {
        state.SkipWithError("no answer to a typed key");
        break;
      }
      latencies.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
      child.settle(15);
    }
  }
  state.counters["median_us"] = median(latencies);
}
BENCHMARK(BM_PeerTypedKey)->DenseRange(0, 4)->Iterations(300)->Unit(benchmark::kMillisecond);

}  // namespace
