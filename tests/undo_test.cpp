// Undo and redo through the editing loop: random sessions of every kind of
// change undone to the first byte and redone to the last, and the rules of
// steps (runs of typing and drawing, commands that change nothing, redo
// dropped by a change, the memory bound, the cursor, the notes).
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "bench/fullest_design.h"
#include "core/display.h"
#include "core/editloop.h"
#include "core/keys.h"
#include "core/movies.h"
#include "core/planes.h"
#include "core/session.h"
#include "core/undo.h"
#include "design/boxes.h"
#include "design/fields.h"
#include "files/mainmenu.h"
#include "files/screenfile.h"
#include "movies_support.h"
#include "screenfile_design.h"
#include "support/scratchdir.h"
#include "support/testscreen.h"
#include "ui/settings.h"

namespace pano {
namespace {

using test::charAt;
using test::rowText;

// Whether the painted area shows what the plane stack composes: an undo or
// redo that repaints only the rows it wrote must leave the screen as a
// repaint of the whole area would.
bool paintedAreaIsTheStack() {
  std::vector<uint16_t> shown(videoMem + SCREEN_COLS, videoMem + SCREEN_CELLS);
  REPAINT(1, 0, SCREEN_ROWS - 1, SCREEN_COLS, COUNTPL());
  return std::equal(shown.begin(), shown.end(), videoMem + SCREEN_COLS);
}

// Row 1, columns 1 to 74, without its trailing blanks, so a note can be compared as a plain
// string. On a blank row find_last_not_of gives npos, npos + 1 wraps to 0, and the result is the
// empty string.
std::string topLine() {
  std::string row = rowText(1).substr(0, 74);
  return row.erase(row.find_last_not_of(' ') + 1);
}

class Undo : public ::testing::Test {
 protected:
  test::ScratchDir dir{"pano-undo"};
  // Set again by each fresh(), so code that calls fresh() halfway through a test goes on with the
  // new editor's backend.
  HeadlessBackend* b = nullptr;

  void SetUp() override { fresh(); }
  // A fresh editor as the program starts it: directory settings trimmed.
  void fresh() {
    b = &test::freshEditor();
    TRIMSETTINGS();
  }
  void TearDown() override { RESETSESSION(); }

  // With pauses, the loop does what it does while it waits for a key before
  // every key (the history takes the design ahead of the next step), as
  // at a terminal where keys come one by one; without, keys come in a burst.
  bool pauses = false;

  // Runs the scripted keys through the loop; false when the keys ran out
  // inside a command, or the program was ended.
  bool run() {
    for (;;) {
      int k;
      try {
        if (pauses) SETIDLEWORK(UNDOIDLE);
        k = GETKEY();
        SETIDLEWORK(nullptr);
      } catch (const ScriptEnd&) {
        SETIDLEWORK(nullptr);
        return true;
      }
      try {
        if (!DISPATCHKEY(k)) return false;
      } catch (const ScriptEnd&) {
        return false;
      }
      SHOWPOS();
    }
  }
  bool keys(std::initializer_list<int> ks) {
    b->push(ks);
    return run();
  }
  bool text(const std::string& s) {
    b->type(s);
    return run();
  }
  void at(int row, int col) { SETPOS(row, col); }
};

// ---- random sessions ----

// One block of keys that starts and ends in the editing loop, chosen by what
// the design allows (a box command needs a box, and so on).
class Session {
 public:
  explicit Session(unsigned seed) : rng(seed) {}
  // Reads the live boxes and fieldCount to decide what is possible, so the block returned must be
  // run before the next one is asked for. A choice the design does not allow adds nothing, and the
  // block is then just the cursor keys.
  std::vector<int> next() {
    std::vector<int> k;
    cursor(k);
    // Draws 0 to 13: typing has two chances in fourteen, the other cases one each, and 13 falls to
    // the default, an undo or redo in the middle of the session.
    switch (pick(14)) {
      case 0: case 1: typing(k); break;
      case 2: drawing(k); break;
      case 3: newBox(k); break;
      case 4: boxCommand(k); break;
      case 5: newField(k); break;
      case 6: if (fieldCount) k.insert(k.end(), {KEY_F4, 'D'}); break;
      case 7: area(k); break;
      case 8: k.insert(k.end(), {KEY_F2, 'L', KEY_ENTER}); break;
      case 9: k.insert(k.end(), {KEY_F2, 'Z', 'Y'}); break;
      // The \r in the string is the Enter that ends the file name; the test writes TEXT.TXT and
      // LINUX.PRG before the first session.
      case 10: k.insert(k.end(), {KEY_F2, 'A'}); for (char c : std::string("TEXT.TXT\r")) k.push_back(c); break;
      case 11: k.insert(k.end(), {KEY_F6, 'A'}); break;
      case 12: k.insert(k.end(), {KEY_F2, 'D'}); for (char c : std::string("LINUX\r")) k.push_back(c); break;
      default: k.push_back(pick(2) ? KEY_ALT_U : KEY_ALT_R); break;
    }
    return k;
  }

