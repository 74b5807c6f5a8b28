// The signal handlers of a terminal session and the emergency way out. A
// handler touches only sig_atomic_t flags, the wake pipe and, for a crash,
// the saved reset bytes and tty settings; all other work happens in
// EMERGENCYEXIT, called from the key wait in ordinary program context.
#include "platform/emergency.h"

#include <termios.h>
#include <ucontext.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "core/movies.h"
#include "core/session.h"
#include "platform/backend.h"

namespace pano {

namespace {

// Signals that end the program through the emergency path: every signal
// whose default action ends the process and that can be caught, except the
// crash signals below and the two that are ignored; the realtime signals
// (ending by default too) are added by forEachExitSignal.
const int exitSignals[] = {SIGHUP,  SIGTERM,   SIGINT,  SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM,
                           SIGXCPU, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGSTKFLT};
const int crashSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS};
const int noteSignals[] = {SIGWINCH, SIGCONT, SIGTSTP};
const int ignoredSignals[] = {SIGXFSZ, SIGPIPE};

// -- What the handlers may touch (async-signal-safe only) -------------------
volatile sig_atomic_t exitSignal = 0, resizeFlag = 0, continueFlag = 0, stopFlag = 0;
int wakeOut = -1, ttyIn = -1, ttyOut = -1;
char resetBytes[512];
size_t resetLength = 0;
struct termios savedTty;
volatile sig_atomic_t ttyKnown = 0;
bool leaving = false;  // EMERGENCYEXIT has begun
struct sigaction oldActions[NSIG];

void wake() {
  int saved = errno;
  if (wakeOut >= 0 && write(wakeOut, "x", 1) < 0) {
    // A full pipe already wakes the reader.
  }
  errno = saved;
}

template <typename Each>
void forEachExitSignal(Each each) {
  for (int sig : exitSignals) each(sig);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) each(sig);
}

void addExitSignals(sigset_t* set) {
  forEachExitSignal([set](int sig) { sigaddset(set, sig); });
}

// The first terminating signal is the one the program ends with; the mask
// the handler returns to gets every terminating signal, so none is delivered
// again before the exit.
void onExit(int sig, siginfo_t*, void* context) {
  if (!exitSignal) exitSignal = sig;
  addExitSignals(&static_cast<ucontext_t*>(context)->uc_sigmask);
  wake();
}

void onNote(int sig) {
  if (sig == SIGWINCH) resizeFlag = 1;
  if (sig == SIGCONT) continueFlag = 1;
  if (sig == SIGTSTP) stopFlag = 1;
  wake();
}

// SA_RESETHAND has put the default action back: the raised signal ends the
// process as it would have without us, once the handler returns.
void onCrash(int sig) {
  RESTORETTY();
  raise(sig);
}

void install(int sig, const struct sigaction& sa) { sigaction(sig, &sa, &oldActions[sig]); }

struct sigaction actionOf(void (*handler)(int), int flags) {
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_handler = handler;
  sa.sa_flags = flags;
  sigemptyset(&sa.sa_mask);
  return sa;
}

struct sigaction exitAction() {
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_sigaction = onExit;
  sa.sa_flags = SA_SIGINFO | SA_RESTART;
  sigemptyset(&sa.sa_mask);
  addExitSignals(&sa.sa_mask);
  return sa;
}

const char* whyEnded(int sig) {
  switch (sig) {
    case SIGHUP: return "the terminal was lost";
    case SIGTERM: return "terminated";
    case SIGINT: return "interrupted";
    case SIGQUIT: return "quit";
    case SIGPIPE: return "the terminal's output failed";
    case SIGUSR1: return "ended by SIGUSR1";
    case SIGUSR2: return "ended by SIGUSR2";
    case SIGALRM: return "ended by SIGALRM";
    case SIGXCPU: return "the processor time limit was reached";
    case SIGVTALRM: return "ended by SIGVTALRM";
    case SIGPROF: return "ended by SIGPROF";
    default: return "ended by a signal";
  }
}

}  // namespace

