// The terminal backend on a pseudo-terminal: raw mode and its restoring,
// keys through the real tty, flushing only when input is idle, the bell,
// and the way out when the terminal goes away.
#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/terminal.h"

namespace pano {
namespace {

struct PtyFixture : ::testing::Test {
  int master = -1, slave = -1;
  TerminalSetup setup;
  std::string scratch;

  // A lost terminal saves the design in the current directory: the children
  // of the death tests run in a directory of their own.
  void enterScratchDirectory() {
    if (chdir(scratch.c_str()) != 0) std::abort();
  }

  void SetUp() override {
    struct winsize ws = {SCREEN_ROWS, SCREEN_COLS, 0, 0};
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, &ws), 0);
    std::string error;
    ASSERT_TRUE(LOADTERMINFO("xterm-256color", slave, setup, error)) << error;
    for (auto& c : videoMem) c = 0x0720;
    char dir[] = "/tmp/pano-terminal-test-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    scratch = dir;
  }
  void TearDown() override {
    std::filesystem::remove_all(scratch);
    if (master >= 0) ::close(master);
    if (slave >= 0) ::close(slave);
  }
  void type(const std::string& bytes) { ASSERT_EQ(write(master, bytes.data(), bytes.size()), (ssize_t)bytes.size()); }
  // Everything the backend has written so far.
  std::string drain() {
    std::string s;
    char buf[8192];
    pollfd p{master, POLLIN, 0};
    while (poll(&p, 1, 30) > 0) {
      ssize_t n = read(master, buf, sizeof buf);
      if (n <= 0) break;
      s.append(buf, static_cast<size_t>(n));
    }
    return s;
  }
};

TEST_F(PtyFixture, MouseOnlyWhereTheTerminalKnowsItAndNotWithPanoMouseOff) {
  const struct {
    const char* term;
    const char* panoMouse;
    bool asked;
  } cases[] = {{"xterm-256color", nullptr, true}, {"xterm-256color", "1", true},
               {"xterm-256color", "0", false}, {"vt100", nullptr, false}};
  for (const auto& c : cases) {
    if (c.panoMouse) setenv("PANO_MOUSE", c.panoMouse, 1); else unsetenv("PANO_MOUSE");
    TerminalSetup s;
    std::string error;
    ASSERT_TRUE(LOADTERMINFO(c.term, slave, s, error)) << error;
    EXPECT_EQ(s.entering().find("\x1b[?1002h") != std::string::npos, c.asked) << c.term;
    EXPECT_EQ(s.leaving().find("\x1b[?1002l") != std::string::npos, c.asked) << c.term;
  }
  unsetenv("PANO_MOUSE");
}

TEST_F(PtyFixture, RawModeWhileOpenAndRestoredAfter) {
  struct termios before;
  tcgetattr(slave, &before);
  {
    TerminalBackend t(slave, slave, setup);
    ASSERT_TRUE(t.open());
    struct termios raw;
    tcgetattr(slave, &raw);
    EXPECT_FALSE(raw.c_lflag & (ICANON | ECHO | ISIG | IEXTEN));
    EXPECT_FALSE(raw.c_iflag & (IXON | ICRNL | INLCR));
    EXPECT_FALSE(raw.c_oflag & OPOST);
    std::string start = drain();
    EXPECT_EQ(start.rfind(setup.smcup + setup.smkx, 0), 0u) << "alternate screen and keypad mode first";
    t.close();
    std::string end = drain();
    EXPECT_EQ(end, setup.pasteOff + setup.keysOff + setup.sgr0 + setup.cnorm + setup.rmkx + setup.rmcup);
    EXPECT_NE(start.find("\x1b[?2004h"), std::string::npos) << "bracketed paste asked for";
    EXPECT_EQ(setup.pasteOff, "\x1b[?2004l") << "and put back";
    EXPECT_NE(start.find("\x1b[>1u"), std::string::npos) << "unambiguous key reports asked for";
    EXPECT_NE(start.find("\x1b[?1002h\x1b[?1006h"), std::string::npos) << "button and drag tracking asked for";
    EXPECT_EQ(setup.keysOff, "\x1b[?1006l\x1b[?1002l\x1b[<u") << "and the terminal's own modes put back";
  }
  struct termios after;
  tcgetattr(slave, &after);
  // Field by field: the struct has padding that tcgetattr leaves untouched.
  EXPECT_EQ(before.c_iflag, after.c_iflag);
  EXPECT_EQ(before.c_oflag, after.c_oflag);
  EXPECT_EQ(before.c_cflag, after.c_cflag);
  EXPECT_EQ(before.c_lflag, after.c_lflag);
  EXPECT_EQ(std::memcmp(before.c_cc, after.c_cc, sizeof before.c_cc), 0) << "control characters as they were";
  EXPECT_EQ(cfgetispeed(&before), cfgetispeed(&after));
  EXPECT_EQ(cfgetospeed(&before), cfgetospeed(&after));
}

