// ASCII and dBASE imports from byte strings, and the export through the main
// menu against real files: placement, line ends, tabs, end values, the SAY
// forms, positions off the screen and the reserved cell values.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "core/keys.h"
#include "core/session.h"
#include "files/codegen.h"
#include "files/importexport.h"
#include "screenfile_design.h"
#include "support/testscreen.h"
#include "ui/settings.h"

namespace pano::test {
namespace {

// Feeds byte strings and real files to the ASCII and dBASE importers and compares the screen, the
// returned counts and the exported bytes with exact expectations. The string tests go through
// MemSource, which hands a literal to READASCII or READDBASE one byte at a time; importAscii and
// importDbase start from a fresh editor and repaint afterwards, so cases in a table do not build
// on each other. The fixture tests queue keys for the main menu and then let runKeys work through
// them. Two ways of counting meet here: rowText and trimmed number rows from 1, while SAY
// positions, typeAt and ROWPTR start at 0.
class MemSource : public ByteSource {
 public:
  explicit MemSource(std::string s) : data_(std::move(s)) {}
  int get() override {
    // Going through unsigned char keeps bytes such as 0xFF at 255, apart from the -1 that means
    // the end. At the end pos_ stays put, so further calls give -1 again.
    last_ = pos_ < data_.size() ? static_cast<unsigned char>(data_[pos_++]) : -1;
    return last_;
  }
  void unget() override {
    // Only one byte can be handed back. After the end, or on a second unget in a row, last_ is -1
    // and the position does not move.
    if (last_ >= 0) --pos_;
    last_ = -1;
  }

 private:
  std::string data_;
  size_t pos_ = 0;
  int last_ = -1;
};

// Returns READASCII's count of bytes it had to replace: "A\0B" gives 1.
int importAscii(const std::string& text) {
  freshEditor();
  MemSource in(text);
  int replaced = READASCII(in);
  REPAINT(1, 0, 24, 80, COUNTPL());
  return replaced;
}

// The dBASE twin of importAscii. Its count covers reserved bytes inside strings, so a 0xFF and a
// zero byte in one text give 2.
int importDbase(const std::string& text) {
  freshEditor();
  MemSource in(text);
  int replaced = READDBASE(in);
  REPAINT(1, 0, 24, 80, COUNTPL());
  return replaced;
}

std::string trimmed(int row) {
  std::string s = rowText(row);
  // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is the
  // empty string.
  return s.substr(0, s.find_last_not_of(' ') + 1);
}

TEST(ImportAscii, LinesFillTheRowsFromRowTwo) {
  std::string text;
  // Six lines more than the 24 rows from 2 to 25 can take, so LINE25 to LINE30 must be dropped
  // without disturbing what is above.
  for (int i = 1; i <= 30; ++i) text += "LINE" + std::to_string(i) + "\r\n";
  importAscii(text);
  EXPECT_EQ(trimmed(2), "LINE1");
  EXPECT_EQ(trimmed(25), "LINE24");
  EXPECT_EQ(trimmed(1).substr(0, 3), " F1");  // the top line is not written
}

TEST(ImportAscii, EdgeCases) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> rows;  // from row 2
  };
  const std::string hundred = std::string(80, 'X') + std::string(20, 'Y');
  // In the tab case 78 characters leave room for two of the tab's eight blanks. The other six open
  // the next row, ahead of R, and Q is lost with the rest of its line. Literals are split after a
  // hex escape, as in "AB\x9A" "CD", because C and D would otherwise be read as more hex digits.
  const Case cases[] = {
      {"a tab gives eight blanks", "A\tB\r\n", {"A        B"}},
      {"100 characters keep 80", hundred + "\r\nNEXT\r\n", {std::string(80, 'X'), "NEXT"}},
      {"a tab past column 80 owes the next row", std::string(78, 'Z') + "\tQ\r\nR\r\n",
       {std::string(78, 'Z') + "  ", "      R"}},
      {"lone CR ends a line", "A\rB\r\n", {"A", "B"}},
      {"LF-only lines end as CR LF does", "AB\nCD\n\nEF\n", {"AB", "CD", "", "EF"}},
      {"LF-only line longer than the row", hundred + "\nNEXT\n", {std::string(80, 'X'), "NEXT"}},
      {"CR, CR LF and LF mixed", "A\rB\r\nC\nD", {"A", "B", "C", "D"}},
      {"0x9A ends the import", "AB\x9A" "CD\r\nEF\r\n", {"AB", ""}},
      {"Ctrl-Z ends the import", "AB\r\n\x1A" "CD\r\n", {"AB", ""}},
      {"DEL ends the import", "A\x7F" "B", {"A"}},
  };
  for (const auto& c : cases) {
    importAscii(c.text);
    EXPECT_EQ(diffRows(2, c.rows), "") << c.what;
  }
}