 private:
  std::mt19937 rng;
  // Gives 0 to n - 1; n must be above zero. The seed fixes the stream of numbers, so the seed and
  // block in a failure message point to the session to run again.
  int pick(int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); }
  int boxesInUse() {
    int n = 0;
    for (const Box& box : boxes) n += box.inUse;
    return n;
  }
  void repeat(std::vector<int>& k, int key, int n) { k.insert(k.end(), n, key); }
  // Home goes to row 2, column 1, so 1 to 14 Downs and 0 to 49 Rights start a block in rows 3 to
  // 16, columns 1 to 50. A new box grows by at most 5 rows and 15 columns from there, to row 21
  // and column 65.
  void cursor(std::vector<int>& k) {
    k.push_back(KEY_HOME);
    repeat(k, KEY_DOWN, 1 + pick(14));
    repeat(k, KEY_RIGHT, pick(50));
  }
  void typing(std::vector<int>& k) {
    const std::string letters = "abcdefghijklmnopqrsuvwxz 0123456789";
    const int edits[] = {KEY_BS, KEY_INS, KEY_DEL, KEY_LEFT, KEY_DOWN, KEY_UP, KEY_RIGHT};
    // One to thirty keys, about three in four a character and the rest an editing key. The 7 must
    // match the length of edits, as the 9 in drawing() must match moves.
    for (int i = 0, n = 1 + pick(30); i < n; ++i)
      k.push_back(pick(4) ? letters[pick(static_cast<int>(letters.size()))] : edits[pick(7)]);
    if (pick(2)) k.push_back(KEY_ENTER);
  }
  void drawing(std::vector<int>& k) {
    k.insert(k.end(), {KEY_F6, "SDB"[pick(3)]});
    const int moves[] = {KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT, KEY_PGUP, KEY_PGDN, KEY_CTRL_HOME,
                         KEY_CTRL_END, 'x'};
    for (int i = 0, n = 1 + pick(12); i < n; ++i) k.push_back(moves[pick(9)]);
    // Leaves draw mode; otherwise the arrow keys of the next block would draw instead of only
    // moving the cursor.
    k.push_back(KEY_ESC);
  }
  void newBox(std::vector<int>& k) {
    if (boxesInUse() >= 10) return;
    int style = pick(3);
    k.insert(k.end(), {KEY_F5, "SDN"[style]});
    if (style == 2) k.push_back(KEY_ENTER);  // the colour dialog
    repeat(k, KEY_DOWN, 1 + pick(5));
    repeat(k, KEY_RIGHT, 1 + pick(15));
    k.push_back(KEY_ESC);
  }
  void boxCommand(std::vector<int>& k) {
    if (!boxesInUse()) return;
    switch (pick(6)) {
      case 0:
        k.insert(k.end(), {KEY_F5, 'M'});
        repeat(k, pick(2) ? KEY_RIGHT : KEY_DOWN, 1 + pick(6));
        k.push_back(KEY_ESC);
        break;
      case 1: k.insert(k.end(), {KEY_F5, 'E'}); break;
      case 2: k.insert(k.end(), {KEY_F5, 'U'}); break;
      case 3: k.insert(k.end(), {KEY_F5, 'F'}); break;
      case 4: k.insert(k.end(), {KEY_F5, 'I', KEY_RIGHT, KEY_ENTER}); break;
      default: k.insert(k.end(), {KEY_F5, pick(2) ? KEY_PGUP : KEY_PGDN}); break;
    }
  }
  void newField(std::vector<int>& k) {
    if (fieldCount >= 20) return;
    // With three fields and a draw of 4 the keys spell F3, Enter, c5. The Enters after it pass the
    // remaining prompts and Ctrl+W closes the entry, so the block ends back in the editing loop.
    k.insert(k.end(), {KEY_F4, 'N'});
    std::string name = "F" + std::to_string(fieldCount) + "\rc" + std::to_string(1 + pick(9));
    for (char c : name) k.push_back(c);
    k.insert(k.end(), {KEY_ENTER, KEY_ENTER, KEY_ENTER, KEY_CTRL_W});
  }
  void area(std::vector<int>& k) {
    int mode = pick(3);
    k.insert(k.end(), {KEY_F3, "MCD"[mode]});
    repeat(k, KEY_DOWN, pick(4));
    repeat(k, KEY_RIGHT, pick(12));
    k.push_back(KEY_ESC);
    // D is finished by the Esc that closes the marked area. M and C go on to a second stage, moved
    // by 1 to 5 keys and closed by its own Esc.
    if (mode == 2) return;
    repeat(k, pick(2) ? KEY_DOWN : KEY_RIGHT, 1 + pick(5));
    k.push_back(KEY_ESC);
  }
};

TEST_F(Undo, RandomSessionsUndoToTheFirstByteAndRedoToTheLast) {
  test::writeFile("FORM.PN", test::fixture("sample.pn"));
  test::writeBytes("TEXT.TXT", "Imported line one\r\n  and the second\r\n\x1a");
  // A program written on Linux: LF line ends, UTF-8 glyphs.
  test::writeBytes("LINUX.PRG", "@ 4,2 SAY \"\u2554\u2550\u2557 Caf\u00e9\"\n@ 6,2 SAY \"\u2192 \u00dcber\"\n");
  for (unsigned seed = 1; seed <= 12; ++seed) {
    fresh();
    pauses = seed % 2 == 0;
    Session session(seed);
    const Bytes start = test::exactDesignBytes();
    for (int block = 0; block < 60; ++block) {
      std::vector<int> k = session.next();
      for (int key : k) b->push(key);
      ASSERT_TRUE(run()) << "seed " << seed << " block " << block;
    }
    const Bytes end = test::exactDesignBytes();
    const int steps = UNDOCOUNT();
    const int undoneAtEnd = REDOCOUNT();  // the session's own undo keys
    EXPECT_GT(steps, 10) << "seed " << seed;
    for (int i = 0; i < steps; ++i) {
      ASSERT_TRUE(keys({i % 2 ? KEY_ALT_U : KEY_ALT_BS}));
      ASSERT_TRUE(paintedAreaIsTheStack()) << "seed " << seed << " undo " << i;
    }
    EXPECT_EQ(UNDOCOUNT(), 0) << "seed " << seed;
    EXPECT_EQ(test::exactDesignBytes(), start) << "seed " << seed;
    EXPECT_EQ(REDOCOUNT(), steps + undoneAtEnd) << "seed " << seed;
    for (int i = 0; i < steps; ++i) {
      ASSERT_TRUE(keys({KEY_ALT_R}));
      ASSERT_TRUE(paintedAreaIsTheStack()) << "seed " << seed << " redo " << i;
    }
    EXPECT_EQ(test::exactDesignBytes(), end) << "seed " << seed;
    EXPECT_EQ(REDOCOUNT(), undoneAtEnd) << "seed " << seed;
  }
}

// The design taken while the loop waits makes the same steps as the design
// taken when the next key comes: a session typed key by key undoes through
// the same states as the same session in one burst.
TEST_F(Undo, PausesBetweenKeysMakeTheSameSteps) {
  test::writeFile("FORM.PN", test::fixture("sample.pn"));
  test::writeBytes("TEXT.TXT", "Imported line one\r\n  and the second\r\n\x1a");
  test::writeBytes("LINUX.PRG", "@ 4,2 SAY \"\u2554\u2550\u2557 Caf\u00e9\"\n@ 6,2 SAY \"\u2192 \u00dcber\"\n");
  for (unsigned seed = 1; seed <= 4; ++seed) {
    std::vector<Bytes> states[2];
    for (int paused = 0; paused < 2; ++paused) {
      fresh();
      pauses = paused != 0;
      Session session(seed);
      for (int block = 0; block < 40; ++block) {
        std::vector<int> k = session.next();
        for (int key : k) b->push(key);
        ASSERT_TRUE(run()) << "seed " << seed << " block " << block << " paused " << paused;
      }
      states[paused].push_back(test::exactDesignBytes());
      while (UNDOCOUNT() > 0) {
        ASSERT_TRUE(keys({KEY_ALT_U}));
        states[paused].push_back(test::exactDesignBytes());
      }
    }
    EXPECT_GT(states[0].size(), 5u) << "seed " << seed;
    EXPECT_EQ(states[0], states[1]) << "seed " << seed;
  }
}

// ---- the steps ----

TEST_F(Undo, TypingRunIsOneStepUntilAJumpAndComesBackWithItsCursor) {
  at(5, 10);
  ASSERT_TRUE(text("abc"));
  ASSERT_TRUE(keys({KEY_DOWN, KEY_LEFT, KEY_BS, KEY_INS, KEY_DEL, 'd'}));
  EXPECT_EQ(UNDOCOUNT(), 1);
  const Bytes first = test::exactDesignBytes();
  const int afterFirst = GETPOS();
  ASSERT_TRUE(keys({KEY_HOME, 'x', 'y'}));
  EXPECT_EQ(UNDOCOUNT(), 2);
  const Bytes second = test::exactDesignBytes();

  ASSERT_TRUE(keys({KEY_ALT_U}));
  EXPECT_EQ(test::exactDesignBytes(), first);
  EXPECT_EQ(GETPOS(), 2 * 256 + 1);  // where the x was typed
  EXPECT_EQ(topLine(), "Undo: typing");
  ASSERT_TRUE(keys({KEY_ALT_U}));
  EXPECT_EQ(GETPOS(), 5 * 256 + 10);
  EXPECT_EQ(rowText(5).substr(9, 4), "    ");
  ASSERT_TRUE(keys({KEY_ALT_R}));
  EXPECT_EQ(test::exactDesignBytes(), first);
  EXPECT_EQ(GETPOS(), afterFirst);
  EXPECT_EQ(topLine(), "Redo: typing");
  ASSERT_TRUE(keys({KEY_ALT_R}));
  EXPECT_EQ(test::exactDesignBytes(), second);
  EXPECT_EQ(GETPOS(), 2 * 256 + 3);
}

// After typing, a take looks only at the rows GETCELL handed out; the tests
// check each such take against a look at everything, so a write that goes
// around GETCELL during typing stops the test that makes it.
TEST_F(Undo, AWriteAroundTheHandedOutRowsIsCaught) {
  at(13, 2);
  ASSERT_TRUE(text("q"));
  ASSERT_TRUE(keys({KEY_HOME}));
  at(5, 10);
  ASSERT_TRUE(text("abc"));  // the design is taken here, before the a
  ASSERT_TRUE(keys({KEY_HOME}));
  uint8_t* row = ROWPTR(&screenPlane, 12);
  ASSERT_NE(row, nullptr);
  row[40] = 'Z';  // row 13 of the screen, not handed out since
  EXPECT_DEATH(keys({'x'}), "a change outside the rows GETCELL handed out");
}

// Esc's question and help draw over the screen without GETCELL: after
// them the take looks at every row again, so a row their dialogs left
// changed is no escape from the marks.
TEST_F(Undo, TheTakeAfterADialogKeyLooksAtEveryRow) {
  const int dialogs[][2] = {{KEY_ESC, 'n'}, {KEY_F1, KEY_ESC}, {KEY_ALT_H, KEY_ESC}};
  for (const auto& dialog : dialogs) {
    SCOPED_TRACE(dialog[0]);
    at(13, 2);
    ASSERT_TRUE(text("q"));  // row 13 gets its storage
    ASSERT_TRUE(keys({KEY_HOME}));
    at(5, 10);
    ASSERT_TRUE(text("abc"));
    ASSERT_TRUE(keys({KEY_HOME}));
    uint8_t* row = ROWPTR(&screenPlane, 12);
    ASSERT_NE(row, nullptr);
    row[40] = 'Z';  // as a dialog that wrote there would
    ASSERT_TRUE(keys({dialog[0], dialog[1]}));
    ASSERT_TRUE(text("x"));  // a full take: no alarm
  }
}

// A command writes rows without GETCELL: the take after it looks at
// everything.
TEST_F(Undo, TheTakeAfterACommandLooksAtEveryRow) {
  at(3, 3);
  ASSERT_TRUE(text("abc"));
  ASSERT_TRUE(keys({KEY_ALT_I}));  // a row inserted: every row below moves
  ASSERT_TRUE(keys({KEY_HOME, 'x'}));
  ASSERT_TRUE(keys({KEY_ALT_U}));
  ASSERT_TRUE(keys({KEY_ALT_U}));
  EXPECT_EQ(rowText(3).substr(2, 3), "abc");
  EXPECT_EQ(rowText(4).substr(2, 3), "   ");
  EXPECT_TRUE(paintedAreaIsTheStack());
}

TEST_F(Undo, DrawingRunIsOneStepAndTheDrawModeStays) {
  at(6, 6);
  ASSERT_TRUE(keys({KEY_F6, 'D', KEY_RIGHT, KEY_RIGHT, KEY_DOWN, KEY_CTRL_END}));
  EXPECT_EQ(UNDOCOUNT(), 1);
  // Given while draw mode is still on, and yet it does not merge into the drawing run before it.
  ASSERT_TRUE(keys({KEY_F6, 'A'}));  // join all: a step of its own
  EXPECT_EQ(UNDOCOUNT(), 2);
  ASSERT_TRUE(keys({KEY_ALT_U}));
  EXPECT_EQ(topLine(), "Undo: join all");
  ASSERT_TRUE(keys({KEY_ALT_U}));
  EXPECT_EQ(topLine(), "Undo: drawing");
  // Undo takes back the drawn cells but leaves the mode and its line characters alone: 0xCD is the
  // double horizontal line of code page 437. Esc is still needed to leave draw mode.
  EXPECT_EQ(drawMode, 3);
  EXPECT_EQ(lineChars.horiz, 0xCD);
  EXPECT_EQ(rowText(6).substr(0, 80), std::string(80, ' '));
  ASSERT_TRUE(keys({KEY_ESC}));
  EXPECT_EQ(topLine().substr(0, 9), " F1:Help ");
}

TEST_F(Undo, CommandsThatChangeNothingMakeNoStep) {
  at(5, 5);
  ASSERT_TRUE(keys({KEY_F5, KEY_ESC, KEY_F2, KEY_ESC, KEY_ALT_B, 'q', KEY_F3, KEY_ESC}));
  ASSERT_TRUE(keys({KEY_F5, 'E', 'x'}));  // "No boxes on screen", any key
  ASSERT_TRUE(keys({KEY_F6, 'S', KEY_ESC, KEY_F1, 'x', KEY_TAB, KEY_END, KEY_CTRL_LEFT}));
  ASSERT_TRUE(keys({KEY_ALT_T, KEY_ESC}));  // try mode
  EXPECT_EQ(UNDOCOUNT(), 0);
  // The commands above may have beeped, so the count starts again here; each refused undo or redo
  // then adds exactly one.
  b->beeps = 0;
  ASSERT_TRUE(keys({KEY_ALT_U}));
  EXPECT_EQ(topLine(), "Nothing to undo");
  EXPECT_EQ(b->beeps, 1);
  ASSERT_TRUE(keys({KEY_ALT_R}));
  EXPECT_EQ(topLine(), "Nothing to redo");
  EXPECT_EQ(b->beeps, 2);
}

// Try mode leaves the history as it was: a run of typing goes on across it.
TEST_F(Undo, TryModeDoesNotSplitATypingRun) {
  at(5, 5);
  const Bytes empty = test::exactDesignBytes();
  ASSERT_TRUE(text("ab"));
  ASSERT_TRUE(keys({KEY_ALT_T, KEY_ESC}));
  ASSERT_TRUE(text("cd"));
  EXPECT_EQ(UNDOCOUNT(), 1);
  ASSERT_TRUE(keys({KEY_ALT_U}));
  EXPECT_EQ(topLine(), "Undo: typing");
  EXPECT_EQ(test::exactDesignBytes(), empty);
  EXPECT_EQ(GETPOS(), 5 * 256 + 5);
}

TEST_F(Undo, AChangeAfterUndoDropsTheRedoSteps) {
  ASSERT_TRUE(text("one"));
  ASSERT_TRUE(keys({KEY_HOME, 't', 'w', 'o', KEY_HOME, 'x'}));
  // Takes back x and then two, leaving one on row 2 and the cursor at column 1, where the t was
  // typed.
  ASSERT_TRUE(keys({KEY_ALT_U, KEY_ALT_U}));
  EXPECT_EQ(REDOCOUNT(), 2);
  ASSERT_TRUE(keys({KEY_LEFT, KEY_RIGHT}));  // moving is no change
  EXPECT_EQ(REDOCOUNT(), 2);
  ASSERT_TRUE(text("z"));
  EXPECT_EQ(REDOCOUNT(), 0);
  EXPECT_EQ(UNDONAME(), "typing");
  ASSERT_TRUE(keys({KEY_ALT_R}));
  EXPECT_EQ(topLine(), "Nothing to redo");
  // Left cannot go beyond column 1 and Right moves to column 2, so the z replaces the n of one.
  EXPECT_EQ(rowText(2).substr(0, 3), "oze");
}

TEST_F(Undo, AThousandStepsAndTheOldestDroppedBeyondTheBudget) {
  // Home before each letter breaks the typing run, so every letter is a step. All go into the same
  // cell, and neighbouring letters differ, so each one is a real change.
  for (int i = 0; i < 1200; ++i) b->push({KEY_HOME, 'a' + i % 26});
  ASSERT_TRUE(run());
  EXPECT_EQ(UNDOCOUNT(), 1200);
  for (int i = 0; i < 1200; ++i) b->push(KEY_ALT_U);
  ASSERT_TRUE(run());
  EXPECT_EQ(charAt(2, 1), ' ');
  EXPECT_EQ(REDOCOUNT(), 1200);

  fresh();
  undoBudget = 64 * 1024;
  for (int i = 0; i < 300; ++i) b->push({KEY_HOME, 'a' + i % 26});
  ASSERT_TRUE(run());
  const int kept = UNDOCOUNT();
  EXPECT_GT(kept, 5);
  EXPECT_LT(kept, 300);
  EXPECT_LE(UNDOBYTES(), undoBudget);
  // Undoing all kept steps uncovers the letter of the last dropped one. With 100 kept, steps 0 to
  // 199 are gone and the cell shows 'a' + 199 % 26, an r. The check that kept is below 300 keeps
  // that index from going negative.
  for (int i = 0; i < kept; ++i) b->push(KEY_ALT_U);
  ASSERT_TRUE(run());
  // The newest steps were kept: the cell holds the letter of the oldest kept.
  EXPECT_EQ(charAt(2, 1), 'a' + (300 - kept - 1) % 26);
  b->beeps = 0;
  ASSERT_TRUE(keys({KEY_ALT_U}));
  EXPECT_EQ(b->beeps, 1);
}

TEST_F(Undo, AThousandStepsOnTheFullestDesignStayWithinTheBudget) {
  ASSERT_EQ(INSTALLPANEL(bench::fullestDesign(), 1), 0);
  const Bytes full = test::exactDesignBytes();
  for (int i = 0; i < 1000; ++i) b->push({KEY_HOME, KEY_DOWN, 'a' + i % 26});
  ASSERT_TRUE(run());
  EXPECT_EQ(UNDOCOUNT(), 1000);
  EXPECT_LT(UNDOBYTES(), UNDO_BUDGET_BYTES / 2);
  for (int i = 0; i < 1000; ++i) b->push(KEY_ALT_U);
  ASSERT_TRUE(run());
  EXPECT_EQ(test::exactDesignBytes(), full);
}

TEST_F(Undo, BoxMoveUndoneAndRedoneWithTheCursor) {
  at(5, 10);
  ASSERT_TRUE(keys({KEY_F5, 'D', KEY_DOWN, KEY_DOWN, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_ESC}));
  const Bytes made = test::exactDesignBytes();
  at(12, 40);
  ASSERT_TRUE(keys({KEY_F5, 'M', KEY_RIGHT, KEY_RIGHT, KEY_DOWN, KEY_ESC}));
  const Bytes moved = test::exactDesignBytes();
  const int afterMove = GETPOS();
  ASSERT_NE(moved, made);
  ASSERT_TRUE(keys({KEY_HOME, KEY_ALT_U}));
  EXPECT_EQ(topLine(), "Undo: box move");
  EXPECT_EQ(test::exactDesignBytes(), made);
  EXPECT_EQ(GETPOS(), 12 * 256 + 40);
  EXPECT_EQ(charAt(5, 10), 0xC9);
  ASSERT_TRUE(keys({KEY_HOME, KEY_ALT_R}));
  EXPECT_EQ(topLine(), "Redo: box move");
  EXPECT_EQ(test::exactDesignBytes(), moved);
  EXPECT_EQ(GETPOS(), afterMove);
  EXPECT_EQ(charAt(6, 12), 0xC9);
  ASSERT_TRUE(keys({KEY_ALT_U, KEY_ALT_U}));
  EXPECT_EQ(topLine(), "Undo: double box");
  EXPECT_EQ(COUNTPL(), 2);
}

TEST_F(Undo, LoadOverAnUnsavedDesignUndoneLeavesTheNameAlone) {
  test::writeFile("FORM.PN", test::fixture("sample.pn"));
  at(3, 3);
  ASSERT_TRUE(text("unsaved work"));
  ASSERT_TRUE(keys({KEY_F5, 'S', KEY_DOWN, KEY_RIGHT, KEY_ESC}));
  const Bytes mine = test::exactDesignBytes();
  ASSERT_TRUE(keys({KEY_F2, 'L', KEY_ENTER}));
  EXPECT_EQ(test::exactDesignBytes(), test::fixture("sample.pn"));
  ASSERT_TRUE(keys({KEY_ALT_U}));
  EXPECT_EQ(topLine(), "Undo: Load FORM.PN");
  EXPECT_EQ(test::exactDesignBytes(), mine);
  EXPECT_STREQ(screenName, "FORM.PN");
  EXPECT_EQ(nameKnown, 1);
  EXPECT_EQ(rowText(3).substr(2, 12), "unsaved work");
  ASSERT_TRUE(keys({KEY_ALT_U}));
  EXPECT_EQ(topLine(), "Undo: single box");
  ASSERT_TRUE(keys({KEY_F2, 'Z', 'Y', KEY_ALT_U}));
  EXPECT_EQ(topLine(), "Undo: Zap");
  EXPECT_EQ(rowText(3).substr(2, 12), "unsaved work");
  EXPECT_EQ(nameKnown, 0);  // Zap cleared it; undoing Zap does not bring it back
}

TEST_F(Undo, FieldsComeBackWithTheirTextsAndDisplay) {
  at(4, 20);
  b->push({KEY_F4, 'N'});
  ASSERT_TRUE(text("cust\rc8\r\r\r@!XXX\x17"));
  const Bytes placed = test::exactDesignBytes();
  ASSERT_TRUE(keys({KEY_F4, 'F'}));
  EXPECT_EQ(showNames, 0);
  ASSERT_TRUE(keys({KEY_F4, 'D'}));
  EXPECT_EQ(fieldCount, 0);
  ASSERT_TRUE(keys({KEY_ALT_U}));
  EXPECT_EQ(topLine(), "Undo: field delete");
  ASSERT_EQ(fieldCount, 1);
  EXPECT_STREQ(FIELDPICTURE(GETFIELDDEF(fields[0])), "@!XXX");
  ASSERT_TRUE(keys({KEY_ALT_U}));
  EXPECT_EQ(topLine(), "Undo: field display");
  EXPECT_EQ(showNames, 1);
  EXPECT_STREQ(fieldModeLine, SHOWING_NAMES_AT_START);
  EXPECT_EQ(test::exactDesignBytes(), placed);
  EXPECT_EQ(rowText(4).substr(19, 4), "CUST");
}

TEST_F(Undo, TheNoteNeverHoldsTheNextKey) {
  ASSERT_TRUE(text("abc"));
  // Five undo and redo keys in a row must cost less than 100 on the backend's clock; a pause to
  // show each note would appear here.
  const int64_t clock = b->clock;
  ASSERT_TRUE(keys({KEY_ALT_U, KEY_ALT_R, KEY_ALT_U, KEY_ALT_R, KEY_ALT_U}));
  EXPECT_LT(b->clock - clock, 100);  // no timed wait: only the keys' own ticks
  EXPECT_EQ(topLine(), "Undo: typing");
  ASSERT_TRUE(keys({KEY_RIGHT}));
  EXPECT_EQ(topLine().substr(0, 9), " F1:Help ");
}

TEST_F(Undo, KeysAreTypedInMenusAndPrompts) {
  // In the name prompt of Save the undo keys are characters like any other.
  ASSERT_TRUE(text("x"));
  ASSERT_TRUE(keys({KEY_F2, 'S', KEY_ALT_U, KEY_ALT_R, KEY_ALT_BS, KEY_ESC}));
  EXPECT_EQ(UNDOCOUNT(), 1);
  EXPECT_EQ(charAt(2, 1), 'x');
  // The undo keys must also have a recorded form, or a movie could not play them back.
  EXPECT_FALSE(MOVIEBYTES(KEY_ALT_U, recordLineCount).empty());
  EXPECT_FALSE(MOVIEBYTES(KEY_ALT_BS, recordLineCount).empty());
}

class UndoMovie : public test::MovieTest {};

TEST_F(UndoMovie, ReplayOfTheUndoKeysGivesTheSameDesign) {
  startTo("u.mov");
  keys.type("abc");
  keys.push({KEY_HOME, KEY_DOWN, KEY_DOWN, KEY_F5, 'S', KEY_DOWN, KEY_RIGHT, KEY_RIGHT, KEY_ESC,
             KEY_ALT_U, KEY_ALT_U, KEY_ALT_R, KEY_END, 'z', KEY_ALT_BS, KEY_ALT_R, KEY_ALT_R,
             KEY_HOME, 'q'});
  EXPECT_TRUE(test::runKeys());
  MOVIEEXIT();
  const Bytes design = test::exactDesignBytes();
  const std::string movie = hostFile("u.mov");
  for (char key : {'\x96', '\x93', '\x7f'}) EXPECT_NE(movie.find(key), std::string::npos);

  RESETSESSION();
  test::freshEditor();
  setBackend(&keys);
  startFrom("u.mov");
  EXPECT_TRUE(test::runKeys());
  EXPECT_EQ(test::exactDesignBytes(), design);
  EXPECT_EQ(rowText(2).substr(0, 3), "qbc");
  EXPECT_EQ(COUNTPL(), 4);  // the box redone
}

}  // namespace
}  // namespace pano