TEST_F(PtyFixture, KeysComeDecodedAndTheScreenWaitsForIdleInput) {
  TerminalBackend t(slave, slave, setup);
  ASSERT_TRUE(t.open());
  drain();
  type("\x1b[1;5C\x03\x1a\x7f\x1bOP");
  videoMem[5] = 'Z' | 0x0700;
  EXPECT_EQ(t.readKey(), KEY_CTRL_RIGHT);
  EXPECT_EQ(t.readKey(), 0x03);
  EXPECT_EQ(t.readKey(), KEY_CTRL_Z);
  EXPECT_TRUE(t.keyWaiting());
  EXPECT_EQ(t.readKey(), KEY_BS);
  EXPECT_EQ(t.readKey(), KEY_F1);
  EXPECT_EQ(drain(), "") << "no output while keys were waiting";
  EXPECT_FALSE(t.keyWaiting());
  t.flush();
  EXPECT_EQ(drain(), "\x1b[37m\x1b[5CZ\r") << "one changed cell, then the cursor home";
  type("\x1b");  // Esc alone comes after the escape grace
  int64_t t0 = t.nowMs();
  EXPECT_EQ(t.readKey(), KEY_ESC);
  EXPECT_GE(t.nowMs() - t0, ESCAPE_GRACE_MS - 1);
  type("\x1b[27u");  // a terminal that reports Esc unambiguously: no wait
  EXPECT_EQ(t.readKey(), KEY_ESC);
  // û typed as text and Alt-U share a code; the letter comes marked.
  type("\xc3\xbb\x1bu");
  EXPECT_EQ(t.readKey(), KEY_TEXT | KEY_ALT_U);
  EXPECT_EQ(t.readKey(), KEY_ALT_U);
  // A bracketed paste is one key with its bytes, a character the code page
  // lacks one with its UTF-8.
  type("\x1b[200~a\rb\x1b[201~\xe2\x82\xac");
  EXPECT_EQ(t.readKey(), KEY_PASTE);
  EXPECT_EQ(t.keyText(), "a\rb");
  EXPECT_EQ(t.readKey(), KEY_FOREIGN);
  EXPECT_EQ(t.keyText(), "\xe2\x82\xac");
  t.close();
}