TEST(ImportAscii, ByteZeroBecomesABlank) {
  // The explicit length of 5 is needed: built from the bare literal, the string would end at the
  // zero byte.
  EXPECT_EQ(importAscii(std::string("A\0B\r\n", 5)), 1);
  EXPECT_EQ(trimmed(2), "A B");
  // Looks at the stored cell itself, row 1 and column 1 counted from 0, which is where the zero
  // byte would have gone.
  EXPECT_NE(ROWPTR(&screenPlane, 1)[1], 0);
}

TEST(ImportDbase, SayForms) {
  struct Case {
    const char* what;
    std::string text;
    // Screen position counted from 1, so "@ 3,5" is expected at row 4, column 6. Cases that place
    // nothing do not use it.
    int row, col;
    std::string placed;  // "" when nothing is placed
  };
  // The forms differ in what surrounds the string: blanks near the comma, letter case, the
  // delimiter, or an expression in front of it. In 'It''s' the second quote already closes the
  // text, so only "It" arrives.
  const Case cases[] = {
      {"double quotes", "@ 3,5 SAY \"Hello\"\r\n", 4, 6, "Hello"},
      {"lower case, no blank", "@5, 10 say 'x'\r\n", 6, 11, "x"},
      {"brackets", "@ 12,0 SAY [A \"B\"]\r\n", 13, 1, "A \"B\""},
      {"doubled quote closes", "@ 3,5 SAY 'It''s'\r\n", 4, 6, "It"},
      {"blank after the comma", "@ 12, 40 SAY \"x\"\r\n", 13, 41, "x"},
      {"blank before the comma", "@ 12 ,40 SAY \"x\"\r\n", 13, 41, "x"},
      {"expression before the string", "@ 2,0 SAY NAME+\"!\"\r\n", 3, 1, "!"},
      {"text before the @", "  IF X\r\n  @ 7,3 SAY \"in\"\r\n", 8, 4, "in"},
      {"0x9A inside a string", "@ 1,0 SAY \"a\x9A" "b\"\r\n", 2, 1, "a\x9A" "b"},
      {"GET places nothing", "@ 3,5 GET x\r\n", 4, 6, ""},
      {"SAY of a variable places nothing", "@ 3,5 SAY x\r\n", 4, 6, ""},
      {"?? places nothing", "?? \"x\"\r\n", 2, 1, ""},
      {"row not a number", "@ x,5 SAY \"no\"\r\n", 2, 1, ""},
  };
  for (const auto& c : cases) {
    importDbase(c.text);
    if (!c.placed.empty()) {
      EXPECT_EQ(rowText(c.row).substr(c.col - 1, c.placed.size()), c.placed) << c.what;
    } else {
      // Offset 81 skips the top line, 80 characters and a newline. Everything below it must be
      // blank, so text placed at a wrong position fails too.
      EXPECT_EQ(screenText().find_first_not_of(" \n", 81), std::string::npos) << c.what;
    }
  }
}

TEST(ImportDbase, LfOnlyProgramPlacesEverySay) {
  // The third SAY has no closing quote. Its text must end at the line feed, or it would swallow
  // the SAY on the following line.
  importDbase("* written on Linux\n@ 3,5 SAY \"One\"\n  @ 4,5 SAY 'Two'\n@ 5,5 SAY \"open\n@ 6,5 SAY [Four]\n");
  EXPECT_EQ(rowText(4).substr(5, 3), "One");
  EXPECT_EQ(rowText(5).substr(5, 3), "Two");
  EXPECT_EQ(rowText(6).substr(5, 5), "open ");
  EXPECT_EQ(rowText(7).substr(5, 4), "Four");
  // Neither a trailing + nor a SAY without text may reach into the next line: row 4 stays empty
  // and "D" still lands on row 5.
  importDbase("@ 1,0 SAY \"A\"+CHR(26)+\n@ 2,0 SAY CHR(66)+'C'\n@ 3,0 SAY\n@ 4,0 SAY \"D\"\n");
  EXPECT_EQ(trimmed(2), "A\x1A");
  EXPECT_EQ(trimmed(3), "BC");
  EXPECT_EQ(trimmed(4), "");
  EXPECT_EQ(trimmed(5), "D");
}

