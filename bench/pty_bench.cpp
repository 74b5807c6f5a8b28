// The real terminal backend on a pseudo-terminal (xterm-256color, 80x25):
// bytes written per typed character at human pace (one key, then the screen
// is brought up to date), bulk typing through the tty (a paste) with the
// cells sent per flush, the bytes of the first frame, and the bytes and the
// latency of closing the F2 menu with Esc.
#include <benchmark/benchmark.h>

#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "bench/editor.h"
#include "bench/fullest_design.h"
#include "bench/ptyread.h"
#include "core/undo.h"
#include "platform/terminal.h"

namespace pano {
namespace {

struct Pty {
  int master = -1, slave = -1;
  Pty() {
    struct winsize ws = {SCREEN_ROWS, SCREEN_COLS, 0, 0};
    if (openpty(&master, &slave, nullptr, nullptr, &ws) != 0) master = slave = -1;
  }
  ~Pty() {
    if (master >= 0) close(master);
    if (slave >= 0) close(slave);
  }
  // Reads what the backend wrote; returns the byte count.
  size_t drain(int waitMs = 0) const { return bench::readUntilQuiet(master, waitMs, 0); }
};

bool openTerminal(benchmark::State& state, Pty& pty, TerminalSetup& setup,
                  const char* term = "xterm-256color") {
  std::string error;
  if (pty.master < 0 || !LOADTERMINFO(term, pty.slave, setup, error)) {
    state.SkipWithError(("no pseudo-terminal or terminfo: " + error).c_str());
    return false;
  }
  return true;
}

// The real terminal backend on the pty's slave, selected for the whole
// benchmark; closed again, and the pool freed, when the benchmark ends.
struct TerminalOnPty {
  TerminalBackend term;
  TerminalOnPty(const Pty& pty, const TerminalSetup& setup) : term(pty.slave, pty.slave, setup) {
    term.open();
    setBackend(&term);
  }
  ~TerminalOnPty() {
    term.close();
    setBackend(nullptr);
    RELEASESP();
  }
};

// A fresh editor on `term` with its first frame sent and read away.
void startEditorOn(TerminalBackend& term, Pty& pty) {
  bench::startEditor();
  term.flush();
  pty.drain(20);
}

// A fresh editor on the real terminal backend on a pty, its first frame
// read away; ok is false (and the benchmark skipped) without a pty or
// terminfo.
struct EditorOnPty {
  Pty pty;
  TerminalSetup setup;
  std::unique_ptr<TerminalOnPty> on;
  bool ok = false;
  explicit EditorOnPty(benchmark::State& state) {
    if (!openTerminal(state, pty, setup)) return;
    on = std::make_unique<TerminalOnPty>(pty, setup);
    startEditorOn(on->term, pty);
    ok = true;
  }
};

// The bytes a user types: lines of text, each ended by Enter, restarting at
// the top with a new text when the screen is full.
std::string humanText(size_t keys) {
  const std::string words = "Name  Street  City  Amount due  Order date  Remarks  Phone  Fax  ";
  std::string s;
  for (size_t line = 0; s.size() < keys; ++line) {
    for (size_t i = 0; i < 40; ++i) s += words[(i + line * 5) % words.size()];
    s += (line % 23 == 22) ? "\x1b[1~" : "\r";  // Home after the last row, else Enter
  }
  s.resize(keys);
  return s;
}

void BM_TypingAtHumanPace(benchmark::State& state) {
  EditorOnPty editor(state);
  if (!editor.ok) return;
  Pty& pty = editor.pty;
  TerminalBackend& term = editor.on->term;
  const std::string text = humanText(4000);
  size_t bytes = 0, keys = 0, cells = 0;
  for (auto _ : state) {
    for (size_t i = 0; i < text.size(); ++i) {
      // Home arrives as one escape sequence; everything else is one byte.
      size_t len = text[i] == '\x1b' ? 4 : 1;
      if (i + len > text.size()) break;
      if (write(pty.master, text.data() + i, len) != static_cast<ssize_t>(len)) break;
      i += len - 1;
      bench::loopStep();
      term.flush();  // what the next key wait does before it blocks
      cells += static_cast<size_t>(term.lastCells());
      bytes += pty.drain();
      ++keys;
    }
  }
  state.counters["bytes/key"] = static_cast<double>(bytes) / static_cast<double>(keys);
  state.counters["cells/flush"] = static_cast<double>(cells) / static_cast<double>(keys);
  state.counters["keys/s"] = benchmark::Counter(static_cast<double>(keys), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TypingAtHumanPace)->Iterations(1)->Unit(benchmark::kMillisecond);

// Typing and moving keys as a paste sends them, arrows and word jumps as
// escape sequences.
std::string bulkInput(size_t keys, size_t& keyCount) {
  const std::string words = "Customer name  Street  City  Amount due  Order date  Remarks ";
  const char* moves[] = {"\x1b[1;5D", "\x1b[1;5C", "\x1b[D", "\x1b[C", "\x1b[A", "\x1b[B", "\t", "\x7f",
                         "\x1b[2~", "\x1b[3~", "\x1b[4~", "\x1b[5~", "\x1b[6~", "\x1b[1;5H", "\x1b[1;5F"};
  std::string s;
  keyCount = 0;
  for (size_t line = 0; keyCount < keys; ++line) {
    for (size_t i = 0; i < 50; ++i, ++keyCount) s += words[(i + line * 7) % words.size()];
    for (const char* m : moves) {
      s += m;
      ++keyCount;
    }
    s += "\x1b[1~";
    ++keyCount;
    for (size_t i = 0; i <= line % 23; ++i, ++keyCount) s += "\x1b[B";
  }
  return s;
}

void BM_BulkTypingThroughPty(benchmark::State& state) {
  Pty pty;
  TerminalSetup setup;
  if (!openTerminal(state, pty, setup)) return;
  // The feeder writes the paste in pieces that may end inside a key's
  // sequence; on a busy machine the rest can come later than the escape
  // grace, which would cut the sequence up and change the key count.
  setup.escapeGraceMs = 1000;
  TerminalOnPty onPty(pty, setup);
  TerminalBackend& term = onPty.term;
  size_t keyCount = 0;
  const std::string input = bulkInput(static_cast<size_t>(state.range(0)), keyCount);
  uint64_t bytesBefore = 0, cellsBefore = 0, flushesBefore = 0;
  for (auto _ : state) {
    state.PauseTiming();
    startEditorOn(term, pty);
    bytesBefore = term.bytesWritten();
    cellsBefore = term.cellsSent();
    flushesBefore = term.screenFlushes();
    std::atomic<bool> done{false};
    // The terminal side: feeds the paste and swallows the screen output.
    std::thread feeder([&] {
      size_t off = 0;
      while (off < input.size()) {
        pollfd p[2] = {{pty.master, POLLOUT, 0}, {pty.master, POLLIN, 0}};
        poll(p, 2, 10);
        if (p[1].revents & POLLIN) pty.drain();
        if (p[0].revents & POLLOUT) {
          ssize_t n = write(pty.master, input.data() + off, std::min<size_t>(1024, input.size() - off));
          if (n > 0) off += static_cast<size_t>(n);
        }
      }
      while (!done) pty.drain(5);
    });
    state.ResumeTiming();
    bool ok = true;
    for (size_t k = 0; k < keyCount && ok; ++k) ok = bench::loopStep();
    term.flush();
    state.PauseTiming();
    done = true;
    feeder.join();
    pty.drain(20);
    state.ResumeTiming();
    if (!ok) {
      state.SkipWithError("the input ended the program");
      break;
    }
  }
  state.counters["keys/s"] = benchmark::Counter(static_cast<double>(keyCount), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["bytes/key"] = static_cast<double>(term.bytesWritten() - bytesBefore) / static_cast<double>(keyCount);
  uint64_t flushes = term.screenFlushes() - flushesBefore;
  state.counters["flushes"] = static_cast<double>(flushes);
  state.counters["cells/flush"] = flushes ? static_cast<double>(term.cellsSent() - cellsBefore) / static_cast<double>(flushes) : 0;
}
BENCHMARK(BM_BulkTypingThroughPty)->Arg(200000)->Unit(benchmark::kMillisecond);

// From a fresh process's video memory to the editor's first screen: taking
// the terminal over and the first flush, as the program starts. Arg: the
// terminal type, an index into frameTerms (tmux's entries lack bce; what
// screen-256color gets depends on running inside tmux, $TMUX).
const char* const frameTerms[] = {"xterm-256color", "tmux-256color", "screen-256color"};
void BM_FirstFrame(benchmark::State& state) {
  Pty pty;
  TerminalSetup setup;
  const char* name = frameTerms[state.range(0)];
  state.SetLabel(name);
  if (!openTerminal(state, pty, setup, name)) return;
  uint64_t bytes = 0, frames = 0;
  for (auto _ : state) {
    std::fill(std::begin(videoMem), std::end(videoMem), 0);
    TerminalBackend term(pty.slave, pty.slave, setup);
    term.open();
    setBackend(&term);
    bench::startEditor();
    term.flush();
    bytes += term.bytesWritten();
    ++frames;
    state.PauseTiming();
    term.close();
    setBackend(nullptr);
    RELEASESP();
    pty.drain(5);
    state.ResumeTiming();
  }
  state.counters["bytes"] = static_cast<double>(bytes) / static_cast<double>(frames);
}
BENCHMARK(BM_FirstFrame)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(20);

// F2 opens the menu; Esc closes it. Timed from writing the Esc to the first
// byte of the closed screen at the terminal's end, and the bytes until the
// screen is quiet. Arg 0: a plain Esc byte, which waits out the escape
// grace; arg 1: Esc as a terminal that reports keys unambiguously sends it.
void BM_MenuCloseByEsc(benchmark::State& state) {
  EditorOnPty editor(state);
  if (!editor.ok) return;
  Pty& pty = editor.pty;
  TerminalBackend& term = editor.on->term;
  const std::string esc = state.range(0) ? "\x1b[27u" : "\x1b";
  using Clock = std::chrono::steady_clock;
  double latencyMs = 0, closeBytes = 0, worstMs = 0;
  int closes = 0;
  for (auto _ : state) {
    std::thread terminalSide([&] {
      if (write(pty.master, "\x1bOQ", 3) != 3) return;
      pty.drain(1000);  // the menu drawn
      while (pty.drain(20) > 0) {
      }
      Clock::time_point t0 = Clock::now();
      if (write(pty.master, esc.data(), esc.size()) != static_cast<ssize_t>(esc.size())) return;
      size_t n = pty.drain(1000);
      double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
      while (size_t more = pty.drain(20)) n += more;
      latencyMs += ms;
      worstMs = std::max(worstMs, ms);
      closeBytes += static_cast<double>(n);
      ++closes;
    });
    bench::loopStep();  // F2: the menu runs until Esc closes it
    term.flush();
    terminalSide.join();
  }
  if (closes) {
    state.counters["close_ms"] = latencyMs / closes;
    state.counters["worst_ms"] = worstMs;
    state.counters["close_bytes"] = closeBytes / closes;
  }
}
BENCHMARK(BM_MenuCloseByEsc)->Arg(0)->Arg(1)->Iterations(30)->Unit(benchmark::kMillisecond);

// A key typed at human pace, timed at the terminal's end from writing the
// key to the first byte that answers it: arg 0 is the floor, a raw echo of
// the byte on the same kind of pty; arg 1 is the editor typing it (the
// character and the position indicator). The difference is what the editor
// costs above the floor.
void BM_TypedKeyLatency(benchmark::State& state) {
  Pty pty;
  TerminalSetup setup;
  if (!openTerminal(state, pty, setup)) return;
  const bool editor = state.range(0) != 0;
  std::unique_ptr<TerminalOnPty> onPty;
  if (editor) {
    onPty = std::make_unique<TerminalOnPty>(pty, setup);
    startEditorOn(onPty->term, pty);
  } else {
    struct termios raw;
    tcgetattr(pty.slave, &raw);
    cfmakeraw(&raw);
    tcsetattr(pty.slave, TCSANOW, &raw);
  }
  using Clock = std::chrono::steady_clock;
  double totalUs = 0;
  int keys = 0;
  const std::string letters = "abcdefghijklmnopqrstuvwxyz";
  for (auto _ : state) {
    const char key = letters[static_cast<size_t>(keys) % letters.size()];
    std::thread terminalSide([&] {
      Clock::time_point t0 = Clock::now();
      if (write(pty.master, &key, 1) != 1) return;
      pty.drain(1000);
      totalUs += std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
      while (pty.drain(1) > 0) {
      }
      ++keys;
    });
    if (editor) {
      bench::loopStep();
      onPty->term.flush();
    } else {
      char c;
      pollfd p{pty.slave, POLLIN, 0};
      poll(&p, 1, 1000);
      if (read(pty.slave, &c, 1) == 1 && write(pty.slave, &c, 1) != 1) break;
    }
    terminalSide.join();
  }
  if (keys) state.counters["latency_us"] = totalUs / keys;
}
BENCHMARK(BM_TypedKeyLatency)->Arg(0)->Arg(1)->Iterations(300)->Unit(benchmark::kMicrosecond);

// Undo and redo through the pty: a typed key makes a step, then Alt-U and
// Alt-R take it back and make it again, each timed from writing the key to
// the first byte of the changed screen, on an empty design (arg 0) and on
// the fullest one (arg 1).
void BM_UndoRedoThroughPty(benchmark::State& state) {
  EditorOnPty editor(state);
  if (!editor.ok) return;
  Pty& pty = editor.pty;
  TerminalBackend& term = editor.on->term;
  if (state.range(0) && INSTALLPANEL(bench::fullestDesign(), 1) != 0) {
    state.SkipWithError("the design does not fit the pool");
    return;
  }
  term.flush();
  pty.drain(20);
  if (write(pty.master, "x", 1) != 1) return;
  bench::loopStep();
  term.flush();
  pty.drain(20);
  using Clock = std::chrono::steady_clock;
  double totalMs = 0;
  int rounds = 0;
  bool undo = true;
  for (auto _ : state) {
    const char* key = undo ? "\x1bu" : "\x1br";
    std::thread terminalSide([&] {
      Clock::time_point t0 = Clock::now();
      if (write(pty.master, key, 2) != 2) return;
      pty.drain(1000);
      totalMs += std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
      while (pty.drain(5) > 0) {
      }
      ++rounds;
    });
    bench::loopStep();
    term.flush();
    terminalSide.join();
    undo = !undo;
  }
  if (rounds) state.counters["key_ms"] = totalMs / rounds;
  if (UNDOCOUNT() + REDOCOUNT() != 1) state.SkipWithError("no step was undone and redone");
}
BENCHMARK(BM_UndoRedoThroughPty)->Arg(0)->Arg(1)->Iterations(40)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pano