// A continue after a stop the program never saw (SIGSTOP) takes the
// terminal again: the key report request is pushed once more only after it
// was popped, so that the exit leaves the terminal's own mode in force.
TEST_F(PtyFixture, AContinueWithoutAStopLeavesOneKeyReportRequest) {
  TerminalBackend t(slave, slave, setup);
  ASSERT_TRUE(t.open());
  raise(SIGCONT);
  t.keyWaiting();
  t.close();
  std::string all = drain();
  auto count = [&](const std::string& what) {
    size_t n = 0;
    for (size_t at = all.find(what); at != std::string::npos; at = all.find(what, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count(setup.keysOn), 2u) << "asked again after the continue";
  EXPECT_EQ(count(setup.keysOn), count(setup.keysOff)) << "each request taken back";
  EXPECT_LT(all.rfind(setup.keysOff), all.rfind(setup.rmcup)) << "the last one at the exit";
}

// Keys typed during a pause are read as they come: Esc, then a letter 300 ms
// later, stay two keys instead of merging into an Alt key.
TEST_F(PtyFixture, KeysTypedDuringASleepKeepTheirTimes) {
  TerminalBackend t(slave, slave, setup);
  ASSERT_TRUE(t.open());
  drain();
  std::thread typist([&] {
    type("\x1b");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    type("y");
  });
  t.sleepMs(600);
  typist.join();
  EXPECT_EQ(t.readKey(), KEY_ESC);
  EXPECT_EQ(t.readKey(), 'y');
  EXPECT_FALSE(t.keyWaiting());
  t.close();
}

TEST_F(PtyFixture, BellGoesOutWithTheNextFlush) {
  TerminalBackend t(slave, slave, setup);
  ASSERT_TRUE(t.open());
  drain();
  t.beep();
  t.setCursor(3, 4);
  t.flush();
  EXPECT_EQ(drain(), "\x1b[4;5H\a");
  t.close();
}

TEST_F(PtyFixture, TooSmallShowsTheMessageAndComesBack) {
  TerminalBackend t(slave, slave, setup);
  ASSERT_TRUE(t.open());
  videoMem[0] = 'Q' | 0x0700;
  t.flush();
  drain();
  struct winsize small = {24, 80, 0, 0};
  ioctl(master, TIOCSWINSZ, &small);
  raise(SIGWINCH);  // this pty has no foreground process group to tell
  t.flush();
  std::string s = drain();
  EXPECT_NE(s.find("PANO needs a terminal of at least 80x25; this one is 80x24. Please enlarge it."), std::string::npos);
  EXPECT_NE(s.find("Keys wait until it is large enough."), std::string::npos) << "on a line of its own";
  EXPECT_EQ(s.find('Q'), std::string::npos);
  type("n\x1b[A");  // not acted on blind: refused with a beep, and gone
  EXPECT_FALSE(t.keyWaiting());
  EXPECT_EQ(drain(), "\a");
  struct winsize ok = {25, 80, 0, 0};
  ioctl(master, TIOCSWINSZ, &ok);
  raise(SIGWINCH);
  t.flush();
  s = drain();
  EXPECT_NE(s.find('Q'), std::string::npos) << "full redraw";
  EXPECT_NE(s.find("\x1b[2J"), std::string::npos) << "of a cleared terminal";
  EXPECT_FALSE(t.keyWaiting()) << "the refused keys do not come back";
  t.close();
}

TEST_F(PtyFixture, LostTerminalExitsAfterRestoring) {
  EXPECT_EXIT(
      {
        enterScratchDirectory();  // the design is saved where pano runs
        int m = -1;  // a terminal of the child's own, which nobody else holds open
        int s = -1;
        openpty(&m, &s, nullptr, nullptr, nullptr);
        TerminalBackend t(s, s, setup);
        t.open();
        ::close(m);  // the terminal goes away: reads fail
        t.readKey();
      },
      ::testing::ExitedWithCode(128 + SIGHUP), "pano: the terminal was lost");
}

TEST_F(PtyFixture, TerminationSignalExitsAtTheKeyWait) {
  EXPECT_EXIT(
      {
        enterScratchDirectory();
        TerminalBackend t(slave, slave, setup);
        t.open();
        raise(SIGTERM);  // only recorded by the handler
        t.readKey();
      },
      ::testing::ExitedWithCode(128 + SIGTERM), "pano: terminated; the design");
}

// A movie plays its keys without a key wait: the look at the tty between
// them takes the signal, and the rest of the movie is not played blind.
TEST_F(PtyFixture, HangupDuringPlaybackExitsAtTheNextInputLook) {
  EXPECT_EXIT(
      {
        enterScratchDirectory();
        TerminalBackend t(slave, slave, setup);
        t.open();
        raise(SIGHUP);
        t.takeInput();
        std::_Exit(3);
      },
      ::testing::ExitedWithCode(128 + SIGHUP), "pano: the terminal was lost");
}

// From the first ending signal on, the others stay blocked until the exit:
// the second hangup of a closed window cannot cut the saving short, and the
// program ends with the first signal's status.
TEST_F(PtyFixture, FurtherEndingSignalsWaitUntilTheExit) {
  EXPECT_EXIT(
      {
        enterScratchDirectory();
        TerminalBackend t(slave, slave, setup);
        t.open();
        raise(SIGHUP);
        sigset_t now;
        sigprocmask(SIG_BLOCK, nullptr, &now);
        if (!sigismember(&now, SIGTERM) || !sigismember(&now, SIGHUP)) std::_Exit(3);
        raise(SIGTERM);
        raise(SIGINT);
        t.readKey();
      },
      ::testing::ExitedWithCode(128 + SIGHUP), "pano: the terminal was lost; the design");
}

TEST_F(PtyFixture, AFailedTerminalWriteTakesTheEmergencyPathAsAPipeSignal) {
  EXPECT_EXIT(
      {
        enterScratchDirectory();
        int out[2];
        if (pipe(out) != 0) std::_Exit(3);
        close(out[0]);  // nobody reads: every write fails with EPIPE
        TerminalBackend t(slave, out[1], setup);
        t.open();
        t.flush();
        t.readKey();
      },
      ::testing::ExitedWithCode(128 + SIGPIPE), "pano: the terminal's output failed");
}

TEST_F(PtyFixture, AFileSizeSignalIsIgnoredWhileOpen) {
  TerminalBackend t(slave, slave, setup);
  ASSERT_TRUE(t.open());
  raise(SIGXFSZ);  // the default action would end the test program
  t.close();
  struct sigaction now;
  sigaction(SIGXFSZ, nullptr, &now);
  EXPECT_EQ(now.sa_handler, SIG_DFL) << "the action before open is back";
}

}  // namespace
}  // namespace pano