// Texts joined by "+" from quoted pieces and CHR(n), as the code generator
// writes bytes that would break a line or end the file.
TEST(ImportDbase, JoinedPiecesArePlacedOneAfterAnother) {
  struct Case {
    const char* what;
    std::string text;
    std::string placed;
  };
  // Pieces are placed up to the first one that cannot be read as a quoted text or a CHR from 0 to
  // 255. With "A"+NAME+"B" that leaves "A" alone; the "B" behind the variable is not picked up.
  const Case cases[] = {
      {"a Ctrl-Z between texts", "@ 1,2 SAY \"BEFORE\"+CHR(26)+\"AFTER\"\r\n", "BEFORE\x1A" "AFTER"},
      {"every delimiter, blanks around +", "@ 1,2 SAY \"a\" + 'b' +[c]\r\n", "abc"},
      {"CHR first, any case, blanks inside", "@ 1,2 SAY chr( 13 )+\"X\"+Chr(10)\r\n", "\rX\n"},
      {"CHR alone", "@ 1,2 SAY CHR(65)\r\n", "A"},
      {"a variable ends the pieces", "@ 1,2 SAY \"A\"+NAME+\"B\"\r\n", "A"},
      {"no + after the text", "@ 1,2 SAY 'It''s'\r\n", "It"},
      {"CHR beyond 255 is no piece", "@ 1,2 SAY \"A\"+CHR(300)\r\n", "A"},
      {"a + at the line end", "@ 1,2 SAY \"A\"+\r\n\"B\"\r\n", "A"},
  };
  for (const auto& c : cases) {
    importDbase(c.text);
    // Compares one cell more than the text and expects a blank there, so a piece placed by mistake
    // after the last good one is noticed.
    EXPECT_EQ(rowText(2).substr(2, c.placed.size() + 1), c.placed + " ") << c.what;
  }
  // The line after the pieces is read as usual.
  importDbase("@ 1,0 SAY \"A\"+CHR(26)\r\n@ 2,0 SAY \"B\"\r\n");
  EXPECT_EQ(trimmed(2), "A\x1A");
  EXPECT_EQ(trimmed(3), "B");
}

// Generated code read back by the dBASE import gives the text it was
// generated from, control bytes and quotes included.
TEST(ImportDbase, GeneratedFormatFilesReadBackToTheirText) {
  freshEditor();
  typeAt(2, 4, "BEFORE\x1A" "AFTER");
  typeAt(3, 0, "\rX\n\x1A");
  // Holds both quotes and a closing bracket, so no single SAY delimiter can enclose the whole text
  // and the generator has to join pieces.
  typeAt(5, 10, "a\"b'c]d\x1A");
  typeAt(24, 70, "it's \"x\"");
  REPAINT(1, 0, 24, 80, COUNTPL());
  // Taken before importDbase, which starts over with a fresh editor.
  std::string painted = screenText().substr(81);
  std::string code = GENTEXT(KIND_FMT);
  EXPECT_EQ(code.find('\x1A'), code.size() - 1) << "only the end of the file is a Ctrl-Z";
  // The first line feed must belong to a CR LF pair, so the raw line feed typed on row 3 has not
  // come through ahead of it. With no line feed at all the check fails as well, since npos + 1 is
  // 0.
  EXPECT_EQ(code.find('\n'), code.find("\r\n") + 1);
  importDbase(code);
  EXPECT_EQ(screenText().substr(81), painted);
}

