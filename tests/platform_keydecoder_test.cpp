// Key decoder over byte sequences recorded from xterm-256color,
// tmux-256color, screen-256color and the Linux console, with the terminfo
// strings those entries hold on this machine, and the escape timing.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/keydecoder.h"
#include "platform/keymodes.h"

namespace pano {
namespace {

using Caps = std::map<std::string, std::string>;
using Keys = std::vector<int>;

// infocmp -1x of each entry, key capabilities only.
const Caps xtermCaps = {
    {"kf1", "\x1bOP"}, {"kf2", "\x1bOQ"}, {"kf3", "\x1bOR"}, {"kf4", "\x1bOS"},
    {"kf5", "\x1b[15~"}, {"kf6", "\x1b[17~"}, {"kf7", "\x1b[18~"}, {"kf8", "\x1b[19~"},
    {"kf9", "\x1b[20~"}, {"kf10", "\x1b[21~"}, {"kcuu1", "\x1bOA"}, {"kcud1", "\x1bOB"},
    {"kcub1", "\x1bOD"}, {"kcuf1", "\x1bOC"}, {"khome", "\x1bOH"}, {"kend", "\x1bOF"},
    {"kpp", "\x1b[5~"}, {"knp", "\x1b[6~"}, {"kich1", "\x1b[2~"}, {"kdch1", "\x1b[3~"},
    {"kcbt", "\x1b[Z"}, {"kLFT5", "\x1b[1;5D"}, {"kRIT5", "\x1b[1;5C"},
    {"kHOM5", "\x1b[1;5H"}, {"kEND5", "\x1b[1;5F"}, {"kbs", "\x7f"}};

Caps tmuxCaps() {
  Caps c = xtermCaps;
  c["khome"] = "\x1b[1~";
  c["kend"] = "\x1b[4~";
  return c;
}

// With these four names gone the lookup finds nothing for them, so the Ctrl cursor keys can be
// decoded only from the sequences BUILDKEYTABLE adds by itself.
Caps screenCaps() {  // no modified-cursor entries at all
  Caps c = tmuxCaps();
  for (const char* n : {"kLFT5", "kRIT5", "kHOM5", "kEND5"}) c.erase(n);
  return c;
}

// F1 to F5 carry a second bracket after Esc [, so a reader that ended the sequence there would
// stop one byte early. Shift-Tab is Esc Tab, the very bytes that mean Alt-Tab under xtermCaps.
const Caps linuxCaps = {
    {"kf1", "\x1b[[A"}, {"kf2", "\x1b[[B"}, {"kf3", "\x1b[[C"}, {"kf4", "\x1b[[D"},
    {"kf5", "\x1b[[E"}, {"kf6", "\x1b[17~"}, {"kf7", "\x1b[18~"}, {"kf8", "\x1b[19~"},
    {"kf9", "\x1b[20~"}, {"kf10", "\x1b[21~"}, {"kcuu1", "\x1b[A"}, {"kcud1", "\x1b[B"},
    {"kcub1", "\x1b[D"}, {"kcuf1", "\x1b[C"}, {"khome", "\x1b[1~"}, {"kend", "\x1b[4~"},
    {"kpp", "\x1b[5~"}, {"knp", "\x1b[6~"}, {"kich1", "\x1b[2~"}, {"kdch1", "\x1b[3~"},
    {"kcbt", "\x1b\t"}, {"kbs", "\x7f"}};

// Stands in for terminfo: a capability is asked for by name, and nullptr says the entry lacks it.
// The returned pointer reaches into a string owned by caps, so caps has to live through the call,
// as a temporary argument does.
KeyTable tableFor(const Caps& caps) {
  return BUILDKEYTABLE([&](const char* name) -> const char* {
    auto it = caps.find(name);
    return it == caps.end() ? nullptr : it->second.c_str();
  });
}

// Feeds every byte at one instant, then lets the escape delay pass.
Keys decode(const KeyTable& table, const std::string& bytes) {
  KeyDecoder d(table);
  for (unsigned char c : bytes) d.Add(c, 0);
  // Settles what the last byte left open: a trailing Esc [ becomes Alt-[ (0x9A) and a lone Esc
  // becomes KEY_ESC. Without this call they would be missing from the result.
  d.Timeout(1000);
  Keys out;
  while (d.HasKey()) out.push_back(d.NextKey());
  return out;
}

struct Recorded {
  const char* what;
  std::string bytes;
  Keys keys;
};

// Keys every terminal sends alike (control characters, UTF-8, Alt letters).
const std::vector<Recorded> anyTerminal = {
    {"plain text", "aZ9 ", {'a', 'Z', '9', ' '}},
    {"Backspace as DEL and as ^H", "\x7f\x08", {KEY_BS, KEY_BS}},
    {"control characters raw", "\x03\x13\x11\x1a\x0d\x0a\x17\x01",
     {0x03, 0x13, 0x11, 0x1A, 0x0D, 0x0A, 0x17, 0x01}},
    {"UTF-8 of code page 437 glyphs, marked as text", "\xc3\xa9\xe2\x95\x90\xe2\x98\xba",
     {0x82 | KEY_TEXT, 0xCD | KEY_TEXT, 0x01 | KEY_TEXT}},
    {"look-alikes: no-break space, quotes, dashes, ellipsis",
     "\xc2\xa0\xe2\x80\x9c\xe2\x80\x99\xe2\x80\x93\xe2\x80\x94\xe2\x80\xa6",
     {' ', '"', '\'', '-', '-', '.', '.', '.'}},
    {"UTF-8 outside the code page refused", "a\xe2\x82\xac" "b\xf0\x9f\x98\x80" "c",
     {'a', KEY_FOREIGN, 'b', KEY_FOREIGN, 'c'}},
    // Ã is not in the code page, ÿ is; C1 controls are nothing.
    {"bytes that are not UTF-8 are an 8-bit terminal's text", "\xc3" "a\x80\xff" "b",
     {KEY_FOREIGN, 'a', 0x98 | KEY_TEXT, 'b'}},
    {"Alt letters", "\x1b" "e\x1bs\x1b" "d\x1b" "f\x1bh\x1b" "b\x1bm",
     {KEY_ALT_E, KEY_ALT_S, KEY_ALT_D, KEY_ALT_F, KEY_ALT_H, KEY_ALT_B, KEY_ALT_M}},
    {"Alt with Shift is the same key", "\x1b" "E\x1bM", {KEY_ALT_E, KEY_ALT_M}},
    {"Alt digits are F1..F10, others PC codes", "\x1b" "1\x1b" "8\x1b" "0\x1b=\x1b!\x1b[",
     {KEY_F1, KEY_F8, KEY_F10, 0x83, 0xF8, 0x9A}},
    // Alt-Backspace is undo; it must not be the letter that UTF-8 gives 0x8E.
    {"Alt-Backspace as DEL and as ^H, apart from the letter", "\x1b\x7f\x1b\x08\xc3\x84",
     {KEY_ALT_BS, KEY_ALT_BS, 0x8E | KEY_TEXT}},
    {"Alt-U and Alt-R", "\x1bu\x1bR", {KEY_ALT_U, KEY_ALT_R}},
    {"Esc Esc is two Escs", "\x1b\x1b", {KEY_ESC, KEY_ESC}},
    {"Esc then a control character", "\x1b\x03", {KEY_ESC, 0x03}},
    {"unknown CSI swallowed whole", "\x1b[99~x\x1b[>0;12;5cz\x1b[1;2Ay", {'x', 'z', 'y'}},
    {"unknown SS3 swallowed", "\x1bOxq\x1bO2Qr", {'q', 'r'}},
    {"Shift-Tab", "\x1b[Z", {KEY_SHIFT_TAB}},
};

void expectRecorded(const KeyTable& table, const std::vector<Recorded>& cases, const char* term) {
  for (const auto& r : cases) EXPECT_EQ(decode(table, r.bytes), r.keys) << term << ": " << r.what;
}

// Some rows hold forms that xtermCaps does not list, such as Esc [ A beside its Esc O A, so
// terminfo entries and built-in sequences are tested together. Esc Tab is free for Alt-Tab because
// kcbt is Esc [ Z here.
TEST(KeyDecoder, XtermSequences) {
  std::vector<Recorded> xterm = {
      {"F1-F10", "\x1bOP\x1bOQ\x1bOR\x1bOS\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~",
       {KEY_F1, KEY_F2, KEY_F3, KEY_F4, KEY_F5, KEY_F6, KEY_F7, KEY_F8, KEY_F9, KEY_F10}},
      {"arrows, keypad mode and normal mode", "\x1bOA\x1bOB\x1bOD\x1bOC\x1b[A\x1b[D",
       {KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT, KEY_UP, KEY_LEFT}},
      {"Home End both forms", "\x1bOH\x1bOF\x1b[H\x1b[F", {KEY_HOME, KEY_END, KEY_HOME, KEY_END}},
      {"PgUp PgDn Ins Del", "\x1b[5~\x1b[6~\x1b[2~\x1b[3~", {KEY_PGUP, KEY_PGDN, KEY_INS, KEY_DEL}},
      {"Ctrl cursor keys", "\x1b[1;5D\x1b[1;5C\x1b[1;5H\x1b[1;5F",
       {KEY_CTRL_LEFT, KEY_CTRL_RIGHT, KEY_CTRL_HOME, KEY_CTRL_END}},
      {"Alt-Tab is not Shift-Tab here", "\x1b\t", {0xA5}},
  };
  KeyTable t = tableFor(xtermCaps);
  expectRecorded(t, xterm, "xterm-256color");
  expectRecorded(t, anyTerminal, "xterm-256color");
}

// What tmux sends to a pane (keypad mode set), for both tmux's own entry and
// screen's, which lacks the modified keys.
std::vector<Recorded> tmuxRecorded() {
  return {
      {"F1-F10", "\x1bOP\x1bOS\x1b[15~\x1b[21~", {KEY_F1, KEY_F4, KEY_F5, KEY_F10}},
      {"Home End", "\x1b[1~\x1b[4~", {KEY_HOME, KEY_END}},
      {"arrows", "\x1bOA\x1bOB\x1bOC\x1bOD", {KEY_UP, KEY_DOWN, KEY_RIGHT, KEY_LEFT}},
      {"Ctrl cursor keys", "\x1b[1;5D\x1b[1;5C\x1b[1;5H\x1b[1;5F",
       {KEY_CTRL_LEFT, KEY_CTRL_RIGHT, KEY_CTRL_HOME, KEY_CTRL_END}},
      {"PgUp PgDn Ins Del", "\x1b[5~\x1b[6~\x1b[2~\x1b[3~", {KEY_PGUP, KEY_PGDN, KEY_INS, KEY_DEL}},
  };
}

TEST(KeyDecoder, TmuxSequences) {
  KeyTable t = tableFor(tmuxCaps());
  expectRecorded(t, tmuxRecorded(), "tmux-256color");
  expectRecorded(t, anyTerminal, "tmux-256color");
}

TEST(KeyDecoder, ScreenSequencesWithoutModifiedKeyEntries) {
  KeyTable t = tableFor(screenCaps());
  expectRecorded(t, tmuxRecorded(), "screen-256color");
  expectRecorded(t, anyTerminal, "screen-256color");
}

// In the last row one more byte belongs to Esc [ [ even though it names no key, so Z disappears
// and only q is delivered. Ending the sequence at the second bracket would let Z through as typed
// text.
TEST(KeyDecoder, LinuxConsoleSequences) {
  std::vector<Recorded> linuxKeys = {
      {"F1-F5 of the console", "\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E",
       {KEY_F1, KEY_F2, KEY_F3, KEY_F4, KEY_F5}},
      {"F6-F10", "\x1b[17~\x1b[21~", {KEY_F6, KEY_F10}},
      {"arrows", "\x1b[A\x1b[B\x1b[C\x1b[D", {KEY_UP, KEY_DOWN, KEY_RIGHT, KEY_LEFT}},
      {"Home End Ins Del", "\x1b[1~\x1b[4~\x1b[2~\x1b[3~", {KEY_HOME, KEY_END, KEY_INS, KEY_DEL}},
      {"its Shift-Tab is Esc Tab", "\x1b\t", {KEY_SHIFT_TAB}},
      {"an unknown Esc [ [ sequence is dropped", "\x1b[[Zq", {'q'}},
  };
  expectRecorded(tableFor(linuxCaps), linuxKeys, "linux");
}

// Every lookup answers nullptr, so each key found comes from the sequences BUILDKEYTABLE supplies
// itself. They cover several terminals at once: Home is both Esc O H and Esc [ 1 ~.
TEST(KeyDecoder, CommonTableWorksWithoutTerminfo) {
  KeyTable t = tableFor({});
  expectRecorded(t, tmuxRecorded(), "no terminfo");
  EXPECT_EQ(decode(t, "\x1bOH\x1bOF\x1b[[A"), (Keys{KEY_HOME, KEY_END, KEY_F1}));
}

// Esc [ A is Up when no entry claims it, as the arrow row of the xterm test shows. Here kf1 claims
// it and must replace that meaning.
TEST(KeyDecoder, TerminfoEntryWinsOverCommonSequence) {
  KeyTable t = tableFor({{"kf1", "\x1b[A"}});
  EXPECT_EQ(decode(t, "\x1b[A"), Keys{KEY_F1});
}

// Every sequence of a table is its own key, sent alone or amid others,
// unless a shorter sequence of the table begins it: that one is complete
// first and wins, and the rest is read as what follows.
TEST(KeyDecoder, EverySequenceOfTheTable) {
  for (const Caps* caps : {&xtermCaps, &linuxCaps}) {
    KeyTable table = tableFor(*caps);
    for (const auto& [seq, key] : table) {
      bool shadowed = false;
      // Looks up every proper prefix, from the first byte to all but the last. For Esc O P Q those
      // are Esc, Esc O and Esc O P; a hit means the full sequence can never complete, so it is
      // skipped.
      for (size_t len = 1; len < seq.size(); ++len) shadowed |= table.count(seq.substr(0, len)) > 0;
      if (shadowed) continue;
      EXPECT_EQ(decode(table, seq), Keys{key}) << seq.substr(1);
      EXPECT_EQ(decode(table, "a" + seq + seq + "b"), (Keys{'a', key, key, 'b'})) << seq.substr(1);
    }
  }
  KeyTable nested = {{"\x1bOP", KEY_F1}, {"\x1bOPQ", KEY_F2}};
  EXPECT_EQ(decode(nested, "\x1bOPQ"), (Keys{KEY_F1, 'Q'}));
}

TEST(KeyDecoder, EscapeTiming) {
  // One decoder with a 25 ms delay serves all the steps below, so each step has to empty the queue
  // and leave nothing pending, and its times start after those of the step before.
  KeyDecoder d(tableFor(tmuxCaps()), 25);
  auto take = [&] {
    Keys out;
    while (d.HasKey()) out.push_back(d.NextKey());
    return out;
  };
  d.Add(0x1b, 100);
  d.Timeout(124);
  EXPECT_TRUE(take().empty()) << "Esc waits for the escape delay";
  EXPECT_TRUE(d.Pending());
  // The Esc came at 100, and 100 + 25 = 125. The limit is inclusive: Timeout(124) changes nothing,
  // Timeout(125) delivers the key.
  EXPECT_EQ(d.Deadline(), 125);
  d.Timeout(125);
  EXPECT_EQ(take(), Keys{KEY_ESC}) << "Esc alone after the delay";
  EXPECT_FALSE(d.Pending());

  d.Add(0x1b, 200);
  d.Add('e', 220);
  EXPECT_EQ(take(), Keys{KEY_ALT_E}) << "a letter within the delay makes an Alt key";

  d.Add(0x1b, 300);
  // 30 ms is past the delay and no Timeout came in between, so Add itself must close the waiting
  // Esc by comparing times. In the step before only 20 ms had passed, and the two joined.
  d.Add('e', 330);
  EXPECT_EQ(take(), (Keys{KEY_ESC, 'e'})) << "a letter after the delay is its own key";

  d.Add(0x1b, 400);
  d.Add('[', 401);
  d.Timeout(500);
  EXPECT_EQ(take(), Keys{0x9A}) << "Esc [ alone is Alt-[";

  d.Add(0x1b, 600);
  d.Add('[', 601);
  d.Add('1', 601);
  d.Add(';', 601);
  // Esc [ 1 ; has gone too far to be read as Alt-[ and text, so its four bytes are thrown away
  // when the delay ends. Otherwise they would turn up as stray typed characters.
  d.Timeout(700);
  d.Add('x', 701);
  EXPECT_EQ(take(), Keys{'x'}) << "a sequence cut off by the delay is dropped whole";

  for (unsigned char c : std::string("\x1b[1;5C")) d.Add(c, 800 + c % 3);
  EXPECT_EQ(take(), Keys{KEY_CTRL_RIGHT}) << "a sequence split over reads";
  EXPECT_FALSE(d.Pending());

  // 0xE2 opens a three-byte UTF-8 character, so the decoder has to wait for more. When nothing
  // follows, the byte is read as Latin-1, where it is â, and that letter is 0x83 in code page 437.
  d.Add(0xE2, 900);
  d.Timeout(1000);
  d.Add('y', 1000);
  EXPECT_EQ(take(), (Keys{0x83 | KEY_TEXT, 'y'})) << "a lone lead byte is an 8-bit terminal's letter";
}

TEST(KeyDecoder, AltCodesOfThePcKeyboard) {
  const std::pair<char, int> cases[] = {
      {'q', 0x90}, {'p', 0x99}, {'a', 0x9E}, {'l', 0xA6}, {'z', 0xAC}, {'m', 0xB2},
      {'2', KEY_F2}, {'9', KEY_F9}, {'0', KEY_F10}, {'-', 0x82}, {'@', 0xF9}, {']', 0x9B}, {'\'', 0xA8},
      {'`', 0xA9}, {'\\', 0xAB}, {',', 0xB3}, {'/', 0xB5}, {'?', 0xB5}, {'\r', 0x9C}};
  for (auto [c, code] : cases) EXPECT_EQ(ALTKEY(c), code) << "Alt-" << c;
  // Zero means there is no such Alt key. This agrees with the anyTerminal row in which Esc
  // followed by 0x03 stays two keys.
  EXPECT_EQ(ALTKEY(' '), 0);
  EXPECT_EQ(ALTKEY(0x03), 0);
}

}  // namespace
}  // namespace pano

