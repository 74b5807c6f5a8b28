// Ending signals that come while a file is being written, raised at every
// call the atomic writer makes: a second signal on the emergency path never
// cuts the recovery file short nor changes the exit status, and a signal
// while pano-convert writes an output waits until the output (code and
// image together) has its name. Each run is a child process, since both
// paths end the process.
#include <gtest/gtest.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "core/session.h"
#include "files/atomicwrite.h"
#include "files/convert.h"
#include "platform/emergency.h"
#include "screenfile_design.h"
#include "support/scratchdir.h"
#include "support/testscreen.h"

namespace pano::test {
namespace {

std::vector<std::string> names() {
  std::vector<std::string> out;
  DIR* d = opendir(".");
  while (dirent* e = readdir(d)) {
    std::string name = e->d_name;
    if (name != "." && name != "..") out.push_back(name);
  }
  closedir(d);
  return out;
}

bool hasTemporary() {
  for (const std::string& n : names())
    if (n[0] == '.') return true;
  return false;
}

void removeAll(const std::vector<std::string>& keep) {
  for (const std::string& n : names())
    if (std::find(keep.begin(), keep.end(), n) == keep.end()) unlink(n.c_str());
}

// Runs body in a child process: its exit status, -1 when it did not exit.
int inChild(const std::function<int()>& body) {
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    int quiet = open("/dev/null", O_WRONLY);  // the emergency path's report
    dup2(quiet, STDERR_FILENO);
    _exit(body());
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

void raiseTerm() { raise(SIGTERM); }
void raiseHangupAndTerm() {
  raise(SIGHUP);
  raise(SIGTERM);
}

class EndingSignals : public ::testing::Test {
 protected:
  void TearDown() override {
    ATOMICFAILCALL(0, 0);
    RESETSESSION();
  }
  ScratchDir scratch{"panosig."};
};

// The window closes (a hangup), and while the recovery file is written a
// second hangup and a termination come: the file is whole, the program ends
// with the first signal's status, and no temporary file is left.
TEST_F(EndingSignals, ASecondSignalDuringTheEmergencyPathChangesNothing) {
  freshEditor();
  buildSample();
  ATOMICFAILCALL(0, 0);
  ASSERT_FALSE(RECOVERDESIGN().empty());
  const int calls = ATOMICCALLS();
  ASSERT_GT(calls, 2);
  for (int n = 1; n <= calls; ++n) {
    unlink("PANOSAVE.PN");
    int status = inChild([n] {
      int wake[2];
      if (pipe(wake) != 0) return 2;
      struct termios tty{};
      ARMSIGNALS(wake[1], -1, -1, "", tty);
      raise(SIGHUP);  // recorded; every ending signal is held from now on
      if (EXITSIGNAL() != SIGHUP) return 3;
      // As the terminal leaves: its close puts the old actions back (here
      // the default ones, which end the process) before the emergency path.
      DISARMSIGNALS();
      ATOMICATCALL(n, raiseHangupAndTerm);
      EMERGENCYEXIT(EXITSIGNAL());
    });
    EXPECT_EQ(status, 128 + SIGHUP) << "signals raised at call " << n << " of " << calls;
    EXPECT_EQ(readFile("PANOSAVE.PN"), designBytes()) << "call " << n;
    EXPECT_FALSE(hasTemporary()) << "call " << n;
  }
}

// A run of two code-and-image outputs, terminated at each call the writer
// makes: the signal ends the run only between outputs (or in the directory
// sync at its end), so that each pair is whole and new or not there at all.
TEST_F(EndingSignals, AConverterSignalWaitsUntilTheOutputHasItsName) {
  auto convert = [](std::vector<std::string> words) {
    words.insert(words.begin(), "pano-convert");
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    return CONVERTMAIN(static_cast<int>(argv.size()), argv.data());
  };
  writeBytes("A.TXT", "FIRST\r\n");
  writeBytes("B.TXT", "SECOND\r\n");
  ASSERT_EQ(convert({"A.TXT", "A.PN"}), 0);
  ASSERT_EQ(convert({"B.TXT", "B.PN"}), 0);
  const std::vector<std::string> inputs{"A.TXT", "B.TXT", "A.PN", "B.PN"};
  const std::vector<std::string> run{"-t", "mrd", "A.PN", "B.PN"};
  ATOMICFAILCALL(0, 0);
  ASSERT_EQ(convert(run), 0);
  const int calls = ATOMICCALLS();
  const std::string outputs[] = {"A.MRD", "A.SIF", "B.MRD", "B.SIF"};
  std::string fresh[4];
  for (int i = 0; i < 4; ++i) fresh[i] = readBytes(outputs[i]);
  int cutShort = 0;
  for (int n = 1; n <= calls; ++n) {
    removeAll(inputs);
    int status = inChild([&] {
      struct sigaction sa{};
      sa.sa_handler = [](int sig) { _exit(128 + sig); };  // as pano-convert's own
      sigaction(SIGTERM, &sa, nullptr);
      ATOMICATCALL(n, raiseTerm);
      return convert(run);
    });
    EXPECT_EQ(status, 128 + SIGTERM) << "call " << n << " of " << calls;
    EXPECT_FALSE(hasTemporary()) << "call " << n;
    bool made[4];
    for (int i = 0; i < 4; ++i) {
      made[i] = fileExists(outputs[i]);
      if (made[i]) {
        EXPECT_EQ(readBytes(outputs[i]), fresh[i]) << outputs[i] << ", call " << n;
      }
    }
    EXPECT_EQ(made[0], made[1]) << "the first code and its image, call " << n;
    EXPECT_EQ(made[2], made[3]) << "the second code and its image, call " << n;
    EXPECT_TRUE(made[0] || !made[2]) << "call " << n;
    cutShort += !made[2];
  }
  EXPECT_GT(cutShort, 0) << "no signal ended the run before its second output";
}

}  // namespace
}  // namespace pano::test
