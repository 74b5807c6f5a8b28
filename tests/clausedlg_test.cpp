// The GET clause dialog through the editing loop (Alt-G): the clauses taken
// into the field record, the expressions it refuses and why, the fields it
// does not apply to, and the undo step it makes.
#include <gtest/gtest.h>

#include "core/keys.h"
#include "core/undo.h"
#include "design/clausedlg.h"
#include "design/getclauses.h"
#include "screenfile_design.h"

namespace pano::test {
namespace {

class ClauseDialog : public ::testing::Test {
 protected:
  HeadlessBackend* b = nullptr;
  void SetUp() override {
    b = &freshEditor();
    addField("QTY", 'N', 3, 0, 4, 10, "999");
    addField("NOTE", 'C', 6, 0, 6, 10, nullptr, 0);
    SETPOS(5, 11);  // on QTY
  }
  void TearDown() override { resetUndo(); }
  GetClauses qty() { return READCLAUSES(GETFIELDDEF(fields[0])); }
  // Types text into the current input and moves to the next one.
  void input(const std::string& text) {
    b->type(text);
    b->push(KEY_ENTER);
  }
};

TEST_F(ClauseDialog, TheFiveClausesAreTakenWithCtrlW) {
  b->push(KEY_ALT_G);
  input("QTY > 0");
  input(".F.");
  input("1");
  input("100");
  input("\"How many?\"");
  b->type("\"W+/R\"");
  b->push(KEY_CTRL_W);
  runKeys();
  const GetClauses c = qty();
  EXPECT_EQ(c.valid, "QTY > 0");
  EXPECT_EQ(c.when, ".F.");
  EXPECT_EQ(c.rangeLow, "1");
  EXPECT_EQ(c.rangeHigh, "100");
  EXPECT_EQ(c.message, "\"How many?\"");
  EXPECT_EQ(c.color, "\"W+/R\"");
  EXPECT_EQ(UNDONAME(), CLAUSE_STEP);
  // Undo takes them back: the record is as it was, with no items.
  ASSERT_EQ(UNDO(), 1);
  const FieldDef f = GETFIELDDEF(fields[0]);
  EXPECT_EQ(f.extraText1, NULL_HANDLE);
  EXPECT_EQ(f.extraText2, NULL_HANDLE);
  EXPECT_EQ(f.extraText3, NULL_HANDLE);
  ASSERT_EQ(REDO(), 1);
  EXPECT_EQ(qty().message, "\"How many?\"");
}

TEST_F(ClauseDialog, AnUnbalancedExpressionIsRefusedWithItsReason) {
  b->push(KEY_ALT_G);
  b->type("Left( X, 2");
  b->push(KEY_ENTER);
  b->push(KEY_CTRL_W);  // the refusal holds the cursor in VALID; ^W checks it again
  b->type("Left( X, 2 )");  // mended: the edit starts again at its first position
  b->push(KEY_CTRL_W);
  runKeys();
  EXPECT_EQ(qty().valid, "Left( X, 2 )");
  EXPECT_GE(b->beeps, 2);
}

TEST_F(ClauseDialog, HalfARangeOrARangeOnTextIsRefused) {
  b->push(KEY_ALT_G);
  input("");
  input("");
  input("1");
  b->push(KEY_CTRL_W);  // no upper bound
  b->push(' ');         // the message waits for a key
  b->push(KEY_ESC);
  runKeys();
  EXPECT_FALSE(qty().hasRange());
  EXPECT_EQ(UNDOCOUNT(), 0);
}

TEST_F(ClauseDialog, ADisplayOnlyFieldTakesNoClauses) {
  SETPOS(7, 11);  // on NOTE
  b->push(KEY_ALT_G);
  b->push(' ');
  runKeys();
  EXPECT_TRUE(READCLAUSES(GETFIELDDEF(fields[1])).empty());
  EXPECT_EQ(UNDOCOUNT(), 0);
}

TEST_F(ClauseDialog, EscLeavesTheFieldAsItWas) {
  b->push(KEY_ALT_G);
  input("QTY > 0");
  b->push(KEY_ESC);
  runKeys();
  EXPECT_TRUE(qty().empty());
  EXPECT_EQ(UNDOCOUNT(), 0);
}

}  // namespace
}  // namespace pano::test