namespace pano {
namespace {

// Reads as they arrive: the bytes of each read and the time it came.
struct Read {
  // A whole read shares one arrival time, and its end is itself information: an Esc that ends a
  // read may be a lone key, while one with a letter behind it in the same read is an Alt key.
  std::string bytes;
  int64_t atMs;
};

// Collects keys after each read, then moves the clock to endMs. A key still held back at that
// moment is simply absent from the result.
Keys decodeReads(const std::vector<Read>& reads, int graceMs, int64_t endMs) {
  KeyDecoder d(tableFor(xtermCaps), graceMs);
  Keys out;
  auto take = [&] {
    while (d.HasKey()) out.push_back(d.NextKey());
  };
  for (const Read& r : reads) {
    d.Add(reinterpret_cast<const unsigned char*>(r.bytes.data()), r.bytes.size(), r.atMs);
    take();
  }
  d.Timeout(endMs);
  take();
  return out;
}

TEST(KeyDecoder, ReadsKeepTheirBoundariesAndTimes) {
  struct Case {
    const char* what;
    std::vector<Read> reads;
    int graceMs;
    int64_t endMs;
    Keys keys;
  };
  // The gap between reads, the grace and the end decide each row. A gap of 80 ms joins under a
  // grace of 100, while 400 does not under 300. A lone Esc at 10 with a grace of 5 is due at 15,
  // so an end of 14 yields no keys. With a grace of 0, Esc m in one read must still join, since no
  // time passes within a read.
  const Case cases[] = {
      {"Esc and a letter 400 ms apart are two keys", {{"\x1b", 0}, {"y", 400}}, 5, 1000, {KEY_ESC, 'y'}},
      {"the same with a long grace", {{"\x1b", 0}, {"y", 400}}, 300, 1000, {KEY_ESC, 'y'}},
      {"Esc and a letter in one read are an Alt key", {{"\x1by", 0}}, 5, 1000, {0x95}},
      {"whatever the grace", {{"\x1bm\x1b" "b", 0}}, 0, 1000, {KEY_ALT_M, KEY_ALT_B}},
      {"Esc alone is Esc once the grace is over", {{"\x1b", 10}}, 5, 15, {KEY_ESC}},
      {"but not before", {{"\x1b", 10}}, 5, 14, {}},
      {"no grace: at once", {{"\x1b", 10}}, 0, 10, {KEY_ESC}},
      {"a letter within the grace still joins the Esc", {{"\x1b", 0}, {"y", 3}}, 5, 1000, {0x95}},
      {"a longer ESCDELAY joins later letters", {{"\x1b", 0}, {"y", 80}}, 100, 1000, {0x95}},
      {"a sequence split over reads within the grace", {{"\x1b[", 0}, {"1;5C", 2}}, 5, 1000, {KEY_CTRL_RIGHT}},
      {"typed ahead in order", {{"\x1b", 0}, {"y", 400}, {"\x1b", 800}, {"\x1bOP", 1200}}, 5, 2000,
       {KEY_ESC, 'y', KEY_ESC, KEY_F1}},
  };
  for (const Case& c : cases) EXPECT_EQ(decodeReads(c.reads, c.graceMs, c.endMs), c.keys) << c.what;
}

TEST(KeyDecoder, UnambiguousKeyReports) {
  // The key's code comes first, and the second number is 1 plus the modifier bits: Shift 1, Alt 2,
  // Ctrl 4. So 121;3 is y with Alt, giving 0x95 as Esc y does; 99;5 is c with Ctrl, giving 99 & 31
  // = 3; and 99;7 has both, which becomes Esc and then 3. The modifyOtherKeys form starts with 27
  // and puts the modifier before the code: 27;3;121 is Alt-Y again.
  const std::vector<Recorded> reports = {
      {"Esc", "\x1b[27u", {KEY_ESC}},
      {"Esc twice, and Alt-Esc", "\x1b[27u\x1b[27u\x1b[27;3u", {KEY_ESC, KEY_ESC, KEY_ESC, KEY_ESC}},
      {"Alt letters, with Shift too", "\x1b[121;3u\x1b[109;3u\x1b[101;4u", {0x95, KEY_ALT_M, KEY_ALT_E}},
      {"Ctrl letters are control characters", "\x1b[99;5u\x1b[122;5u\x1b[119;5u", {0x03, KEY_CTRL_Z, KEY_CTRL_W}},
      {"Ctrl-Alt is Esc and the control character", "\x1b[99;7u", {KEY_ESC, 0x03}},
      {"Enter Tab Backspace with modifiers", "\x1b[13;3u\x1b[9;2u\x1b[127;3u\x1b[13;2u",
       {0x9C, KEY_SHIFT_TAB, KEY_ALT_BS, KEY_ENTER}},
      {"Alt digits are F1 and F10", "\x1b[49;3u\x1b[48;3u", {KEY_F1, KEY_F10}},
      {"keypad keys", "\x1b[57399u\x1b[57414u\x1b[57417u\x1b[57424u\x1b[57413u",
       {'0', KEY_ENTER, KEY_LEFT, KEY_END, '+'}},
      {"F1-F4 in CSI form", "\x1b[P\x1b[Q\x1b[R\x1b[S", {KEY_F1, KEY_F2, KEY_F3, KEY_F4}},
      {"a character of the code page", "\x1b[233;3u", {0x82 | KEY_TEXT}},
      {"a character outside it", "\x1b[8364u", {KEY_FOREIGN}},
      {"other reports and unknown keys dropped", "a\x1b[?1u\x1b[57441;2u\x1b[1114111ub", {'a', 'b'}},
      {"xterm's modifyOtherKeys", "\x1b[27;3;121~\x1b[27;5;99~\x1b[27;2;13~\x1b[27;2;9~",
       {0x95, 0x03, KEY_ENTER, KEY_SHIFT_TAB}},
  };
  for (const char* term : {"xterm", "tmux"}) {
    KeyTable t = tableFor(std::string(term) == "xterm" ? xtermCaps : tmuxCaps());
    expectRecorded(t, reports, term);
  }
  // Such an Esc needs no grace: it is there at once.
  KeyDecoder d(tableFor(xtermCaps), 1000);
  std::string esc = "\x1b[27u";
  // No Timeout is called and the clock stays at 0, so a decoder that held this Esc back for its
  // 1000 ms grace would fail the check that follows.
  d.Add(reinterpret_cast<const unsigned char*>(esc.data()), esc.size(), 0);
  ASSERT_TRUE(d.HasKey());
  EXPECT_EQ(d.NextKey(), KEY_ESC);
  EXPECT_FALSE(d.Pending());
}

// A typed û and Alt-U are both 0x96: the decoder tells which came.
TEST(KeyDecoder, LettersTypedAsTextApartFromAltKeys) {
  constexpr int TYPED = KEY_TEXT;  // the mark of a key that came as text
  struct Case {
    const char* what;
    std::string bytes;
    Keys keys;
  };
  // 251 and 244 in the key reports are the Unicode numbers of û and ô, so they must carry the text
  // mark just as the UTF-8 bytes do, while 117 with modifier 3 is Alt-U and must not.
  const std::vector<Case> cases = {
      {"UTF-8 u, o with circumflex and o with diaeresis", "\xc3\xbb\xc3\xb4\xc3\xb6",
       {0x96 | TYPED, 0x93 | TYPED, 0x94 | TYPED}},
      {"Esc and the letter are the Alt keys", "\x1bu\x1br\x1bt\x1bU",
       {KEY_ALT_U, KEY_ALT_R, KEY_ALT_T, KEY_ALT_U}},
      {"alternating, the flag follows each key", "\xc3\xbb\x1bu\xc3\xbb" "u",
       {0x96 | TYPED, KEY_ALT_U, 0x96 | TYPED, 'u'}},
      {"Esc before the letter is Esc and the letter", "\x1b\xc3\xbb", {KEY_ESC, 0x96 | TYPED}},
      {"key reports of Alt-U and of the letter", "\x1b[117;3u\x1b[27;3;117~\x1b[251u\x1b[244;1u",
       {KEY_ALT_U, KEY_ALT_U, 0x96 | TYPED, 0x93 | TYPED}},
      {"any letter of the code page", "\xc3\xa9\xc3\xa1", {0x82 | TYPED, 0xA0 | TYPED}},
  };
  for (const Case& c : cases) {
    KeyDecoder d(tableFor(xtermCaps));
    d.Add(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size(), 0);
    d.Timeout(1000);
    Keys out;
    while (d.HasKey()) out.push_back(d.NextKey());
    EXPECT_EQ(out, c.keys) << c.what;
  }
}

// A bracketed paste is one key, KEY_PASTE, with its bytes as they came,
// however the reads cut it; Esc and control bytes inside it are its text.
TEST(KeyDecoder, BracketedPasteIsOneKeyWithItsBytes) {
  struct Case {
    const char* what;
    std::vector<std::string> reads;  // one read each, 1 ms apart
    Keys keys;
    std::vector<std::string> texts;  // of the KEY_PASTE keys, in order
  };
  const std::string begin = "\x1b[200~", end = "\x1b[201~";
  // Bytes that begin to match the end marker stay undecided until the match succeeds or fails. In
  // the partial row Esc [ 2 0 1 x fails at x and is text after all, and Esc [ 2 0 is followed at
  // once by the real marker, whose Esc must start a new match. An empty paste still yields its
  // KEY_PASTE, with an empty text.
  const std::vector<Case> cases = {
      {"text, line ends, tabs and keys' bytes inside", {"a" + begin + "x\r\ny\t\x1b[A\x1b\xc3\xa9" + end + "b"},
       {'a', KEY_PASTE, 'b'}, {"x\r\ny\t\x1b[A\x1b\xc3\xa9"}},
      {"the markers cut by reads", {"\x1b[20", "0~ab\x1b[2", "01", "~c"}, {KEY_PASTE, 'c'}, {"ab"}},
      {"a partial end marker is text", {begin + "a\x1b[201x\x1b[20" + end}, {KEY_PASTE}, {"a\x1b[201x\x1b[20"}},
      {"two pastes", {begin + "1" + end + begin + end}, {KEY_PASTE, KEY_PASTE}, {"1", ""}},
      {"a paste whose end never comes ends after a silence", {begin + "abc"}, {KEY_PASTE}, {"abc"}},
  };
  for (const Case& c : cases) {
    KeyDecoder d(tableFor(xtermCaps));
    int64_t now = 0;
    // Afterwards now is one past the last read: four reads come at 0, 1, 2 and 3, so the Timeout
    // below is at 5004, late enough to close a paste without an end marker.
    for (const std::string& r : c.reads) d.Add(reinterpret_cast<const unsigned char*>(r.data()), r.size(), now++);
    d.Timeout(now + 5000);
    Keys out;
    std::vector<std::string> texts;
    while (d.HasKey()) {
      out.push_back(d.NextKey());
      // The text is fetched directly after its key, before NextKey moves on; with two pastes
      // queued, each must give its own.
      if (out.back() == KEY_PASTE) texts.push_back(d.KeyText());
    }
    EXPECT_EQ(out, c.keys) << c.what;
    EXPECT_EQ(texts, c.texts) << c.what;
  }
  KeyDecoder d(tableFor(xtermCaps));
  const std::string open = begin + "abc";
  d.Add(reinterpret_cast<const unsigned char*>(open.data()), open.size(), 0);
  // 900 ms is far past the default Esc grace, so an open paste must follow a longer limit of its
  // own. With the last byte at 0, that limit lies above 900 and at most at 1000.
  d.Timeout(900);
  EXPECT_TRUE(d.Pending() && !d.HasKey()) << "a paste waits for its end a good while";
  d.Timeout(1000);
  EXPECT_TRUE(d.HasKey() && !d.Pending());
}

TEST(KeyDecoder, EscDelayFromTheEnvironment) {
  // Text that is missing, empty, negative or followed by other characters falls back to the
  // default, while 0 is a valid value meaning no wait. Too large a number is cut to 10000 rather
  // than refused.
  const std::pair<const char*, int> cases[] = {
      {nullptr, ESCAPE_GRACE_MS}, {"", ESCAPE_GRACE_MS}, {"0", 0}, {"25", 25}, {"1000", 1000},
      {"-3", ESCAPE_GRACE_MS}, {"12ms", ESCAPE_GRACE_MS}, {"99999999", 10000}};
  for (auto [text, ms] : cases) EXPECT_EQ(ESCAPEGRACE(text), ms) << (text ? text : "unset");
  EXPECT_LE(ESCAPE_GRACE_MS, 5);
}

}  // namespace
}  // namespace pano