TEST(ImportDbase, OffScreenCharactersAreDroppedAndStringsStopAtTheLineEnd) {
  // Starting at column 75 only A to E fit, in columns 75 to 79; F, G and H must not wrap onto the
  // next row. "WXYZ" at column 78 likewise keeps two letters.
  std::string text = "@ 0,75 SAY \"ABCDEFGH\"\r\n"  // row 0 is the top line's row
                     "@ 99,0 SAY \"LOST\"\r\n"
                     "@ 5,78 SAY \"WXYZ\"\r\n"
                     "@ 6,0 SAY \"OPEN\r\n"
                     "@ 7,0 SAY \"NEXT\"\r\n";
  importDbase(text);
  EXPECT_EQ(rowText(6).substr(78), "WX");
  EXPECT_EQ(trimmed(7), "OPEN");
  EXPECT_EQ(trimmed(8), "NEXT");
  EXPECT_EQ(screenText().find("LOST"), std::string::npos);
  // Read from the plane because screen row 1 shows the top line instead of this row.
  EXPECT_EQ(ROWPTR(&screenPlane, 0)[79], 'E');  // columns 76 to 80 of row 0
}

TEST(ImportDbase, EndValuesOutsideAStringEndTheImport) {
  // The same 0x9A that is plain text inside a string stops the import here, between two
  // statements.
  importDbase("@ 1,0 SAY \"A\"\r\n\x9A@ 2,0 SAY \"B\"\r\n");
  EXPECT_EQ(trimmed(2), "A");
  EXPECT_EQ(trimmed(3), "");
  // Inside a string 0xFF and zero do not end the import. Each becomes a blank and is counted,
  // hence 2 and the two blanks in "A  B".
  EXPECT_EQ(importDbase(std::string("@ 1,0 SAY \"A\xFF\0B\"\r\n", 19)), 2);
  EXPECT_EQ(trimmed(2), "A  B");
}

class ImportExportFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    freshEditor();
    TRIMSETTINGS();
  }
  void TearDown() override { RESETSESSION(); }
  // GoogleTest builds a new fixture object for each test, so the directory exists before SetUp and
  // goes after TearDown. It must be declared ahead of dir, which is initialised from it.
  ScratchDir scratch{"panoie."};
  std::string dir = scratch.path();
};

TEST_F(ImportExportFiles, ImportsReplaceTheDesignAndExportWritesTheScreen) {
  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
  // before any key runs.
  std::ofstream("IN.TXT", std::ios::binary) << "FIRST\r\n\tSECOND\r\n";
  std::ofstream("IN.PRG", std::ios::binary) << "@ 10,20 SAY \"SAID\"\r\n";
  buildSample();
  headless().push({KEY_F2, 'A'});
  headless().type("IN.TXT\r");
  runKeys();
  EXPECT_EQ(fieldCount, 0);
  EXPECT_EQ(COUNTPL(), 2);
  EXPECT_EQ(trimmed(2), "FIRST");
  EXPECT_EQ(trimmed(3), "        SECOND");
  headless().push({KEY_F2, 'D'});
  headless().type("IN\r");  // the default extension .PRG
  runKeys();
  // FIRST from the previous import is gone, so an import replaces the design and does not add to
  // it.
  EXPECT_EQ(trimmed(2), "");
  EXPECT_EQ(rowText(11).substr(20, 4), "SAID");
  headless().push({KEY_F2, 'X'});
  headless().type("OUT.TXT\r");
  runKeys();
  std::ifstream in("OUT.TXT", std::ios::binary);
  std::string out((std::istreambuf_iterator<char>(in)), {});
  // 24 rows of 80 characters plus CR LF make 1968 bytes, and the closing Ctrl-Z is one more.
  // ASSERT stops here on a short file, before substr could throw on an offset past its end.
  ASSERT_EQ(out.size(), 1969u);
  // The export begins with screen row 2, so row 11, where "@ 10,20" landed, is the tenth record,
  // at offset 9 * 82.
  EXPECT_EQ(out.substr(9 * 82, 82), std::string(20, ' ') + "SAID" + std::string(56, ' ') + "\r\n");
  EXPECT_EQ(out.back(), '\x1A');
}

