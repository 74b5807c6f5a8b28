// Characters that come as text: every glyph types itself wherever text is
// typed, no command runs from one, a character the code page lacks is
// refused, and a paste lands as a block (one undo step) or types the first
// line of a line editor; a movie replays both.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/display.h"
#include "core/keys.h"
#include "core/movies.h"
#include "core/paste.h"
#include "core/session.h"
#include "core/undo.h"
#include "files/screenfile.h"
#include "movies_support.h"
#include "support/testscreen.h"
#include "ui/lineedit.h"

namespace pano {
namespace {

using test::charAt;
using test::rowText;

class TextInput : public ::testing::Test {
 protected:
  HeadlessBackend* b = nullptr;
  void SetUp() override { b = &test::freshEditor(); }
  void TearDown() override { RESETSESSION(); }
};

// Every code 0x01..0xFE typed as text lands as its byte and runs nothing:
// the cursor only advances, the key guide stays, no tone sounds.
TEST_F(TextInput, EveryGlyphTypesItsByte) {
  const std::string guide = rowText(1);
  for (int c = 1; c <= 0xFE; ++c) b->pushTyped(c);
  ASSERT_TRUE(test::runKeys());
  for (int c = 1; c <= 0xFE; ++c) {
    const int cell = c - 1, row = 2 + cell / SCREEN_COLS, col = 1 + cell % SCREEN_COLS;
    EXPECT_EQ(charAt(row, col), c) << "code " << c;
  }
  EXPECT_EQ(b->beeps, 0);
  EXPECT_EQ(rowText(1).substr(0, 74), guide.substr(0, 74));
  EXPECT_EQ(GETPOS(), 5 * 256 + (0xFE % SCREEN_COLS) + 1);
  EXPECT_EQ(UNDOCOUNT(), 1);
  EXPECT_EQ(UNDONAME(), "typing");
}

// The keys with those codes keep their commands, side by side with the text.
TEST_F(TextInput, KeysKeepTheirCommands) {
  b->pushTyped(0x0D);      // the glyph of Enter
  b->push(KEY_ENTER);      // Enter
  b->pushTyped(0x09);      // of Tab
  b->push(KEY_TAB);
  b->pushTyped(KEY_RIGHT);  // the double line that is Right
  b->push({KEY_RIGHT, 'x'});
  ASSERT_TRUE(test::runKeys());
  EXPECT_EQ(rowText(2).substr(0, 1), "\x0D");
  EXPECT_EQ(rowText(3).substr(0, 12), std::string("\x09        \xCD x", 12));
}

// Where a command has no text meaning a typed character is refused with the
// error tone: the exit question, a menu, a letter prompt.
TEST_F(TextInput, DialogsRefuseTypedCharacters) {
  struct Case {
    const char* what;
    std::vector<int> before;
    int typed;
    std::vector<int> after;
    const char* row2;
  };
  const Case cases[] = {
      // y (no) then the box prompt: Esc's glyph does not answer, Esc closes.
      {"the exit question", {KEY_ESC}, 0x1B, {'N', 'a'}, "a "},
      {"the main menu (F1's code)", {KEY_F2}, KEY_F1, {KEY_ESC, 'b'}, "b "},
      {"the box prompt (PgUp's code)", {KEY_ALT_B}, KEY_PGUP, {'c'}, "c "},
  };
  for (const Case& c : cases) {
    RESETSESSION();
    b = &test::freshEditor();
    for (int k : c.before) b->push(k);
    b->pushTyped(c.typed);
    for (int k : c.after) b->push(k);
    ASSERT_TRUE(test::runKeys()) << c.what;
    EXPECT_EQ(rowText(2).substr(0, 2), c.row2) << c.what;
    EXPECT_EQ(b->beeps, 1) << c.what;
  }
}

// A list looks a typed character up as it does a letter (the bell: no
// entry of the special characters begins with one), never as F1; a paste
// is no entry's beginning either.
TEST_F(TextInput, AListSearchesForATypedCharacter) {
  b->push({KEY_F6, 'X'});
  b->pushTyped(KEY_F1);
  b->pushPaste("abc");
  b->push({KEY_ESC, 'z'});
  ASSERT_TRUE(test::runKeys());
  EXPECT_EQ(b->bells, 2);
  EXPECT_EQ(drawMode, 0);
  EXPECT_EQ(rowText(2).substr(0, 2), "z ");
}

TEST_F(TextInput, ACharacterOutsideTheCodePageIsRefused) {
  b->push('a');
  b->pushForeign("\xe2\x82\xac");
  b->push('b');
  const std::string guide = rowText(1);
  ASSERT_TRUE(test::runKeys());
  EXPECT_EQ(rowText(2).substr(0, 3), "ab ");
  EXPECT_EQ(b->beeps, 1);
  EXPECT_EQ(rowText(1).substr(0, 74), guide.substr(0, 74)) << "the top line is given back";
}

TEST_F(TextInput, TheRefusalSaysSoUntilTheNextKey) {
  test::NoteKeeper keys;
  setBackend(&keys);
  keys.pushForeign("\xe2\x82\xac");
  keys.push('b');
  ASSERT_TRUE(test::runKeys());
  ASSERT_FALSE(keys.notes.empty());
  EXPECT_EQ(keys.notes.front(), "Not in code page 437: U+20AC");
  setBackend(nullptr);
}

// The block lands at the cursor, line under line, as the ASCII import
// places text; rows past 25 are dropped with one tone.
TEST_F(TextInput, APasteLandsAsABlock) {
  struct Case {
    const char* what;
    int row, col;
    std::string paste;
    std::vector<std::pair<int, std::string>> rows;  // row, text from column col
    int beeps;
    int pos;  // GETPOS afterwards
  };
  const std::string longLine(90, 'L');
  const Case cases[] = {
      {"lines under each other", 3, 5, "AB\r\nC\nD\r\r", {{3, "AB"}, {4, "C"}, {5, "D"}, {6, " "}}, 0,
       7 * 256 + 5},
      {"tabs to the line's multiple of 8", 2, 3, "a\tb\t\tc", {{2, "a       b               c"}}, 0,
       2 * 256 + 28},
      {"cut at column 80", 2, 75, longLine, {{2, "LLLLLL"}}, 0, 2 * 256 + 80},
      {"rows past 25 dropped with one tone", 24, 1, "1\n2\n3\n4", {{24, "1"}, {25, "2"}}, 1, 25 * 256 + 2},
      {"glyphs of controls and box art", 2, 1, "\xe2\x97\x99\xe2\x99\xaa\xe2\x95\x94\xe2\x95\x90",
       {{2, "\x0A\x0D\xC9\xCD"}}, 0, 2 * 256 + 5},
      {"look-alikes and what the code page lacks", 2, 1, "\xe2\x80\x9cx\xe2\x80\x9d\xe2\x82\xac",
       {{2, "\"x\"?"}}, 0, 2 * 256 + 5},
  };
  for (const Case& c : cases) {
    RESETSESSION();
    b = &test::freshEditor();
    SETPOS(c.row, c.col);
    b->pushPaste(c.paste);
    ASSERT_TRUE(test::runKeys()) << c.what;
    for (const auto& [row, text] : c.rows)
      EXPECT_EQ(rowText(row).substr(c.col - 1, text.size()), text) << c.what << " row " << row;
    EXPECT_EQ(b->beeps, c.beeps) << c.what;
    EXPECT_EQ(GETPOS(), c.pos) << c.what;
    EXPECT_EQ(UNDONAME(), "paste") << c.what;
  }
}

TEST_F(TextInput, APasteIsOneUndoStep) {
  b->type("ab");
  b->pushPaste("12\r\n34\r\n");
  ASSERT_TRUE(test::runKeys());
  EXPECT_EQ(rowText(2).substr(0, 5), "ab12 ");
  EXPECT_EQ(rowText(3).substr(0, 5), "  34 ");
  b->push(KEY_ALT_U);
  ASSERT_TRUE(test::runKeys());
  EXPECT_EQ(rowText(2).substr(0, 5), "ab   ");
  EXPECT_EQ(rowText(3).substr(0, 5), "     ");
  EXPECT_EQ(GETPOS(), 2 * 256 + 3);
  EXPECT_EQ(UNDONAME(), "typing");
}

// A line editor takes every glyph typed as text as a character, those of
// its own keys (Enter, Esc, Backspace, the arrows, Ins, Del) included.
TEST_F(TextInput, ALineEditorTakesEveryGlyph) {
  char value[FIELD_MAX + 1];
  std::memset(value, ' ', 254);
  value[254] = 0;
  for (int c = 1; c <= 0xFE; ++c) b->pushTyped(c);
  const int key = GETFIELD(value, 254, 'C', 5, 1, nullptr);
  std::string want;
  for (int c = 1; c <= 0xFE; ++c) want.push_back(static_cast<char>(c));
  EXPECT_EQ(std::string(value), want);
  EXPECT_EQ(key, KEY_TEXT | 0xFE) << "the last character fills the input and ends it";
  EXPECT_EQ(b->beeps, 0);
  // Shown as glyphs from column 1 of row 5 on, over four rows.
  for (int c = 1; c <= 0xFE; ++c) EXPECT_EQ(charAt(5 + (c - 1) / SCREEN_COLS, 1 + (c - 1) % SCREEN_COLS), c) << c;
}

// A line editor types the paste's first line as far as the input takes it.
TEST_F(TextInput, ALineEditorTypesThePastesFirstLine) {
  struct Case {
    const char* what;
    int width;
    const char* picture;
    std::string paste;
    std::string value;
    int key;  // the key that ended the edit
  };
  const Case cases[] = {
      {"the first line, then Enter", 10, nullptr, "Stra\xc3\x9f" "e\r\nnext", "Stra\xE1" "e    ", KEY_ENTER},
      {"filling the input ends it", 3, nullptr, "\xe2\x95\x94xyz", "\xC9xy", TEXTKEY('y') | KEY_TEXT},
      {"under its picture", 4, "!!!!", "ab\xc3\xa9\r\n", "AB\x82 ", KEY_ENTER},
  };
  for (const Case& c : cases) {
    char value[16];
    std::memset(value, ' ', c.width);
    value[c.width] = 0;
    b->clear();
    b->pushPaste(c.paste);
    if (c.key == KEY_ENTER) b->push(KEY_ENTER);
    const int key = GETFIELD(value, c.width, 'C', 5, 5, c.picture);
    EXPECT_EQ(std::string(value), c.value) << c.what;
    EXPECT_EQ(key, c.key) << c.what;
  }
}

class TextMovie : public test::MovieTest {
 protected:
  // A fresh session replaying the recording `name`: the design it leaves.
  Bytes replayed(const char* name) {
    RESETSESSION();
    test::freshEditor();
    setBackend(&keys);
    startFrom(name);
    EXPECT_TRUE(test::runKeys());
    return test::exactDesignBytes();
  }
};

// Box characters typed and a paste, recorded and replayed: the same design.
TEST_F(TextMovie, ReplayGivesTheSameDesign) {
  startTo("t.mov");
  for (int c : {0xC9, 0xCD, 0xBB, 0x1B, 0x1A}) keys.pushTyped(c);
  keys.push(KEY_ENTER);
  keys.pushPaste("\xe2\x95\x91 x\r\n\xe2\x95\x9a\xe2\x95\x90\xe2\x95\x9d\r\n");
  keys.push('y');
  EXPECT_TRUE(test::runKeys());
  MOVIEEXIT();
  const Bytes design = test::exactDesignBytes();
  EXPECT_EQ(rowText(2).substr(0, 6), "\xC9\xCD\xBB\x1B\x1A ");
  EXPECT_EQ(rowText(3).substr(0, 4), "\xBA x ");
  EXPECT_EQ(rowText(4).substr(0, 4), "\xC8\xCD\xBC ");
  EXPECT_EQ(rowText(5).substr(0, 2), "y ");
  EXPECT_EQ(hostFile("t.mov"),
            "~C~\xC9~C~\xCD~C~\xBB~C~\x1B~C~\x1A\r~P18~\xe2\x95\x91 x\r\n\xe2\x95\x9a\xe2\x95\x90\xe2\x95\x9d\r\ny\x1A");

  EXPECT_EQ(replayed("t.mov"), design);
}

// Every glyph typed as text, recorded and replayed, types itself again: a
// code that a command also has must be recorded behind its mark.
TEST_F(TextMovie, EveryGlyphReplaysTyped) {
  startTo("all.mov");
  for (int c = 1; c <= 0xFE; ++c) keys.pushTyped(c);
  EXPECT_TRUE(test::runKeys());
  MOVIEEXIT();
  const Bytes design = test::exactDesignBytes();
  EXPECT_EQ(charAt(2, 1), 0x01);
  EXPECT_EQ(charAt(5, 14), 0xFE);

  EXPECT_EQ(replayed("all.mov"), design);
  EXPECT_EQ(keys.beeps, 0);
}

}  // namespace
}  // namespace pano
