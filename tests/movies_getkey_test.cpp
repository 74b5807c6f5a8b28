// GETKEY with movies: playback from files, recording, F9 and F10, and the
// command-line words FROM and TO. Movie files live in a temp directory that
// is the current directory of each test.
#include <gtest/gtest.h>

#include "files/filelayer.h"
#include "movies_support.h"

namespace pano {
namespace {

using test::MovieTest;

TEST_F(MovieTest, PlaysHandMadeFileThenReadsTheKeyboard) {
  copyFixture("handmade.mov", "hand.mov");
  startFrom("hand.mov");
  EXPECT_EQ(playSlot, 0);
  EXPECT_STREQ(playSlots[0].name, "HAND.MOV");
  keys.push('k');
  EXPECT_EQ(readKeys(6), (std::vector<int>{'H', 'I', 0x0D, 0xD0, 'X', 'k'}));
  EXPECT_EQ(keys.notes, (std::vector<std::string>{"   End of movie file HAND.MOV"}));
  EXPECT_EQ(playSlot, -1);
  EXPECT_EQ(playFile, -1);
  EXPECT_EQ(playSlots[0].fileNo, -1);
  EXPECT_STREQ(playSlots[0].name, "            ");
  EXPECT_STREQ(movieStatus[1], " ");
  EXPECT_EQ(test::rowText(1).substr(0, 20), " F1:Help  F2:MAIN  F");  // key guide is back
}

TEST_F(MovieTest, RecordsTwoHundredKeysInLinesOf78And77And45) {
  writeHostFile("rec.mov", std::string(500, '-'));  // kept as the backup
  startTo("rec.mov");
  EXPECT_EQ(recordState, REC_ON);
  EXPECT_STREQ(movieStatus[0], "  (currently recording to REC.MOV)");
  std::vector<int> typed;
  for (int i = 0; i < 200; ++i) typed.push_back('A' + i % 26);
  for (int k : typed) keys.push(k);
  EXPECT_EQ(readKeys(200), typed);
  MOVIEEXIT();
  EXPECT_EQ(recordState, REC_OFF);
  EXPECT_EQ(hostFile("rec.mov"), fixture("keys200.mov"));
  EXPECT_EQ(hostFile("rec.BAK"), std::string(500, '-'));
}

// A typed "~" and Ctrl-J come back as typed; Ctrl-Z is left out with a note.
TEST_F(MovieTest, RecordingReplaysWhatWasTyped) {
  startTo("esc.mov");
  const std::vector<int> typed = {'a', '~', 'b', 0x0A, 0x1A, '~', '~', 0x0D, 0x0A, 'c'};
  for (int k : typed) keys.push(k);
  EXPECT_EQ(readKeys(typed.size()), typed);  // the caller still gets Ctrl-Z
  EXPECT_EQ(keys.notes,
            (std::vector<std::string>{"  Ctrl-Z cannot be stored in movie file ESC.MOV, key left out"}));
  MOVIEEXIT();
  EXPECT_EQ(hostFile("esc.mov"), std::string("a~~~b~~\n~~~~~~\r~~\nc\x1A"));

  startFrom("esc.mov");
  keys.push('z');
  EXPECT_EQ(readKeys(10), (std::vector<int>{'a', '~', 'b', 0x0A, '~', '~', 0x0D, 0x0A, 'c', 'z'}));
}

// A key handed back with UNGETKEY comes once more, before the keyboard and
// the movie being played, and is recorded only once.
TEST_F(MovieTest, AKeyHandedBackComesAgainAndIsRecordedOnce) {
  startTo("back.mov");
  keys.push({'a', 'b'});
  EXPECT_EQ(GETKEY(), 'a');
  UNGETKEY('a');
  EXPECT_EQ(readKeys(2), (std::vector<int>{'a', 'b'}));
  MOVIEEXIT();
  EXPECT_EQ(hostFile("back.mov"), "ab\x1A");

  startFrom("back.mov");
  EXPECT_EQ(GETKEY(), 'a');
  UNGETKEY('a');
  EXPECT_EQ(readKeys(2), (std::vector<int>{'a', 'b'}));
  EXPECT_EQ(playSlot, 0) << "the movie is still playing, the end not yet read";
}

TEST_F(MovieTest, F9AndF10AreTakenAndRecordedWithNotes) {
  startTo("keys.mov");
  keys.push({KEY_F9, 'a', KEY_F10, 'b'});
  EXPECT_EQ(readKeys(2), (std::vector<int>{'a', 'b'}));
  EXPECT_TRUE(colorDialogHidden);
  EXPECT_EQ(keys.notes,
            (std::vector<std::string>{
                "  Pause char (F9) has been inserted into movie file KEYS.MOV",
                "  Color menu toggle char (F10) has been inserted into movie file KEYS.MOV"}));
  MOVIEEXIT();
  EXPECT_EQ(hostFile("keys.mov"), "\xC3" "a\xC4" "b\x1A");
}

TEST_F(MovieTest, F9TypedWhileNothingPlaysIsSwallowed) {
  keys.push({KEY_F9, KEY_F9, 'q'});
  EXPECT_EQ(readKeys(1), (std::vector<int>{'q'}));
  EXPECT_TRUE(keys.notes.empty());
}

// A pause point waits for one real key, which is thrown away; F10 from a
// movie switches the colour dialog's display.
TEST_F(MovieTest, PausePointWaitsForARealKey) {
  writeHostFile("pause.mov", "a\xC3" "b\xC4" "c");
  startFrom("pause.mov");
  keys.push({'x', 'y'});
  EXPECT_EQ(readKeys(3), (std::vector<int>{'a', 'b', 'c'}));
  EXPECT_EQ(keys.keysRead, 1);  // 'x' was the pause's key
  EXPECT_TRUE(colorDialogHidden);
  EXPECT_EQ(readKeys(1), (std::vector<int>{'y'}));
}

TEST_F(MovieTest, F8InAMovieIsAnOrdinaryKey) {
  writeHostFile("f8.mov", "\xC2");
  startFrom("f8.mov");
  EXPECT_EQ(readKeys(1), (std::vector<int>{KEY_F8}));
}

// FROM and TO together: the recording holds the movie's keys and then the
// keyboard's, so it replays the whole run.
TEST_F(MovieTest, PlayingWhileRecordingCopiesTheMovie) {
  writeHostFile("src.mov", "~ a hand-made start ~ab\r\n\xC3" "c");
  char w1[] = "from", w2[] = "src.mov", w3[] = "to", w4[] = "copy.mov";
  for (char* w : {w1, w2, w3, w4}) MOVIEARG(w);
  keys.push({'p', 'd'});
  EXPECT_EQ(readKeys(5), (std::vector<int>{'a', 'b', 0x0D, 'c', 'd'}));
  MOVIEEXIT();
  EXPECT_EQ(hostFile("copy.mov"), "ab\r\xC3" "cd\x1A");
}

TEST_F(MovieTest, CommandLineFailuresLeaveKeyboardInput) {
  char from[] = "FROM", missing[] = "missing.mov", to[] = "TO", bad[] = "\\NO\\SUCH\\DIR\\X.MOV";
  for (char* w : {from, missing, to, bad}) MOVIEARG(w);
  EXPECT_EQ(keys.notes,
            (std::vector<std::string>{
                "Can't open movie file missing.mov: No such file or directory",
                "Can't create movie file \\NO\\SUCH\\DIR\\X.MOV, resuming normal input."}));
  EXPECT_EQ(playSlot, -1);
  EXPECT_EQ(recordState, REC_OFF);
  keys.push('k');
  EXPECT_EQ(readKeys(1), (std::vector<int>{'k'}));
}

// Recording over the movie being played (or playing the one being recorded)
// is refused before anything is written: the movie stays whole.
TEST_F(MovieTest, TheSameFileForFromAndToIsRefused) {
  std::string dosDir = tempDir();  // the same directory as an absolute DOS directory
  for (char& ch : dosDir) ch = ch == '/' ? '\\' : ch;
  const std::string other = dosDir + "\\a.MoV";
  const struct {
    std::vector<std::string> words;
    std::string note;
  } cases[] = {
      {{"FROM", "a.mov", "TO", "A.MOV"},
       "Can't record into movie file A.MOV while playing it, resuming normal input."},
      {{"FROM", "a.mov", "TO", other}, ""},
      {{"TO", "a.mov", "FROM", "A.MOV"},
       "Can't play movie file A.MOV while recording it, resuming normal input."},
  };
  for (const auto& c : cases) {
    test::freshEditor();
    setBackend(&keys);
    keys.notes.clear();
    writeHostFile("a.mov", "xy\x1A");
    std::filesystem::remove(tempDir() + "/a.BAK");
    for (const std::string& w : c.words) argument(w);
    ASSERT_EQ(keys.notes.size(), 1u) << c.note;
    if (!c.note.empty()) {
      EXPECT_EQ(keys.notes[0], c.note);
    }
    EXPECT_EQ(keys.notes[0].rfind("Can't ", 0), 0u) << keys.notes[0];
    if (c.words[0] == "FROM") {
      EXPECT_EQ(recordState, REC_OFF);
      EXPECT_EQ(hostFile("a.mov"), "xy\x1A");
      EXPECT_EQ(readKeys(2), (std::vector<int>{'x', 'y'}));
    } else {
      EXPECT_EQ(playSlot, -1);
      MOVIEEXIT();
      EXPECT_EQ(hostFile("a.BAK"), "xy\x1A");  // the older movie kept, as a save keeps it
    }
  }
}

// A host name keeps its letter case in the slot, so that the slot's name
// still names the movie: recording over it under another spelling is refused.
TEST_F(MovieTest, HostNamesKeepTheirCaseAndTheirFileIsStillProtected) {
  writeHostFile("Play.Movie", "xy\x1A");
  for (const char* w : {"FROM", "Play.Movie", "TO", "./Play.Movie"}) argument(w);
  EXPECT_STREQ(playSlots[0].name, "Play.Movie");
  ASSERT_EQ(keys.notes.size(), 1u);
  EXPECT_EQ(keys.notes[0].rfind("Can't record into movie file ", 0), 0u) << keys.notes[0];
  EXPECT_EQ(recordState, REC_OFF);
  EXPECT_EQ(hostFile("Play.Movie"), "xy\x1A");
}

TEST_F(MovieTest, WordsAreUpperCasedAndOtherArgumentsIgnored) {
  writeHostFile("m.mov", "z");
  char a[] = "junk", b[] = "From", c[] = "m.mov", d[] = "from";
  for (char* w : {a, b, c}) MOVIEARG(w);
  EXPECT_STREQ(a, "JUNK");
  EXPECT_STREQ(b, "FROM");
  EXPECT_STREQ(c, "M.MOV");  // the name is upper-cased in place after use
  EXPECT_EQ(playSlot, 0);
  MOVIEARG(d);
  EXPECT_EQ(readKeys(1), (std::vector<int>{'z'}));
}

// Names longer than the name buffers are refused; names longer than the
// status lines are shortened there, keeping their end.
TEST_F(MovieTest, LongNamesAreShortenedOrRefused) {
  // 26 + name + 26 characters: the name keeps its last 26 for the top line.
  const std::string longName = "abcdefghij-klmnopqrstuvwxyz-0123456789.mov";  // 42 characters
  startTo(longName);
  EXPECT_EQ(recordState, REC_OFF);
  EXPECT_EQ(keys.notes, (std::vector<std::string>{"Movie file name too long: .." +
                                                  longName.substr(42 - 26) +
                                                  ", resuming normal input..."}));
  EXPECT_EQ(keys.notes[0].size(), 80u);

  // A name too long for DOS is a host name: kept in its own letter case,
  // which is part of it.
  startTo("abcdefghijklmnopqrstuvwxyz.mov");
  ASSERT_EQ(recordState, REC_ON);
  EXPECT_STREQ(recordName, "abcdefghijklmnopqrstuvwxyz.mov");
  EXPECT_STREQ(movieStatus[0], "  (currently recording to ..uvwxyz.mov)");
  EXPECT_TRUE(SAMEFILE(recordName, "abcdefghijklmnopqrstuvwxyz.mov")) << "the name names the file";
}

// A second FROM or TO replaces the first: the first play file is closed and
// the first recording ends with its end mark instead of being lost.
TEST_F(MovieTest, RepeatedWordsReplaceTheFirstFile) {
  writeHostFile("one.mov", "1");
  writeHostFile("two.mov", "2");
  startFrom("one.mov");
  const int first = playFile;
  startFrom("two.mov");
  const int probe = OPEN("one.mov", MODE_READ);
  EXPECT_EQ(probe, first);  // the first file number was given back
  CLOSE(probe);
  EXPECT_STREQ(playSlots[0].name, "TWO.MOV");
  startTo("x.mov");
  keys.push('a');
  EXPECT_EQ(readKeys(2), (std::vector<int>{'2', 'a'}));
  startTo("y.mov");
  keys.push('b');
  EXPECT_EQ(readKeys(1), (std::vector<int>{'b'}));
  MOVIEEXIT();
  EXPECT_EQ(hostFile("x.mov"), "2a\x1A");
  EXPECT_EQ(hostFile("y.mov"), "b\x1A");
}

TEST_F(MovieTest, ExitClosesAPausedRecordingWithItsEndMark) {
  startTo("p.mov");
  keys.push('a');
  readKeys(1);
  recordState = REC_PAUSED;
  keys.push('b');
  readKeys(1);
  MOVIEEXIT();
  EXPECT_EQ(recordState, REC_OFF);
  EXPECT_STREQ(recordName, "           ");
  EXPECT_EQ(hostFile("p.mov"), "a\x1A");
}

// A lost terminal closes the recording with its end mark, whether it runs,
// is paused, or sits in an open movie menu that has cleared recordState.
TEST_F(MovieTest, HangupClosesTheRecordingWithItsEndMark) {
  using test::HANGUP;
  struct Case {
    const char* what;
    std::vector<int> keys;
    const char* file;
  };
  const std::vector<Case> cases = {
      {"recording", {'a', 'b', HANGUP}, "ab\x1A"},
      {"paused", {'a', KEY_F8, KEY_DOWN, KEY_ENTER, KEY_ESC, 'b', HANGUP}, "a\x1A"},
      {"menu open while recording", {'a', 'b', KEY_F8, HANGUP}, "ab\x1A"},
      {"menu open while paused", {'a', KEY_F8, KEY_DOWN, KEY_ENTER, HANGUP}, "a\x1A"},
  };
  for (const Case& c : cases) {
    test::freshEditor();
    setBackend(&keys);
    startTo("h.mov");
    for (int k : c.keys) keys.push(k);
    EXPECT_THROW(for (;;) GETKEY(), ScriptEnd);  // the terminal is gone: no keys follow
    EXPECT_EQ(recordFile, -1) << c.what;
    EXPECT_EQ(recordState, REC_OFF) << c.what;
    EXPECT_EQ(hostFile("h.mov"), c.file) << c.what;
  }
  MOVIEHANGUP();  // nothing recording: nothing happens
  EXPECT_EQ(recordFile, -1);
}

// A write that fails at the hangup is neither shown nor waited for: there is
// no screen or keyboard left.
TEST_F(MovieTest, HangupWithAFailingWriteShowsNothingAndReadsNoKey) {
  startTo("\\DEV\\FULL");
  ASSERT_EQ(recordState, REC_ON);
  const int fileNo = recordFile;
  keys.push('a');
  keys.push('b');
  readKeys(2);
  const std::string before = test::screenText();
  const int read = keys.keysRead;
  EXPECT_NO_THROW(MOVIEHANGUP());  // a key read would throw ScriptEnd
  EXPECT_EQ(keys.keysRead, read);
  EXPECT_EQ(keys.beeps, 0);
  EXPECT_EQ(test::screenText(), before);
  EXPECT_EQ(recordFile, -1);
  EXPECT_EQ(WRITEFAILED(fileNo), 0);  // the file number is free again
  // Reports are back on for everything else.
  const int f = OPEN("\\DEV\\FULL", MODE_WRITE);
  std::string data(WRITE_BUFFER_BYTES, 'x');
  EXPECT_THROW(BPUTN(f, data.data(), WRITE_BUFFER_BYTES), ScriptEnd);
  EXPECT_EQ(test::rowText(1).substr(0, 10), "DISC FULL.");
}

}  // namespace
}  // namespace pano
