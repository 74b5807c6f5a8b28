// Generated .PRG, .FMT and .MRD text of small designs against fixtures, the
// colour texts and the quoting of runs that hold quote characters.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "files/codegen.h"
#include "files/importexport.h"
#include "files/mainmenu.h"
#include "files/screenexport.h"
#include "files/sif.h"
#include "platform/backend.h"
#include "screenfile_design.h"
#include "support/testscreen.h"
#include "ui/settings.h"

namespace pano::test {
namespace {

// The attribute is the high byte: its low nibble is the foreground and its high nibble the
// background, where bit 3 of a nibble adds + in the foreground and * in the background. 0xCE is
// therefore blink with red 4 behind bright 6, written *+GR/R, and black is written as a blank.
TEST(CodegenColor, ColourTextsOfAttributeWords) {
  EXPECT_STREQ(COLORSTR(0x0700), "W/ ");
  EXPECT_STREQ(COLORSTR(0x1F00), "+W/B");
  EXPECT_STREQ(COLORSTR(0x7000), " /W");
  EXPECT_STREQ(COLORSTR(0xCE00), "*+GR/R");
  EXPECT_STREQ(COLORSTR(0x3500), "BR/BG");
}

// The expected pieces take whichever of the three delimiters reaches furthest, with double quotes
// winning a tie, then single quotes. In the run "']"'] brackets hold the first two characters,
// single quotes the next two and double quotes the rest.
TEST(CodegenQuote, RunsAreWrittenAsValidLiterals) {
  const std::pair<const char*, const char*> cases[] = {
      {"HELLO", "\"HELLO\""},
      {"say \"hi\"", "'say \"hi\"'"},
      {"it's \"x\"", "[it's \"x\"]"},
      {"a\"b'c]d", "[a\"b'c]+\"]d\""},
      {"\"']", "[\"']+\"]\""},
      {"", "\"\""},
      // Bytes that break a line or end the file are CHR() pieces.
      {"A\x1A" "B", "\"A\"+CHR(26)+\"B\""},
      {"\x1A", "CHR(26)"},
      {"\r\nX", "CHR(13)+CHR(10)+\"X\""},
      {"a\"b'c]d\n", "[a\"b'c]+\"]d\"+CHR(10)"},
      // Several pieces in one run, and a run after a CHR() piece.
      {"\"']\"']", "[\"']+']\"'+\"']\""},
      {"x\n\"'][\"'", "\"x\"+CHR(10)+[\"']+'][\"'+\"'\""},
  };
  for (const auto& [text, quoted] : cases) EXPECT_EQ(QUOTESTR(text), quoted) << text;
}

// A breaking byte anywhere in a long run, between bytes that look alike to
// a quick scan (other control bytes, 0x1B, high bytes), is found: the text
// is cut exactly there.
TEST(CodegenQuote, EveryBreakingByteIsFoundWhereverItLies) {
  const std::string filler = "AB\x01\x19\x1B\x80\xFF\x7F\x9A cdefghij";
  for (unsigned char brk : {0x0A, 0x0D, 0x1A}) {
    for (size_t len = 0; len <= 40; ++len) {
      std::string base;
      for (size_t i = 0; i < len; ++i) base += filler[i % filler.size()];
      for (size_t at = 0; at <= len; ++at) {
        std::string text = base;
        text.insert(at, 1, static_cast<char>(brk));
        std::string want;
        if (at > 0) want += QUOTESTR(base.substr(0, at)) + "+";
        want += "CHR(" + std::to_string(brk) + ")";
        if (at < len) want += "+" + QUOTESTR(base.substr(at));
        ASSERT_EQ(QUOTESTR(text), want) << "length " << len << ", byte " << int(brk) << " at " << at;
      }
      ASSERT_EQ(QUOTESTR(base).find("CHR("), std::string::npos) << "length " << len;
    }
  }
}

// A null prg or fmt means that kind of output is not compared for the design.
struct Design {
  const char* name;
  void (*build)();
  const char* prg;
  const char* fmt;
};

void zapped() {}
void hello() { typeAt(2, 4, "HELLO"); }
void boxOnBlack() { addBox(5, 10, 3, 10, 0, 0x1F00); }
void boxOnBlue() {
  screenPlane.attr = 0x1700;
  addBox(5, 10, 3, 10, 0, 0x1F00);
}
void unsplit() { typeAt(4, 0, "AB   CD"); }
void split() {
  typeAt(4, 0, "AB   CD");
  addBox(4, 3, 2, 1, 0, 0x4F00);
}
void someFields() {
  addField("CUST", 'C', 8, 1, 4, 10);
  addField("NAME", 'C', 5, 0, 2, 70, "@!");
  addField("AGE", 'N', 3, 0, 4, 2, "999", 0);
  addField("OK", 'L', 1, 0, 6, 0);
  addField("X", 'M', 4, 0, 7, 0, "");
}
void numbers() {
  addField("TOTAL", 'N', 7, 1, 6, 10);
  addField("QTY", 'N', 3, 0, 3, 10);
  addField("RATE", 'N', 4, 0, 4, 10, "@Z");
  addField("SUM", 'N', 6, 0, 5, 10, "999.99");
  addField("SHOWN", 'N', 2, 0, 7, 10, nullptr, 0);
}
void controls() {
  typeAt(2, 4, "BEFORE\x1A" "AFTER");
  typeAt(3, 0, "\rX");
  typeAt(4, 0, "say \"hi\"\n");
  addField("BORN", 'D', 8, 0, 8, 0);
}
void quotes() {
  typeAt(1, 0, "say \"hi\"");
  typeAt(2, 0, "it's \"x\"");
  typeAt(3, 0, "a\"b'c]d");
  addField("Q", 'C', 2, 1, 9, 0, "X\"X");
}

TEST(CodegenOutput, DesignsGiveTheFixtureText) {
  const Design designs[] = {
      {"zapped", zapped, "zapped.prg", "zapped.fmt"},
      {"hello", hello, "hello.prg", "hello.fmt"},
      {"box on black", boxOnBlack, "box_black.prg", nullptr},
      {"box on blue", boxOnBlue, "box_blue.prg", nullptr},
      {"two words", unsplit, "unsplit.prg", nullptr},
      {"split by a box cell", split, "split.prg", "split.fmt"},
      {"fields", someFields, "fields.prg", "fields.fmt"},
      {"numeric memory variables", numbers, "numbers.prg", "numbers.fmt"},
      {"quotes", quotes, nullptr, "quotes.fmt"},
      {"control bytes and a date", controls, "controls.prg", "controls.fmt"},
  };
  for (const auto& d : designs) {
    freshEditor();
    d.build();
    if (d.prg) {
      EXPECT_EQ(GENTEXT(KIND_PRG), fixtureText(d.prg)) << d.name;
    }
    if (d.fmt) {
      EXPECT_EQ(GENTEXT(KIND_FMT), fixtureText(d.fmt)) << d.name;
    }
  }
}

TEST(CodegenOutput, MrdNamesTheImageAfterTheScreenDirectory) {
  freshEditor();
  someFields();
  std::strcpy(settings.screenDir, "C:\\SCR\\");
  std::strcpy(outName, "C:\\SCR\\FORM.MRD");
  EXPECT_EQ(GENTEXT(KIND_MRD), fixtureText("fields.mrd"));
}

TEST(CodegenOutput, ImageAndExportOfTheDisplayedScreen) {
  freshEditor();
  hello();
  // The image and the export are taken from the display, so the design must be painted first. Rows
  // count from 0 here, and starting at 1 leaves the top line out.
  REPAINT(1, 0, 24, 80, COUNTPL());
  MESSAGE(0, "    GENERATING X.MRD ... ");  // the top line is not part of either file
  std::vector<uint8_t> sif(SIF_BYTES);
  BUILDSIF(sif.data());
  EXPECT_EQ(sif, fixture("hello.sif"));
  EXPECT_EQ(EXPORTBYTES(), fixture("hello.txt"));
}

// The cells the web page and the terminal text are made from are those of
// the screen image: its bytes read back as words, the top line blank.
TEST(CodegenOutput, TheExportedCellsAreThoseOfTheScreenImage) {
  freshEditor();
  for (int i = 0; i < SCREEN_CELLS; ++i) videoMem[i] = static_cast<uint16_t>(i * 2654435761u >> 7);
  std::vector<uint8_t> sif(SIF_BYTES);
  BUILDSIF(sif.data());
  uint16_t cells[SCREEN_CELLS];
  SCREENCELLS(cells);
  for (int i = 0; i < SCREEN_CELLS; ++i) {
    const uint8_t* cell = sif.data() + SIF_MAGIC_BYTES + 2 * i;
    ASSERT_EQ(cells[i], cell[0] | cell[1] << 8) << "cell " << i;
  }
}

TEST(CodegenOutput, GenerationLeavesTheDesignAlone) {
  freshEditor();
  buildSample();
  REPAINT(1, 0, 24, 80, COUNTPL());
  std::string screen = screenText();
  int count = COUNTPL();
  GENTEXT(KIND_PRG);
  GENTEXT(KIND_FMT);
  EXPECT_EQ(COUNTPL(), count);
  // Painting again brings any change that generation made to the planes onto the display, where
  // the comparison can see it.
  REPAINT(1, 0, 24, 80, COUNTPL());
  // Offset 81 skips the 80 characters of the top line and the separator after them.
  EXPECT_EQ(screenText().substr(81), screen.substr(81));
}

}  // namespace
}  // namespace pano::test
