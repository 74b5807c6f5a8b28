// The F8 movie menu: opened from any key read, its commands and notes, the
// status lines, three play slots, the resume question and single step.
#include <gtest/gtest.h>

#include "core/dispatch.h"
#include "core/screensave.h"
#include "movies_support.h"

namespace pano {
namespace {

using test::MovieTest;
using test::rowText;

using test::SNAP;
using test::snapRow;

// The menu's window, columns 32 to 73.
std::string menuRow(const std::string& screen, int row) {
  return snapRow(screen, row).substr(31, 42);
}
std::string inside(const std::string& text) {
  std::string s = text;
  s.resize(40, ' ');
  return "\xB3" + s + "\xB3";
}

std::vector<std::string> menuScreen(const std::string& recordLine,
                                    const std::vector<std::string>& playLines,
                                    const std::string& stepText) {
  const std::string blanks(39, ' ');
  std::vector<std::string> rows = {
      "\xD5" + std::string(16, '\xCD') + " MOVIES " + std::string(16, '\xCD') + "\xB8",
      inside("  RECORD"),
      inside("    begin recording to file"),
      inside("    pause recording"),
      inside("    resume recording"),
      inside("    end recording"),
      inside(recordLine),
      inside("  PLAY"),
      inside("    begin playing from a file"),
      inside("    pause playing"),
      inside("    resume playing"),
      inside("    end playing"),
      inside(playLines[0]),
      inside(playLines[1]),
      inside(playLines[2]),
      inside("  (up to 3 files can be in PLAY at one"),
      inside("  (time -- i.e. 1 playing and 2 paused)"),
      inside(""),
      inside(stepText),
      "\xC3" + std::string(40, '\xC4') + "\xB4",
      inside(" Esc:Exit F1:Help"),
      "\xC0" + std::string(40, '\xC4') + "\xD9",
  };
  return rows;
}

std::string menuDiff(const std::string& screen, const std::vector<std::string>& want) {
  std::string out;
  for (size_t i = 0; i < want.size(); ++i) {
    std::string got = menuRow(screen, 3 + static_cast<int>(i));
    if (got != want[i]) out += "row " + std::to_string(3 + i) + ":\n  want |" + want[i] +
                               "|\n  got  |" + got + "|\n";
  }
  return out;
}

const std::string B39(39, ' ');

TEST_F(MovieTest, MenuShowsItsStatusLines) {
  startTo("rec.mov");
  keys.push({KEY_F8, SNAP, KEY_ESC, 'k'});
  EXPECT_EQ(readKeys(1), (std::vector<int>{'k'}));
  ASSERT_EQ(keys.snaps.size(), 1u);
  EXPECT_EQ(menuDiff(keys.snaps[0], menuScreen("  (currently recording to REC.MOV)", {B39, B39, B39},
                                "  toggle single-step playback(now OFF)")),
            "");
}

// B, P, R and E pick the PLAY commands; the RECORD commands need the arrows.
// Each of these only notes and leaves the menu open for the next key.
TEST_F(MovieTest, MenuLettersAndArrowsPickTheirCommands) {
  struct Case {
    std::vector<int> keys;
    const char* note;
  };
  const std::vector<Case> cases = {
      {{'E'}, "Not currently playing from a file"},
      {{'e'}, "Not currently playing from a file"},
      {{'P'}, "No file currently playing"},
      {{'R'}, "No PLAY files currently on pause"},
      {{KEY_DOWN, KEY_ENTER}, "Not currently recording to a file"},
      {{KEY_DOWN, KEY_DOWN, KEY_ENTER}, "Not currently recording to a file"},
      {{KEY_UP, KEY_UP, KEY_UP, KEY_UP, KEY_UP, KEY_UP, KEY_ENTER},
       "Not currently recording to a file"},  // Up wraps round to item 3
  };
  for (const Case& c : cases) {
    keys.notes.clear();
    keys.push(KEY_F8);
    for (int k : c.keys) keys.push(k);
    keys.push({KEY_ESC, 'k'});
    EXPECT_EQ(readKeys(1), (std::vector<int>{'k'})) << c.note;
    EXPECT_EQ(keys.notes, (std::vector<std::string>{c.note}));
    EXPECT_EQ(saveDepth, 0);
  }
}

TEST_F(MovieTest, F1AndF8InTheMenuBeepAndKeepItOpen) {
  keys.push({KEY_F8, KEY_F1, KEY_F8, KEY_ESC, 'k'});
  EXPECT_EQ(readKeys(1), (std::vector<int>{'k'}));
  EXPECT_EQ(keys.beeps, 2);
  EXPECT_EQ(saveDepth, 0);
}

TEST_F(MovieTest, SingleStepItemSwitchesItsText) {
  keys.push({KEY_F8, 'S', SNAP, 's', KEY_ESC, 'k'});
  EXPECT_EQ(readKeys(1), (std::vector<int>{'k'}));
  ASSERT_EQ(keys.snaps.size(), 1u);
  EXPECT_EQ(menuRow(keys.snaps[0], 21), inside("  toggle single-step playback(now ON) "));
  EXPECT_FALSE(singleStep);
  EXPECT_STREQ(movieMenu.items[MOVIE_STEP_ITEM], "  toggle single-step playback(now OFF)");
}

// The menu puts back the screen, the cursor and the attribute that the
// waiting caller was drawing with.
TEST_F(MovieTest, MenuLeavesTheCallerAsItWas) {
  SETPOS(10, 20);
  PUTSTR("some text");
  curAttr = 0x4E00;
  const std::string before = test::screenText();
  keys.push({KEY_F8, 'S', 'E', KEY_ESC, 'k'});
  EXPECT_EQ(readKeys(1), (std::vector<int>{'k'}));
  EXPECT_EQ(test::screenText(), before);
  EXPECT_EQ(curAttr, 0x4E00);
  EXPECT_EQ(GETPOS(), 10 * 256 + 29);
}

// F8 works wherever a key is read: the caller waits and gets the next key.
TEST_F(MovieTest, F8OpensTheMenuFromPromptsAndMessages) {
  keys.push({KEY_F8, KEY_ESC, 'y'});
  EXPECT_EQ(ASKYN("EXIT: Are you sure?"), 1);
  keys.push({KEY_F8, KEY_ESC, 'x', 'k'});
  MESSAGE(1, "Something happened ");
  EXPECT_EQ(readKeys(1), (std::vector<int>{'k'}));  // 'x' answered the message
  keys.push({KEY_F8, KEY_ESC, KEY_ESC});  // inside the main menu
  EXPECT_EQ(MAINMENU(1), 0);
  EXPECT_EQ(keys.keysRead, 10);
  const std::string before = test::screenText();
  keys.push({KEY_DOWN, KEY_ENTER});
  const AttrWord plain = PICKCOLOR("COLOR", 0x0700, nullptr, 0);
  EXPECT_NE(plain, 0x0700);
  keys.push({KEY_F8, KEY_ESC, KEY_DOWN, KEY_F8, KEY_ESC, KEY_ENTER});  // inside the colour dialog
  EXPECT_EQ(PICKCOLOR("COLOR", 0x0700, nullptr, 0), plain);
  EXPECT_EQ(test::screenText(), before);
  EXPECT_EQ(saveDepth, 0);
}

TEST_F(MovieTest, RecordingPausesAndResumesFromTheMenu) {
  startTo("r.mov");
  keys.push({'a', KEY_F8, KEY_DOWN, KEY_ENTER, KEY_ESC, 'b'});
  EXPECT_EQ(readKeys(2), (std::vector<int>{'a', 'b'}));
  EXPECT_EQ(recordState, REC_PAUSED);
  EXPECT_STREQ(movieStatus[0], "  (R.MOV is on pause)");
  keys.push({KEY_F8, KEY_DOWN, KEY_DOWN, KEY_ENTER, 'c'});  // resume closes the menu
  EXPECT_EQ(readKeys(1), (std::vector<int>{'c'}));
  EXPECT_STREQ(movieStatus[0], "  (currently recording to R.MOV)");
  keys.push({KEY_F8, KEY_DOWN, KEY_DOWN, KEY_ENTER});
  keys.push({KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_ENTER, KEY_ESC, 'd'});
  EXPECT_EQ(readKeys(1), (std::vector<int>{'d'}));
  EXPECT_EQ(keys.notes, (std::vector<std::string>{"File is not currently on pause"}));
  EXPECT_EQ(recordState, REC_OFF);
  EXPECT_STREQ(movieStatus[0], " ");
  EXPECT_EQ(hostFile("r.mov"), "ac\x1A");
}

TEST_F(MovieTest, RecordingBegunFromTheMenu) {
  keys.push({KEY_F8, KEY_ENTER});
  keys.type("n.mov\r");
  keys.push({'x', KEY_F8, KEY_ENTER, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_ENTER, KEY_ESC, 'y'});
  EXPECT_EQ(readKeys(2), (std::vector<int>{'x', 'y'}));
  EXPECT_EQ(keys.notes, (std::vector<std::string>{
                            "N.MOV is recording. You must end it before recording to another file"}));
  EXPECT_EQ(hostFile("n.mov"), "x\x1A");
}

TEST_F(MovieTest, MenuRefusesWhatTheSlotsDoNotAllow) {
  writeHostFile("a.mov", "a\xC3" "b");
  startFrom("a.mov");
  keys.push({KEY_F8, 'B', 'R', 'E', 'B'});  // at the pause point, a.mov playing
  keys.type("nofile.mov\r");
  keys.push({KEY_ENTER, KEY_ESC, KEY_ESC, 'k'});  // begin recording, cancelled
  EXPECT_EQ(readKeys(2), (std::vector<int>{'a', 'k'}));
  EXPECT_EQ(keys.notes,
            (std::vector<std::string>{
                "A.MOV is playing. You must pause or end it before playing another",
                "A.MOV is playing. You must pause or end it before resuming another",
                "Can't open movie file NOFILE.MOV: No such file or directory"}));
  EXPECT_EQ(recordState, REC_OFF);
  EXPECT_EQ(playSlot, -1);
}

// Three movies with pause points: each is paused there and the next begun;
// a fourth is refused; then all three are resumed in turn to their ends.
TEST_F(MovieTest, ThreePlaySlotsPauseAndResume) {
  writeHostFile("a.mov", "a1\xC3" "a2");
  writeHostFile("b.mov", "b1\xC3" "b2");
  writeHostFile("c.mov", "c1\xC3" "c2");
  startFrom("a.mov");
  keys.push({KEY_F8, 'P', 'B'});  // at a's pause point
  keys.type("b.mov\r");
  keys.push({KEY_F8, 'P', 'B'});  // at b's
  keys.type("c.mov\r");
  EXPECT_EQ(readKeys(6), (std::vector<int>{'a', '1', 'b', '1', 'c', '1'}));

  keys.push({KEY_F8, 'P', SNAP});  // at c's pause point; the menu stays open
  keys.push({'B', 'R'});  // a fourth is refused; resume asks, starting at 1
  keys.type("7\r3\r");     // 7 is asked again, 3 resumes c
  keys.push({KEY_F8, 'R', KEY_ENTER, KEY_F8, 'R', KEY_ENTER, KEY_F8, 'R', KEY_ESC, 'k'});
  EXPECT_EQ(readKeys(7), (std::vector<int>{'c', '2', 'a', '2', 'b', '2', 'k'}));
  ASSERT_EQ(keys.snaps.size(), 1u);
  EXPECT_EQ(menuDiff(keys.snaps[0], menuScreen(B39,
                                {"   (A.MOV is on pause)", "   (B.MOV is on pause)",
                                 "   (C.MOV is on pause)"},
                                "  toggle single-step playback(now OFF)")),
            "");
  EXPECT_EQ(keys.notes, (std::vector<std::string>{
                            "Only 3 files can be in PLAY at once.", "   End of movie file C.MOV",
                            "   End of movie file A.MOV", "   End of movie file B.MOV",
                            "No PLAY files currently on pause"}));
  for (const PlaySlot& s : playSlots) EXPECT_EQ(s.fileNo, -1);
}

TEST_F(MovieTest, ResumeQuestionStartsAtTheFirstPausedSlot) {
  writeHostFile("x.mov", "x\xC3" "y");
  writeHostFile("a.mov", "a\xC3" "b");
  startFrom("x.mov");
  keys.push({KEY_F8, 'P', 'B'});  // at x's pause point
  keys.type("a.mov\r");
  keys.push({KEY_F8, 'P', 'R'});  // at a's: both paused, the answer starts at 1
  keys.push({SNAP, KEY_ENTER});
  keys.push({KEY_F8, 'R', SNAP, KEY_ENTER});  // x has ended: it starts at 2
  EXPECT_EQ(readKeys(4), (std::vector<int>{'x', 'a', 'y', 'b'}));
  ASSERT_EQ(keys.snaps.size(), 2u);
  EXPECT_EQ(snapRow(keys.snaps[0], 1).substr(0, 32), "Which file to resume? (1,2,3)  1");
  EXPECT_EQ(snapRow(keys.snaps[1], 1).substr(0, 32), "Which file to resume? (1,2,3)  2");
}

// With single step on, each movie key waits for a real key; F8 there opens
// the menu, and the key already read is delivered even when the menu paused
// or ended the playback.
TEST_F(MovieTest, SingleStepWithTheMenuInTheMiddle) {
  writeHostFile("s.mov", "wxyz");
  keys.push({KEY_F8, 'S', KEY_ESC, 'k'});
  EXPECT_EQ(readKeys(1), (std::vector<int>{'k'}));
  startFrom("s.mov");
  keys.push({' ', SNAP, KEY_F8, 'P', KEY_ESC, 'q'});  // F8 while waiting with 'x' read
  EXPECT_EQ(readKeys(3), (std::vector<int>{'w', 'x', 'q'}));  // paused: 'q' is the keyboard's
  ASSERT_EQ(keys.snaps.size(), 1u);
  std::string top = snapRow(keys.snaps[0], 1);
  EXPECT_EQ(top.substr(0, top.find_last_not_of(' ') + 1),
            "   SINGLE STEP PLAYBACK: Any key to proceed, F8 for movie menu");
  keys.push({KEY_F8, 'R', KEY_ENTER, ' '});
  EXPECT_EQ(readKeys(1), (std::vector<int>{'y'}));
  keys.push({KEY_F8, 'E', KEY_ESC, 'r'});
  EXPECT_EQ(readKeys(2), (std::vector<int>{'z', 'r'}));
  EXPECT_EQ(playSlots[0].fileNo, -1);
}

}  // namespace
}  // namespace pano