TEST_F(ImportExportFiles, Utf8FilesFromLinuxComeInAsTheirGlyphs) {
  std::ofstream("U.TXT", std::ios::binary) << "\u250c\u2500\u2500\u2510 Caf\u00e9\n\u2514\u2500\u2500\u2518\n";
  std::ofstream("U.PRG", std::ios::binary) << "@ 3,1 SAY \"\u2554\u2550\u2557 na\u00efve\"\n";
  headless().push({KEY_F2, 'A'});
  headless().type("U.TXT\r");
  runKeys();
  // A box character takes three bytes in the UTF-8 file but one cell here; é takes two and becomes
  // 0x82.
  EXPECT_EQ(trimmed(2), "\xDA\xC4\xC4\xBF Caf\x82");
  EXPECT_EQ(trimmed(3), "\xC0\xC4\xC4\xD9");
  headless().push({KEY_F2, 'D'});
  headless().type("U\r");
  runKeys();
  EXPECT_EQ(trimmed(4), " \xC9\xCD\xBB na\x8Bve");
}

// Characters whose code page 437 byte the readers take as a line end, a tab
// or the end of the text (the glyphs of LF, CR, TAB, Ctrl-Z, DEL, 0x9A) are
// placed as their glyphs and the text goes on after them.
TEST_F(ImportExportFiles, Utf8GlyphsOfControlBytesAreOnlyGlyphs) {
  std::ofstream("G.TXT", std::ios::binary)
      << "Press \u2192 \u266a \u25d9 \u25cb \u2302 \u00dcber\nnext\n";
  std::ofstream("G.PRG", std::ios::binary) << "@ 3,1 SAY \"\u25d9\u266a\u2192\u00dc\"\n@ 5,1 SAY \"end\"\n";
  headless().push({KEY_F2, 'A'});
  headless().type("G.TXT\r");
  runKeys();
  // As raw bytes in a file these would break the line, widen to blanks or end the import, as the
  // EdgeCases table shows. Here "ber" and the next line still have to arrive.
  EXPECT_EQ(trimmed(2), "Press \x1A \x0D \x0A \x09 \x7F \x9A" "ber");
  EXPECT_EQ(trimmed(3), "next");
  headless().push({KEY_F2, 'D'});
  headless().type("G\r");
  runKeys();
  EXPECT_EQ(trimmed(4), " \x0A\x0D\x1A\x9A");
  EXPECT_EQ(trimmed(6), " end");
}

// A long name in a failure message, and the device-name refusal on row 25,
// leave nothing behind on the painted area: the export that follows holds
// the design exactly.
TEST_F(ImportExportFiles, ExportAfterLongMessagesHoldsTheDesign) {
  buildSample();
  // Puts text on the very row where the device-name message appears, so a message that is not
  // cleaned up would show in the comparison.
  typeAt(24, 0, "BOTTOM ROW");
  REPAINT(1, 0, 24, 80, COUNTPL());
  const std::string design = screenText().substr(81);
  // Taken before the failing exports, as the reference for the file written after them.
  std::vector<uint8_t> expected = EXPORTBYTES();
  const std::string longName = "\\NO_SUCH_DIRECTORY_AT_ALL\\NEITHER\\XY.T";  // 38 characters
  ASSERT_EQ(longName.size(), 38u);
  headless().push({KEY_F2, 'X'});
  // The blank after the Enter answers the message. Without it the next F2 would be used up as that
  // key and the later input would no longer match the menus.
  headless().type(longName + "\r ");  // CAN'T CREATE FILE, then its key
  headless().push({KEY_F2, 'X'});
  headless().type("prn.txt\r  ");  // the device name on row 25 and CAN'T CREATE, a key each
  headless().push({KEY_F2, 'X'});
  headless().type("OUT.TXT\r");
  runKeys();
  EXPECT_EQ(screenText().substr(81), design);
  std::ifstream in("OUT.TXT", std::ios::binary);
  std::string out((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(out, std::string(expected.begin(), expected.end()));
}

TEST_F(ImportExportFiles, AMissingImportFileLeavesTheDesign) {
  buildSample();
  headless().push({KEY_F2, 'A'});
  headless().type("NONE.TXT\r");
  runKeys();
  EXPECT_EQ(rowText(1).substr(0, 73), "Can't open file NONE.TXT: No such file or directory (any key to continue)");
  // The sample's one field is still there; a successful import sets the count to 0.
  EXPECT_EQ(fieldCount, 1);
}

}  // namespace
}  // namespace pano::test
