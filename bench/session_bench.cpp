// Keys per second through the whole editing loop: a realistic movie of text,
// line drawing, boxes made, moved, reshaped and recoloured, fields, area
// edits and menus, with a zap between rounds, played through GETKEY into
// EDITLOOP on the headless backend. Before timing, the same keys run as a
// script with a check after every step, so a movie that stops driving the
// commands it names fails the benchmark instead of timing something else.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/display.h"
#include "core/dispatch.h"
#include "core/editloop.h"
#include "core/movies.h"
#include "core/planes.h"
#include "core/pool.h"
#include "core/session.h"
#include "design/boxes.h"
#include "design/fields.h"
#include "platform/headless.h"
#include "ui/colordlg.h"

using namespace pano;

namespace {

constexpr int ROUNDS = 12;
constexpr int MIN_MOVIE_KEYS = 10000;
constexpr const char* MOVIE_NAME = "session.mov";  // an 8.3 name
constexpr int POS_COL = 75;  // the cursor position on the top line starts here

// A check returns an empty string when the step did what it should.
using Check = std::function<std::string()>;

struct Step {
  std::string name;
  std::vector<int> keys;
  Check check;
};

// ---- inspecting the session ----

int cellChar(int row, int col) { return videoMem[(row - 1) * SCREEN_COLS + col - 1] & 0xFF; }

std::string rowText(int row) {
  std::string s;
  for (int c = 1; c <= SCREEN_COLS; ++c) s.push_back(static_cast<char>(cellChar(row, c)));
  return s;
}

std::string paintedArea() {
  std::string s;
  for (int r = 2; r <= SCREEN_ROWS; ++r) s += rowText(r);
  return s;
}

int boxesInUse() {
  int n = 0;
  for (const Box& b : boxes) n += b.inUse != 0;
  return n;
}

// The box in use whose inside starts at the 1-based cell, or nullptr.
const Box* boxAt(int row, int col) {
  for (const Box& b : boxes)
    if (b.inUse && b.inside->top == row - 1 && b.inside->left == col - 1) return &b;
  return nullptr;
}

std::string expectBox(int row, int col, int height, int width) {
  const Box* b = boxAt(row, col);
  if (!b) return "no box at " + std::to_string(row) + "," + std::to_string(col);
  if (b->inside->height != height || b->inside->width != width)
    return "box at " + std::to_string(row) + "," + std::to_string(col) + " is " +
           std::to_string(b->inside->height) + "x" + std::to_string(b->inside->width);
  return "";
}

std::string expectChar(int row, int col, int ch) {
  if (cellChar(row, col) == ch) return "";
  return "cell " + std::to_string(row) + "," + std::to_string(col) + " shows " +
         std::to_string(cellChar(row, col)) + ", not " + std::to_string(ch);
}

std::string all(std::initializer_list<std::string> results) {
  for (const std::string& r : results)
    if (!r.empty()) return r;
  return "";
}

// ---- building the movie ----

struct MovieBuilder {
  std::vector<Step> steps;
  std::vector<int>* keys = nullptr;

