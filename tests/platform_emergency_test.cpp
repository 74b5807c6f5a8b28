// The ways out that need no terminal: an internal error puts the terminal
// back before anything else and still closes a recording with its end mark;
// the text on standard error for each ending signal.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "core/movies.h"
#include "core/pool.h"
#include "movies_support.h"
#include "platform/emergency.h"

namespace pano::test {
namespace {

using EmergencyTest = MovieTest;

// RUNORFAIL runs its first callable until FATAL cuts it short, then calls the second, which marks
// the moment the terminal is put back. The order matters: that call comes while the file is still
// open, and the recording is closed after it.
TEST_F(EmergencyTest, AnInternalErrorClosesTheRecordingWithItsEndMark) {
  startTo("f.mov");
  ASSERT_EQ(recordState, REC_ON);
  keys.type("ab");
  std::vector<std::string> order;
  testing::internal::CaptureStderr();
  int status = RUNORFAIL(
      [] {
        GETKEY();
        GETKEY();
        FATAL("GETSP: not enough remaining space");
      },
      [&] { order.push_back(recordFile == -1 ? "closed" : "still recording"); });
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, 1);
  // recordFile is -1 once the recording is closed. Comparing with a vector of one element also
  // proves that the callable ran exactly once.
  EXPECT_EQ(order, std::vector<std::string>{"still recording"}) << "the terminal first";
  EXPECT_EQ(recordFile, -1);
  // Both keys read before the failure are kept, and the end mark 0x1A follows them.
  EXPECT_EQ(hostFile("f.mov"), "ab\x1A");
  EXPECT_NE(err.find("GETSP: not enough remaining space\n"), std::string::npos) << err;
}

// When the body returns normally the status is 0 and the second callable is not run.
TEST_F(EmergencyTest, ANormalEndLeavesTheRecordingToTheProgram) {
  int restored = 0;
  EXPECT_EQ(RUNORFAIL([] {}, [&] { ++restored; }), 0);
  EXPECT_EQ(restored, 0);
}

// Every signal that ends a process by default and can be caught takes the
// emergency path, except the crash signals and the two that are ignored.
TEST(EmergencySignals, EveryCatchableEndingSignalIsOne) {
  sigset_t set;
  sigemptyset(&set);
  ENDINGSIGNALS(&set);
  const int crashOrIgnored[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS, SIGXFSZ, SIGPIPE};
  const int notEnding[] = {SIGCHLD, SIGCONT, SIGSTOP, SIGTSTP, SIGTTIN, SIGTTOU, SIGURG, SIGWINCH, SIGKILL};
  for (int sig = 1; sig < NSIG; ++sig) {
    bool excluded = std::find(std::begin(crashOrIgnored), std::end(crashOrIgnored), sig) != std::end(crashOrIgnored) ||
                    std::find(std::begin(notEnding), std::end(notEnding), sig) != std::end(notEnding) ||
                    (sig > SIGSYS && sig < SIGRTMIN);  // reserved by the C library
    EXPECT_EQ(sigismember(&set, sig) == 1, !excluded) << strsignal(sig);
  }
}

TEST(EmergencyReport, NamesTheSignalAndTheFileOrWhyNot) {
  struct Case {
    int sig;
    std::string path, why, want;
  } cases[] = {
      {SIGHUP, "/d/PANOSAVE.PN", "", "pano: the terminal was lost; the design was saved in /d/PANOSAVE.PN\n"},
      {SIGTERM, "", "the design was empty: nothing needed saving",
       "pano: terminated; the design was empty: nothing needed saving\n"},
      {SIGINT, "/d/PANOSAV1.PN", "", "pano: interrupted; the design was saved in /d/PANOSAV1.PN\n"},
      {SIGQUIT, "/x", "", "pano: quit; the design was saved in /x\n"},
      {SIGUSR1, "/x", "", "pano: ended by SIGUSR1; the design was saved in /x\n"},
      {SIGUSR2, "", "the design could not be saved: Read-only file system (tried /a)",
       "pano: ended by SIGUSR2; the design could not be saved: Read-only file system (tried /a)\n"},
      {SIGPIPE, "/x", "", "pano: the terminal's output failed; the design was saved in /x\n"},
      {SIGXCPU, "/x", "", "pano: the processor time limit was reached; the design was saved in /x\n"},
      {SIGALRM, "/x", "", "pano: ended by SIGALRM; the design was saved in /x\n"},
      {SIGPROF, "/x", "", "pano: ended by SIGPROF; the design was saved in /x\n"},
      {SIGRTMIN + 3, "/x", "", "pano: ended by a signal; the design was saved in /x\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(EMERGENCYREPORT(c.sig, c.path, c.why), c.want);
}

}  // namespace
}  // namespace pano::test
