// The real terminal: takes over the tty, mirrors video memory onto it
// through the diffing writer, decodes its keys, and puts it back as it was
// on every way out (normal exit, FATAL, fatal signals, a lost terminal).
#pragma once
#include <cstdint>
#include <string>

#include "platform/backend.h"
#include "platform/keydecoder.h"
#include "platform/screenwriter.h"

namespace pano {

// Checks the command line and the terminal, runs PANOMAIN on the terminal
// backend and returns the process exit status.
int RUNTERMINAL(int argc, char** argv);

// What the terminal's terminfo entry tells us.
struct TerminalSetup {
  TerminalCaps caps;
  KeyTable keys;
  // Entering and leaving: alternate screen, keypad transmit mode, plain
  // colours, a visible cursor, the request for unambiguous key reports, and
  // bracketed paste.
  std::string smcup, rmcup, smkx, rmkx, sgr0, cnorm, keysOn, keysOff, pasteOn, pasteOff;
  // How long a lone Esc waits for the rest of a sequence (ESCDELAY).
  int escapeGraceMs = ESCAPE_GRACE_MS;

  // What takes the terminal over, and what puts it back; every way out
  // (close, a fatal signal, a stop) sends leaving().
  std::string entering() const { return smcup + smkx + cnorm + keysOn + pasteOn; }
  std::string leaving() const { return pasteOff + keysOff + sgr0 + cnorm + rmkx + rmcup; }
};

// Loads the entry for term (nullptr: $TERM) through ncurses' terminfo layer;
// on failure returns false with a message for the user.
bool LOADTERMINFO(const char* term, int fd, TerminalSetup& setup, std::string& error);

class TerminalBackend : public Backend {
 public:
  TerminalBackend(int inFd, int outFd, TerminalSetup setup);
  ~TerminalBackend() override;

  // Raw mode, signal handlers, alternate screen. False when the tty's
  // settings cannot be read.
  bool open();
  // Puts the terminal back; with showFinal the last screen is sent first
  // where the terminal has no alternate screen to leave.
  void close(bool showFinal = false);

  int readKey() override;
  bool keyWaiting() override;
  void takeInput() override;
  void setCursor(int row, int col) override;
  void beep() override { bellPending = true; }
  void bell() override { bellPending = true; }
  void flush() override;
  int64_t nowMs() override;
  void sleepMs(int ms) override;
  int clockSecond() override;

  // Figures for the benchmarks.
  uint64_t bytesWritten() const { return written; }
  int lastCells() const { return cellsLast; }
  uint64_t cellsSent() const { return cellsTotal; }
  uint64_t screenFlushes() const { return flushesTotal; }

 private:
  void handleEvents();
  void pumpInput();
  int nextKey();  // the decoder's next key, with whether it came as text
  bool waitFor(int timeoutMs, bool withInput);
  void flushScreen();
  void applySize();
  void showTooSmall();
  void dropKeysWhileTooSmall();
  void writeOut(const std::string& s);
  [[noreturn]] void terminalLost(int signal);
  void suspend();
  void resume();

  int in, out;
  TerminalSetup ts;
  ScreenWriter writer;
  KeyDecoder decoder;
  int cursorRow = 0, cursorCol = 0;
  int cols = SCREEN_COLS, rows = SCREEN_ROWS;
  bool opened = false, tooSmall = false, bellPending = false, outputLost = false;
  int outputError = 0;
  uint64_t written = 0, cellsTotal = 0, flushesTotal = 0;
  int cellsLast = 0;
  int64_t lastInputMs = 0;  // when the terminal was last read
  bool inputReady = false;  // the last wait saw input: the next read needs no poll first
};

}  // namespace pano