  void step(const std::string& name, Check check) {
    steps.push_back({name, {}, std::move(check)});
    keys = &steps.back().keys;
  }
  void key(int k, int times = 1) {
    for (int i = 0; i < times; ++i) keys->push_back(k);
  }
  void press(std::initializer_list<int> ks) { keys->insert(keys->end(), ks); }
  void type(const std::string& s) {
    for (unsigned char c : s) keys->push_back(c);
  }
  // The cursor to a 1-based cell by Home and arrows (outside draw mode).
  void at(int row, int col) {
    key(KEY_HOME);
    key(KEY_DOWN, row - 2);
    key(KEY_RIGHT, col - 1);
  }
};

std::string textLine(int round, int line) {
  static const char* const WORDS[] = {"Customer", "number", "Name:", "Street", "City", "Zip",
                                      "Phone", "Balance", "due", "Invoice", "total", "Notes"};
  std::string s;
  for (int w = 0; s.size() < 56; ++w) {
    s += WORDS[(round + line * 3 + w) % 12];
    s += ' ';
  }
  return s;
}

void textSteps(MovieBuilder& m, int round) {
  const std::string first = textLine(round, 0);
  m.step("typing", [first] {
    return rowText(2).compare(0, first.size(), first) == 0 ? "" : "row 2 lacks the typed text";
  });
  m.key(KEY_HOME);
  for (int line = 0; line < 12; ++line) {
    m.type(textLine(round, line));
    m.key(KEY_ENTER);
  }
  m.step("insert, delete and word jumps", [] {
    return rowText(4).find("<ed>") != std::string::npos ? "" : "row 4 lacks the edited text";
  });
  m.at(4, 1);
  m.key(KEY_CTRL_RIGHT, 3);
  m.key(KEY_INS, 4);
  m.type("<ed>");
  m.key(KEY_CTRL_RIGHT, 2);
  m.key(KEY_DEL, 3);
  m.key(KEY_CTRL_LEFT, 2);
  m.key(KEY_BS, 2);
  m.key(KEY_TAB, 2);
  m.key(KEY_CTRL_RIGHT);
  m.key(KEY_INS);
  m.key(KEY_DEL);
}

void drawSteps(MovieBuilder& m) {
  m.step("single lines", [] {
    return all({expectChar(15, 10, 0xC4), expectChar(17, 35, 0xB3), expectChar(20, 10, 0xC4)});
  });
  m.at(15, 5);
  m.press({KEY_F6, 'S'});
  m.key(KEY_RIGHT, 30);
  m.key(KEY_DOWN, 5);
  m.key(KEY_LEFT, 30);
  m.key(KEY_UP, 5);
  m.key(KEY_ESC);
  // Double lines, then to every edge: down to row 25, right to column 80,
  // up to row 2 and left to column 1.
  m.step("double lines to the edges", [] {
    return all({expectChar(22, 8, 0xCD), expectChar(24, 15, 0xBA), expectChar(25, 70, 0xCD),
                expectChar(10, 80, 0xBA), expectChar(2, 30, 0xCD)});
  });
  m.at(22, 5);
  m.press({KEY_F6, 'D'});
  m.key(KEY_RIGHT, 10);
  m.key(KEY_DOWN, 2);
  m.press({KEY_PGDN, KEY_CTRL_END, KEY_PGUP, KEY_CTRL_HOME, KEY_ESC});
  m.step("join all", [] { return all({expectChar(15, 5, 0xDA), expectChar(20, 35, 0xD9)}); });
  m.press({KEY_F6, 'A'});
}

void boxSteps(MovieBuilder& m) {
  m.step("single-line box", [] { return all({expectBox(5, 11, 6, 21), expectChar(5, 11, 0xDA)}); });
  m.at(5, 11);
  m.press({KEY_F5, 'S'});
  m.key(KEY_DOWN, 5);
  m.key(KEY_RIGHT, 20);
  m.key(KEY_ESC);
  m.step("double-line box", [] { return all({expectBox(15, 45, 5, 16), expectChar(15, 45, 0xC9)}); });
  m.at(15, 45);
  m.press({KEY_F5, 'D'});
  m.key(KEY_DOWN, 4);
  m.key(KEY_RIGHT, 15);
  m.key(KEY_ESC);
  // Yellow on yellow: foreground three down, then the background column
  // two down from black.
  m.step("colour box", [] {
    const Box* b = boxAt(21, 50);
    if (!b) return std::string("no colour box");
    if (b->inside->attr != 0x6600) return std::string("colour box has the wrong colour");
    return expectBox(21, 50, 4, 11);
  });
  m.at(21, 50);
  m.press({KEY_F5, 'N'});
  m.key(KEY_DOWN, 3);
  m.key(KEY_RIGHT);
  m.key(KEY_DOWN, 2);
  m.key(KEY_ENTER);
  m.key(KEY_DOWN, 3);
  m.key(KEY_RIGHT, 10);
  m.key(KEY_ESC);
  m.step("move box", [] { return all({expectBox(7, 16, 6, 21), boxesInUse() == 3 ? "" : "box count"}); });
  m.at(6, 12);
  m.press({KEY_F5, 'M'});
  m.key(KEY_RIGHT, 7);
  m.key(KEY_DOWN, 4);
  m.key(KEY_LEFT, 2);
  m.key(KEY_UP, 2);
  m.key(KEY_ENTER);  // not a move key: ignored, without a tone
  m.press({KEY_PGDN, KEY_PGUP, KEY_CTRL_END, KEY_CTRL_HOME});
  m.key(KEY_DOWN, 5);
  m.key(KEY_RIGHT, 15);
  m.key(KEY_ESC);
  m.step("reshape box", [] { return expectBox(7, 16, 7, 23); });
  m.press({KEY_F5, 'C'});
  m.key(KEY_DOWN, 2);
  m.key(KEY_RIGHT, 3);
  m.key(KEY_LEFT);
  m.key(KEY_UP);
  m.key(KEY_ESC);
}

void colourSteps(MovieBuilder& m) {
  m.step("outline colour", [] {
    const Box* b = boxAt(7, 16);
    return b && b->outline->attr == 0x0E00 ? "" : "outline colour not set";
  });
  m.press({KEY_F5, 'O'});
  m.key(KEY_DOWN, 2);
  m.key(KEY_ENTER);
  // With F10 the dialog is hidden while its keys still choose the colour.
  m.step("inside colour, dialog hidden", [] {
    const Box* b = boxAt(15, 45);
    if (colorDialogHidden) return std::string("dialog still hidden");
    return std::string(b && b->inside->attr == 0x2F00 ? "" : "hidden inside colour not set");
  });
  m.at(16, 46);
  m.press({KEY_F10, KEY_F5, 'I', KEY_RIGHT});
  m.key(KEY_DOWN, 6);
  m.press({KEY_ENTER, KEY_F10});
  m.step("inside colour", [] {
    const Box* b = boxAt(21, 50);
    return b && b->inside->attr == 0x6C00 ? "" : "inside colour not set";
  });
  m.at(22, 51);
  m.press({KEY_F5, 'I'});
  m.key(KEY_DOWN, 3);
  m.key(KEY_ENTER);
}

void fieldStep(MovieBuilder& m, int row, int col, const std::string& name, int count) {
  m.step("new field " + name, [count] {
    return fieldCount == count ? "" : "fieldCount is " + std::to_string(fieldCount);
  });
  m.at(row, col);
  m.press({KEY_F4, 'N'});
  m.type(name);
  m.key(KEY_ENTER);
  m.type("C12");
  m.key(KEY_ENTER, 3);
  m.type("@!");
  m.key(KEY_CTRL_W);
}

void areaSteps(MovieBuilder& m, int round) {
  const std::string line1 = textLine(round, 1);
  const std::string line7 = textLine(round, 7);
  m.step("area move", [line1] {
    std::string r = rowText(3);
    if (r.compare(54, 10, line1, 39, 10) != 0) return std::string("area not moved");
    return std::string(r.compare(39, 10, "          ") == 0 ? "" : "area source not cleared");
  });
  m.at(3, 40);
  m.press({KEY_F3, 'M'});
  m.key(KEY_RIGHT, 9);
  m.key(KEY_DOWN, 2);
  m.key(KEY_ESC);
  m.key(KEY_RIGHT, 15);
  m.key(KEY_ESC);
  m.step("area copy", [line7] {
    std::string r = rowText(9);
    return r.compare(59, 8, line7, 39, 8) == 0 && r.compare(39, 8, line7, 39, 8) == 0
               ? ""
               : "area not copied";
  });
  m.at(9, 40);
  m.press({KEY_F3, 'C'});
  m.key(KEY_RIGHT, 7);
  m.key(KEY_DOWN);
  m.key(KEY_ESC);
  m.key(KEY_RIGHT, 20);
  m.key(KEY_ESC);
  m.step("area delete", [] { return rowText(12).compare(0, 6, "      ") == 0 ? "" : "area not deleted"; });
  m.at(12, 1);
  m.press({KEY_F3, 'D'});
  m.key(KEY_RIGHT, 5);
  m.key(KEY_ESC);
}

void menuSteps(MovieBuilder& m) {
  m.step("menus opened and closed", [] { return ""; });
  m.press({KEY_F2, KEY_DOWN, KEY_DOWN, KEY_ESC, KEY_F3, KEY_DOWN, KEY_ESC, KEY_F4, KEY_DOWN,
           KEY_DOWN, KEY_UP, KEY_ESC, KEY_F5, KEY_ESC, KEY_F6, KEY_UP, KEY_ESC});
}

void zapStep(MovieBuilder& m) {
  m.step("zap", [] {
    if (boxesInUse() != 0 || fieldCount != 0) return std::string("boxes or fields left");
    return std::string(paintedArea() == std::string(24 * SCREEN_COLS, ' ') ? "" : "screen not blank");
  });
  m.press({KEY_F2, 'Z', 'Y'});
}

std::vector<Step> buildMovie() {
  MovieBuilder m;
  for (int round = 0; round < ROUNDS; ++round) {
    textSteps(m, round);
    drawSteps(m);
    boxSteps(m);
    colourSteps(m);
    fieldStep(m, 24, 2, "CUST" + std::to_string(round), 1);
    fieldStep(m, 23, 20, "TOTAL", 2);
    areaSteps(m, round);
    menuSteps(m);
    // Between rounds only, so that the last round's design stays to compare.
    if (round + 1 < ROUNDS) zapStep(m);
  }
  return m.steps;
}

// ---- running it ----

void startSession() {
  setBackend(nullptr);
  RESETSESSION();
  headless().clear();
  headless().clock = 0;
  VIDEOINIT();
  SETCOLORS();
}

// The loop's dispatch over the script until it runs out; false when the
// exit question was answered yes.
bool dispatchScript() {
  try {
    for (;;) {
      if (!DISPATCHKEY(GETKEY())) return false;
      SHOWPOS();
    }
  } catch (const ScriptEnd&) {
    return true;
  }
}

// The first row where two painted areas differ, shown both ways; empty when
// they are the same.
std::string firstDifference(const std::string& want, const std::string& got) {
  for (int r = 0; r < SCREEN_ROWS - 1; ++r)
    if (want.compare(r * SCREEN_COLS, SCREEN_COLS, got, r * SCREEN_COLS, SCREEN_COLS) != 0)
      return "row " + std::to_string(r + 2) + " want |" + want.substr(r * SCREEN_COLS, SCREEN_COLS) +
             "| got |" + got.substr(r * SCREEN_COLS, SCREEN_COLS) + "|";
  return "";
}

// Runs every step as a script and checks it; returns the first failure.
std::string verify(const std::vector<Step>& steps, std::string& finalScreen) {
  startSession();
  STARTEDITOR();
  const std::string idleTop = rowText(1).substr(0, POS_COL - 1);
  for (size_t i = 0; i < steps.size(); ++i) {
    const Step& s = steps[i];
    for (int k : s.keys) headless().push(k);
    if (!dispatchScript()) return "step " + s.name + ": the loop was left";
    std::string where = "step " + std::to_string(i) + " (" + s.name + "): ";
    std::string failure = s.check();
    if (!failure.empty()) return where + failure;
    if (headless().beeps) return where + std::to_string(headless().beeps) + " beeps";
    if (drawMode) return where + "still in draw mode";
    if (rowText(1).substr(0, POS_COL - 1) != idleTop) return where + "top line is " + rowText(1);
  }
  finalScreen = paintedArea();
  return "";
}

// A temp directory made current for the run, holding the movie.
struct MovieDir {
  std::filesystem::path home = std::filesystem::current_path();
  std::string dir;
  explicit MovieDir(const std::vector<int>& keys) {
    char tmpl[] = "/tmp/pano-bench-session-XXXXXX";
    dir = mkdtemp(tmpl);
    std::filesystem::current_path(dir);
    std::ofstream out(MOVIE_NAME, std::ios::binary);
    int lineCount = 0;
    for (int k : keys) out << MOVIEBYTES(static_cast<KeyCode>(k), lineCount);
  }
  ~MovieDir() {
    std::filesystem::current_path(home);
    std::filesystem::remove_all(dir);
  }
};

void word(const char* w) {
  std::string text(w);
  MOVIEARG(text.data());
}

void BM_SessionMovie(benchmark::State& state) {
  const std::vector<Step> steps = buildMovie();
  std::vector<int> keys;
  int zaps = 0;
  for (const Step& s : steps) {
    keys.insert(keys.end(), s.keys.begin(), s.keys.end());
    zaps += s.name == "zap";
  }
  if (keys.size() < static_cast<size_t>(MIN_MOVIE_KEYS)) {
    state.SkipWithError("the movie is too short");
    return;
  }
  std::string expected;
  std::string failure;
  try {
    failure = verify(steps, expected);
  } catch (const FatalError& e) {
    failure = std::string("scripted run: ") + e.what();
  }
  if (!failure.empty()) {
    state.SkipWithError(failure.c_str());
    return;
  }
  MovieDir movie(keys);
  for (auto _ : state) {
    state.PauseTiming();
    startSession();
    word("FROM");
    word(MOVIE_NAME);
    state.ResumeTiming();
    try {
      EDITLOOP();
      state.SkipWithError("the loop ended before the movie");
      break;
    } catch (const ScriptEnd&) {
    } catch (const FatalError& e) {
      state.SkipWithError(e.what());
      break;
    }
    const std::string difference = firstDifference(expected, paintedArea());
    if (!difference.empty()) {
      state.SkipWithError(("the movie's screen differs from the scripted run's: " + difference).c_str());
      break;
    }
  }
  const double n = static_cast<double>(keys.size());
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(keys.size()));
  state.counters["movie_keys"] = n;
  // ZAP and the screen colour are the only whole-screen repaints; the movie
  // uses the zap alone.
  state.counters["full_repaints_per_1000_keys"] = zaps * 1000.0 / n;
  setBackend(nullptr);
  RESETSESSION();
}

}  // namespace

BENCHMARK(BM_SessionMovie)->Unit(benchmark::kMillisecond);