void ARMSIGNALS(int wakeFd, int in, int out, const std::string& reset, const struct termios& saved) {
  exitSignal = 0;
  resizeFlag = 0;
  continueFlag = 0;
  stopFlag = 0;
  wakeOut = wakeFd;
  ttyIn = in;
  ttyOut = out;
  resetLength = std::min(reset.size(), sizeof resetBytes);
  std::memcpy(resetBytes, reset.data(), resetLength);
  savedTty = saved;
  ttyKnown = 1;
  for (int sig : crashSignals) install(sig, actionOf(onCrash, SA_RESETHAND));
  forEachExitSignal([](int sig) { install(sig, exitAction()); });
  for (int sig : noteSignals) install(sig, actionOf(onNote, SA_RESTART));
  for (int sig : ignoredSignals) install(sig, actionOf(SIG_IGN, 0));
}

void DISARMSIGNALS() {
  ttyKnown = 0;
  ttyOut = -1;
  wakeOut = -1;
  for (int sig : crashSignals) sigaction(sig, &oldActions[sig], nullptr);
  forEachExitSignal([](int sig) { sigaction(sig, &oldActions[sig], nullptr); });
  for (int sig : noteSignals) sigaction(sig, &oldActions[sig], nullptr);
  for (int sig : ignoredSignals) sigaction(sig, &oldActions[sig], nullptr);
}

int EXITSIGNAL() { return exitSignal; }

void ENDINGSIGNALS(sigset_t* set) { addExitSignals(set); }

namespace {
bool take(volatile sig_atomic_t& flag) {
  if (!flag) return false;
  flag = 0;
  return true;
}
}  // namespace

bool TAKERESIZE() { return take(resizeFlag); }
bool TAKECONTINUE() { return take(continueFlag); }
bool TAKESTOP() { return take(stopFlag); }

void BLOCKEXITSIGNALS(sigset_t* old) {
  sigset_t set;
  sigemptyset(&set);
  addExitSignals(&set);
  sigprocmask(SIG_BLOCK, &set, old);
}

void STOPSELF() {
  struct sigaction ours;
  struct sigaction plain = actionOf(SIG_DFL, 0);
  sigaction(SIGTSTP, &plain, &ours);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(SIGTSTP);  // returns once continued
  sigaction(SIGTSTP, &ours, nullptr);
}

void RESTORETTY() {
  if (ttyOut >= 0 && write(ttyOut, resetBytes, resetLength) < 0) {
    // Nothing more can be done for a terminal that is gone.
  }
  if (ttyKnown) tcsetattr(ttyIn, TCSANOW, &savedTty);
}

std::string EMERGENCYREPORT(int sig, const std::string& path, const std::string& why) {
  std::string text = std::string("pano: ") + whyEnded(sig) + "; ";
  if (!path.empty()) return text + "the design was saved in " + path + "\n";
  return text + why + "\n";
}

void EMERGENCYEXIT(int sig) {
  BLOCKEXITSIGNALS();
  if (leaving) std::_Exit(128 + sig);
  leaving = true;
  std::string why;
  std::string path = RECOVERDESIGN(&why);
  // The design first, then the recording: its buffered keys and end mark.
  MOVIEHANGUP();
  std::string report = EMERGENCYREPORT(sig, path, why);
  std::fputs(report.c_str(), stderr);
  std::fflush(stderr);
  std::_Exit(128 + sig);
}

int RUNORFAIL(const std::function<void()>& body, const std::function<void()>& restore) {
  std::string text;
  try {
    body();
    return 0;
  } catch (const FatalError& e) {
    text = e.what();
  } catch (const std::exception& e) {
    text = std::string("pano: ") + e.what();
  } catch (...) {
    text = "pano: internal error";
  }
  restore();  // first, so that the message stays readable
  MOVIEHANGUP();
  std::fprintf(stderr, "%s\n", text.c_str());
  return 1;
}

}  // namespace pano
