// Letters typed as text whose codes are also the Alt keys of undo, redo and
// try mode (û Alt-U, ô Alt-R, ö Alt-T): the editing loop types them, the
// Alt keys keep their commands, and a movie replays both as they came.
#include <gtest/gtest.h>

#include <string>

#include "core/display.h"
#include "core/editloop.h"
#include "core/keys.h"
#include "core/movies.h"
#include "core/session.h"
#include "core/undo.h"
#include "files/screenfile.h"
#include "movies_support.h"
#include "support/testscreen.h"

namespace pano {
namespace {

using test::charAt;
using test::rowText;

constexpr int U_CIRCUMFLEX = 0x96, O_CIRCUMFLEX = 0x93, O_DIAERESIS = 0x94;

class TypedLetters : public ::testing::Test {
 protected:
  HeadlessBackend* b = nullptr;
  void SetUp() override { b = &test::freshEditor(); }
  void TearDown() override { RESETSESSION(); }
};

TEST_F(TypedLetters, AreTypedAndTheAltKeysStayCommands) {
  // ö would open try mode, which waits for a key: the 'z' after it shows
  // that it was typed instead.
  for (int k : {U_CIRCUMFLEX, O_CIRCUMFLEX, O_DIAERESIS}) b->pushTyped(k);
  b->push('z');
  ASSERT_TRUE(test::runKeys());
  EXPECT_EQ(rowText(2).substr(0, 5), "\x96\x93\x94z ");
  EXPECT_EQ(UNDOCOUNT(), 1);  // one run of typing
  EXPECT_EQ(UNDONAME(), "typing");
  EXPECT_EQ(GETPOS(), 2 * 256 + 5);

  b->push({KEY_ALT_U});
  ASSERT_TRUE(test::runKeys());
  EXPECT_EQ(rowText(2).substr(0, 5), "     ");
  b->push({KEY_ALT_R});
  ASSERT_TRUE(test::runKeys());
  EXPECT_EQ(rowText(2).substr(0, 5), "\x96\x93\x94z ");
}

TEST_F(TypedLetters, AreTypedInDrawMode) {
  b->push({KEY_F6, 'S', KEY_RIGHT});
  b->pushTyped(U_CIRCUMFLEX);
  b->push(KEY_RIGHT);
  ASSERT_TRUE(test::runKeys());
  EXPECT_NE(drawMode, 0);
  EXPECT_EQ(charAt(2, 2), U_CIRCUMFLEX);
  EXPECT_EQ(charAt(2, 3), charAt(2, 1));  // the line goes on past it
  b->push(KEY_ALT_U);  // the letter ended the drawing run, like typing
  ASSERT_TRUE(test::runKeys());
  EXPECT_EQ(charAt(2, 2), U_CIRCUMFLEX);
  EXPECT_EQ(charAt(2, 3), ' ');
  EXPECT_EQ(UNDONAME(), "typing");
}

TEST_F(TypedLetters, OtherLettersAreTypedAndTheAltKeysStayCommands) {
  // á is Alt-D's code: typed as text it is the letter, as the key the
  // draw prompt, which Esc closes.
  b->pushTyped(0xA0);
  b->push({KEY_ALT_D, KEY_ESC, 'x'});
  ASSERT_TRUE(test::runKeys());
  EXPECT_EQ(rowText(2).substr(0, 3), "\xA0x ");
}

class TypedLetterMovie : public test::MovieTest {};

TEST_F(TypedLetterMovie, ReplayGivesTheSameDesign) {
  startTo("t.mov");
  keys.pushTyped(U_CIRCUMFLEX);
  keys.push({'x', KEY_ENTER});
  keys.pushTyped(O_DIAERESIS);
  keys.push(KEY_ALT_U);  // takes back the ö
  keys.pushTyped(O_CIRCUMFLEX);
  keys.push({KEY_ALT_R, 'y'});  // nothing to redo
  EXPECT_TRUE(test::runKeys());
  MOVIEEXIT();
  const Bytes design = test::exactDesignBytes();
  EXPECT_EQ(rowText(2).substr(0, 3), "\x96x ");
  EXPECT_EQ(rowText(3).substr(0, 3), "\x93y ");
  EXPECT_EQ(hostFile("t.mov"), "~C~\x96x\r~C~\x94\x96~C~\x93\x93y\x1A");

  RESETSESSION();
  test::freshEditor();
  setBackend(&keys);
  startFrom("t.mov");
  EXPECT_TRUE(test::runKeys());
  EXPECT_EQ(test::exactDesignBytes(), design);
  EXPECT_EQ(rowText(3).substr(0, 3), "\x93y ");
}

}  // namespace
}  // namespace pano
