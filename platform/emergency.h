// Signals of a terminal session, and the one way out for every signal that
// ends the program. The handlers only record what came and wake the key
// wait; the terminal backend notices at its next key wait or pause, puts the
// terminal back and calls EMERGENCYEXIT, which saves the design once, closes
// a recording with its end mark and only then exits with 128 + the signal.
// From the first terminating signal to the exit every further one is
// blocked, so that the second hangup of a closed window (the kernel's, then
// the shell's) cannot cut the recovery file short.
#pragma once
#include <signal.h>

#include <functional>
#include <string>

struct termios;

namespace pano {

// Installs every handler. wakeFd gets a byte for each recorded signal; in,
// out, reset and saved are what puts the terminal back from a crash signal's
// handler (it writes reset to out, sets saved on in, and dies again).
// SIGXFSZ is ignored (an oversized write fails with EFBIG and the file layer
// reports it) and SIGPIPE too (a failed terminal write is seen as EPIPE).
void ARMSIGNALS(int wakeFd, int in, int out, const std::string& reset, const struct termios& saved);
// Puts back the actions found before ARMSIGNALS.
void DISARMSIGNALS();

// Adds to set every signal that ends the program through the emergency path
// (the one list of them, for other programs' handlers too).
void ENDINGSIGNALS(sigset_t* set);

// The terminating signal recorded first, or 0.
int EXITSIGNAL();
// Each true once per recorded signal of its kind.
bool TAKERESIZE();
bool TAKECONTINUE();
bool TAKESTOP();

// Blocks every terminating signal until the process ends (or until the
// mask given back in *old, when asked for, is set again).
void BLOCKEXITSIGNALS(sigset_t* old = nullptr);
// Stops the process as SIGTSTP would have (the caller has put the terminal
// back) and returns once it is continued.
void STOPSELF();
// Async-signal-safe: writes the reset strings and the saved tty settings.
void RESTORETTY();

// The way out, with the terminal already put back: the design is saved (or
// standard error says why it was not), a recording gets its end mark, and
// the process exits with 128 + sig. Entered again (a fault while saving),
// it exits at once.
[[noreturn]] void EMERGENCYEXIT(int sig);

// What EMERGENCYEXIT writes on standard error for a signal, given the
// recovery's outcome (a path, or why nothing was saved).
std::string EMERGENCYREPORT(int sig, const std::string& path, const std::string& why);

// Runs body, the whole program. An internal error (FATAL's FatalError or any
// other exception) first puts the terminal back through restore, then closes
// a recording with its end mark and prints the error's text: 1. Otherwise 0.
int RUNORFAIL(const std::function<void()>& body, const std::function<void()>& restore);

}  // namespace pano
