// The terminal backend: raw mode, the key reader with its escape timing,
// flushing the diffing writer when input is idle, resizing, and putting the
// terminal back on every way out. The signal handlers and the emergency way
// out are in platform/emergency.cpp; the key wait notices what they record.
#include "platform/terminal.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <vector>

#include "core/editloop.h"
#include "core/movies.h"
#include "core/session.h"
#include "platform/keymodes.h"
#include "platform/emergency.h"

namespace pano {

namespace {

constexpr int MAX_ARGS = 30;  // the start-up code's argument table
constexpr size_t READ_CHUNK = 4096;

// The wake pipe: a signal handler writes a byte to end the key wait.
int wakeFds[2] = {-1, -1};
struct termios savedTermios;

// Raw mode: every key as its bytes (no ISIG: Ctrl-C, Ctrl-Z and Ctrl-\ are
// keys; no IXON: Ctrl-S and Ctrl-Q are keys; no ICRNL: Enter is 0x0D) and
// our output exactly as written (no OPOST: a line feed only moves down).
struct termios rawMode(const struct termios& t) {
  struct termios r = t;
  r.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY);
  r.c_oflag &= ~OPOST;
  r.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  r.c_cflag &= ~(CSIZE | PARENB);
  r.c_cflag |= CS8;
  r.c_cc[VMIN] = 1;
  r.c_cc[VTIME] = 0;
  return r;
}

void drainWake() {
  char buf[64];
  while (wakeFds[0] >= 0 && read(wakeFds[0], buf, sizeof buf) > 0) {
  }
}

std::string cupTo(int row, int col) {
  return "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(col + 1) + "H";
}

// The words of text in lines of at most width characters.
std::vector<std::string> wrapWords(const std::string& text, int width) {
  std::vector<std::string> lines;
  std::string line, word;
  auto place = [&] {
    if (word.empty()) return;
    if (!line.empty() && static_cast<int>(line.size() + 1 + word.size()) > width) {
      lines.push_back(line);
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word.substr(0, static_cast<size_t>(std::max(width, 1)));
    word.clear();
  };
  for (char c : text) {
    if (c == ' ') place();
    else word += c;
  }
  place();
  if (!line.empty()) lines.push_back(line);
  return lines;
}

bool localeIsUtf8() {
  const char* cs = nl_langinfo(CODESET);
  return cs && (std::strcmp(cs, "UTF-8") == 0 || std::strcmp(cs, "utf8") == 0);
}

// A session whose locale is not UTF-8 still gets the glyphs and 8-bit input.
bool ensureUtf8Locale() {
  std::setlocale(LC_ALL, "");
  if (localeIsUtf8()) return true;
  return std::setlocale(LC_CTYPE, "C.UTF-8") && localeIsUtf8();
}

}  // namespace

// -- The backend -------------------------------------------------------------

TerminalBackend::TerminalBackend(int inFd, int outFd, TerminalSetup setup)
    : in(inFd), out(outFd), ts(std::move(setup)), writer(ts.caps), decoder(ts.keys, ts.escapeGraceMs) {}

TerminalBackend::~TerminalBackend() { close(); }

bool TerminalBackend::open() {
  if (tcgetattr(in, &savedTermios) != 0) return false;
  if (pipe2(wakeFds, O_NONBLOCK | O_CLOEXEC) != 0) wakeFds[0] = wakeFds[1] = -1;
  ARMSIGNALS(wakeFds[1], in, out, ts.leaving(), savedTermios);
  std::set_terminate([] {
    RESTORETTY();
    std::abort();
  });
  struct termios raw = rawMode(savedTermios);
  tcsetattr(in, TCSADRAIN, &raw);
  opened = true;
  writeOut(ts.entering());
  applySize();
  return true;
}

void TerminalBackend::close(bool showFinal) {
  if (!opened) return;
  // Without an alternate screen the last screen stays: show it as it is (at
  // the exit a cleared screen with the cursor on its last row, where the
  // shell's prompt then comes).
  if (showFinal && ts.rmcup.empty()) flushScreen();
  opened = false;
  writeOut(ts.leaving());
  tcsetattr(in, TCSADRAIN, &savedTermios);
  DISARMSIGNALS();
  for (int& fd : wakeFds) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
}

void TerminalBackend::writeOut(const std::string& s) {
  size_t done = 0;
  while (done < s.size() && !outputLost) {
    ssize_t n = write(out, s.data() + done, s.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
      written += static_cast<uint64_t>(n);
    } else if (n < 0 && errno == EAGAIN) {
      pollfd p{out, POLLOUT, 0};
      poll(&p, 1, 100);
    } else if (n < 0 && errno != EINTR) {
      outputLost = true;  // the terminal went away; the read side notices
      outputError = errno;
    }
  }
}

void TerminalBackend::flushScreen() {
  if (!opened || tooSmall || outputLost) return;
  std::string s;
  cellsLast = writer.update(videoMem, cursorRow, cursorCol, s);
  if (bellPending) s += '\a';
  bellPending = false;
  if (s.empty()) return;
  cellsTotal += static_cast<uint64_t>(cellsLast);
  ++flushesTotal;
  writeOut(s);
}

void TerminalBackend::applySize() {
  struct winsize ws;
  if (ioctl(out, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
    cols = ws.ws_col;
    rows = ws.ws_row;
  }
  writer.setSize(cols, rows);
  tooSmall = cols < SCREEN_COLS || rows < SCREEN_ROWS;
  // The whole terminal is cleared so that a larger one shows the screen at
  // the top left with the rest blank, then everything is sent again.
  std::string s;
  writer.clearScreen(s);
  writeOut(s);
  if (tooSmall) showTooSmall();
  else flushScreen();
}

void TerminalBackend::showTooSmall() {
  std::string text = "PANO needs a terminal of at least " + std::to_string(SCREEN_COLS) + "x" +
                     std::to_string(SCREEN_ROWS) + "; this one is " + std::to_string(cols) + "x" +
                     std::to_string(rows) + ". Please enlarge it." + " Keys wait until it is large enough.";
  std::vector<std::string> lines = wrapWords(text, cols);
  int top = std::max(0, (rows - static_cast<int>(lines.size())) / 2);
  std::string s;
  for (size_t i = 0; i < lines.size() && top + static_cast<int>(i) < rows; ++i) {
    s += cupTo(top + static_cast<int>(i), std::max(0, (cols - static_cast<int>(lines[i].size())) / 2));
    s += lines[i];
  }
  writeOut(s);
  writer.invalidate();
}

// Every ending signal leaves here: no further one is taken from now on, the
// terminal is put back, and the emergency path saves and exits.
void TerminalBackend::terminalLost(int sig) {
  BLOCKEXITSIGNALS();
  close();
  EMERGENCYEXIT(sig);
}

// A stop from outside: the terminal as the shell wants it while stopped,
// then raw mode, the alternate screen and the whole screen again.
void TerminalBackend::suspend() {
  writeOut(ts.leaving());
  tcsetattr(in, TCSADRAIN, &savedTermios);
  STOPSELF();
  resume();
}

void TerminalBackend::resume() {
  struct termios raw = rawMode(savedTermios);
  tcsetattr(in, TCSADRAIN, &raw);
  writeOut(ts.entering());
  writer.invalidate();
}

void TerminalBackend::handleEvents() {
  if (int sig = EXITSIGNAL()) terminalLost(sig);
  // Writes fail once the terminal hung up.
  if (outputLost && opened) terminalLost(outputError == EPIPE ? SIGPIPE : SIGHUP);
  if (!opened) return;
  bool redraw = false;
  if (TAKESTOP()) {
    suspend();
    TAKECONTINUE();
    redraw = true;
  }
  if (TAKECONTINUE()) {  // back from a stop: the shell may have reset the tty
    // A stop we did not see (SIGSTOP) left the key report request in
    // force: it is taken back before it is asked again, so that the one
    // request the exit takes back is the only one.
    writeOut(ts.keysOff);
    resume();
    redraw = true;
  }
  if (TAKERESIZE()) redraw = true;
  if (redraw) {
    inputReady = false;  // while stopped the shell may have read what was waiting
    drainWake();
    applySize();
  }
}

void TerminalBackend::pumpInput() {
  lastInputMs = nowMs();
  unsigned char buf[READ_CHUNK];
  for (int round = 0; round < 16; ++round) {
    // After a wait that saw input the read cannot block: one system call
    // less for every key typed at human pace.
    const bool known = round == 0 && inputReady;
    inputReady = false;
    pollfd p{in, POLLIN, 0};
    if (!known && (poll(&p, 1, 0) <= 0 || !(p.revents & (POLLIN | POLLHUP | POLLERR)))) return;
    ssize_t n = read(in, buf, sizeof buf);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) terminalLost(EXITSIGNAL() ? EXITSIGNAL() : SIGHUP);
    decoder.Add(buf, static_cast<size_t>(n), nowMs());
    dropKeysWhileTooSmall();
    if (static_cast<size_t>(n) < sizeof buf) return;
  }
}

// Waits for input (when asked) or a signal; true when input is readable.
bool TerminalBackend::waitFor(int timeoutMs, bool withInput) {
  pollfd p[2] = {{wakeFds[0], POLLIN, 0}, {in, POLLIN, 0}};
  int n = poll(p, withInput ? 2 : 1, timeoutMs);
  if (n > 0 && (p[0].revents & POLLIN)) drainWake();
  inputReady = n > 0 && withInput && (p[1].revents & (POLLIN | POLLHUP | POLLERR));
  return inputReady;
}

// While the terminal is too small the user cannot see what a key would do:
// it is refused with a beep instead of being acted on blind.
void TerminalBackend::dropKeysWhileTooSmall() {
  if (!tooSmall || !decoder.HasKey()) return;
  while (decoder.HasKey()) decoder.NextKey();
  writeOut("\a");
}

int TerminalBackend::nextKey() {
  KeyCode k = decoder.NextKey();
  if (k == KEY_PASTE || k == KEY_FOREIGN) text = decoder.KeyText();
  if (k == KEY_MOUSE) mouse = decoder.LastMouse();
  return k;
}

int TerminalBackend::readKey() {
  for (;;) {
    handleEvents();
    dropKeysWhileTooSmall();
    if (decoder.HasKey()) return nextKey();
    pumpInput();
    decoder.Timeout(nowMs());
    dropKeysWhileTooSmall();
    if (decoder.HasKey()) return nextKey();
    // Nothing to hand out: the screen must be right before we block; then
    // the wait is the program's own time.
    flushScreen();
    RUNIDLEWORK();
    int timeout = -1;
    if (decoder.Pending()) timeout = static_cast<int>(std::max<int64_t>(0, decoder.Deadline() - nowMs()));
    waitFor(timeout, true);
  }
}

bool TerminalBackend::keyWaiting() {
  handleEvents();
  if (!decoder.HasKey()) {
    pumpInput();
    decoder.Timeout(nowMs());
  }
  dropKeysWhileTooSmall();
  return decoder.HasKey();
}

// A look at the tty every few milliseconds is often enough to keep keys
// typed apart from each other and costs nothing per replayed key. A long
// movie plays without a key wait: an ending signal or a stop is taken here.
void TerminalBackend::takeInput() {
  constexpr int64_t INPUT_LOOK_MS = 2;
  if (!opened) return;
  handleEvents();
  if (opened && nowMs() - lastInputMs >= INPUT_LOOK_MS) pumpInput();
}

void TerminalBackend::setCursor(int row, int col) {
  cursorRow = row;
  cursorCol = col;
}

void TerminalBackend::flush() {
  handleEvents();
  flushScreen();
}

int64_t TerminalBackend::nowMs() {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<int64_t>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// Keys typed meanwhile are read as they arrive, so that each keeps its own
// time (Esc, then a letter a while later, stay two keys) and they queue in
// order; a resize is still redrawn at once.
void TerminalBackend::sleepMs(int ms) {
  int64_t end = nowMs() + ms;
  for (;;) {
    handleEvents();
    int64_t left = end - nowMs();
    if (left <= 0) return;
    if (waitFor(static_cast<int>(left), true)) pumpInput();
  }
}

int TerminalBackend::clockSecond() {
  time_t now = time(nullptr);
  struct tm t;
  localtime_r(&now, &t);
  return t.tm_sec;
}

// -- The front end -------------------------------------------------------

namespace {

int refuse(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  return 1;
}

}  // namespace

int RUNTERMINAL(int argc, char** argv) {
  if (argc - 1 > MAX_ARGS) {
    std::fputs("\nTOO MANY ARGS\n", stderr);
    return 1;
  }
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO))
    return refuse("pano: needs a terminal: standard input and standard output must be a tty");
  if (!ensureUtf8Locale())
    return refuse("pano: needs a UTF-8 locale, and C.UTF-8 is not available on this system");
  TerminalSetup setup;
  std::string error;
  if (!LOADTERMINFO(nullptr, STDOUT_FILENO, setup, error)) return refuse(error);
  setup.escapeGraceMs = ESCAPEGRACE(std::getenv("ESCDELAY"));

  TerminalBackend term(STDIN_FILENO, STDOUT_FILENO, std::move(setup));
  if (!term.open()) return refuse("pano: cannot read the terminal's settings");
  setBackend(&term);
  int status = RUNORFAIL(
      [&] {
        RESETSESSION();
        PANOMAIN(argc, argv);
        term.close(true);
        std::fputs(EXITKEEPREPORT().c_str(), stderr);
      },
      [&] { term.close(); });
  setBackend(nullptr);
  return status;
}

}  // namespace pano
