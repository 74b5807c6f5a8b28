// SGR mouse reports: the table of what the terminal sends and what it means,
// malformed reports refused, and the decoder keeping each report in order
// with the keys around it.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/keydecoder.h"
#include "platform/mousereport.h"

namespace pano {
namespace {

using K = MouseReport::Kind;

// Row comes before column here, while the report itself sends the column first: "0;20;10" is
// column 20, row 10, so it is written rep(kind, 0, 10, 20).
MouseReport rep(K kind, int button, int row, int col, bool shift = false, bool alt = false, bool ctrl = false) {
  MouseReport m;
  m.kind = kind;
  m.button = button;
  m.row = row;
  m.col = col;
  m.shift = shift;
  m.alt = alt;
  m.ctrl = ctrl;
  return m;
}

TEST(MouseReport, WhatEachReportMeans) {
  // The first number is a sum of bits: the low two are the button, 4 is shift, 8 alt, 16 ctrl, 32
  // motion and 64 the wheel. So 34 = 32 + 2 is a drag with button 2, and 24 = 8 + 16 is alt and
  // ctrl on button 0.
  const std::pair<const char*, std::optional<MouseReport>> cases[] = {
      {"\x1b[<0;20;10M", rep(K::PRESS, 0, 10, 20)},
      {"\x1b[<0;20;10m", rep(K::RELEASE, 0, 10, 20)},
      {"\x1b[<2;1;1M", rep(K::PRESS, 2, 1, 1)},
      {"\x1b[<32;80;25M", rep(K::DRAG, 0, 25, 80)},
      {"\x1b[<34;5;6M", rep(K::DRAG, 2, 6, 5)},
      {"\x1b[<4;3;4M", rep(K::PRESS, 0, 4, 3, true)},
      {"\x1b[<24;3;4M", rep(K::PRESS, 0, 4, 3, false, true, true)},
      {"\x1b[<64;7;8M", rep(K::WHEEL_UP, 0, 8, 7)},
      {"\x1b[<65;7;8M", rep(K::WHEEL_DOWN, 0, 8, 7)},
      {"\x1b[<35;7;8M", std::nullopt},  // motion without a button
      {"\x1b[<0;0;8M", std::nullopt},
      {"\x1b[<0;7M", std::nullopt},
      {"\x1b[<0;7;8;9M", std::nullopt},
      {"\x1b[<0;;8M", std::nullopt},
      {"\x1b[<0;99999;8M", std::nullopt},
      {"\x1b[0;7;8M", std::nullopt},
      {"\x1b[<0;7;8~", std::nullopt},
  };
  for (const auto& [seq, want] : cases) {
    MouseReport got;
    bool ok = MOUSEREPORT(seq, got);
    // The + 1 skips the escape byte, so a failure message prints as plain text.
    EXPECT_EQ(ok, want.has_value()) << seq + 1;
    if (ok && want) {
      EXPECT_EQ(got, *want) << seq + 1;
    }
  }
}

TEST(MouseReport, TheDecoderKeepsReportsInOrderWithTheKeys) {
  KeyDecoder d(COMMONKEYS());
  std::string in = "a\x1b[<0;20;10M\x1b[<32;21;10Mb\x1b[<0;21;10m";
  d.Add(reinterpret_cast<const unsigned char*>(in.data()), in.size(), 0);
  std::vector<KeyCode> keys;
  std::vector<MouseReport> mice;
  while (d.HasKey()) {
    keys.push_back(d.NextKey());
    // All the bytes were added before the first key is taken, so this must give the report of the
    // key just returned, not the newest one in the input.
    if (keys.back() == KEY_MOUSE) mice.push_back(d.LastMouse());
  }
  EXPECT_EQ(keys, (std::vector<KeyCode>{'a', KEY_MOUSE, KEY_MOUSE, 'b', KEY_MOUSE}));
  // Stops the test here on a wrong count, before the indexing below could run past the end.
  ASSERT_EQ(mice.size(), 3u);
  EXPECT_EQ(mice[0], rep(K::PRESS, 0, 10, 20));
  EXPECT_EQ(mice[1], rep(K::DRAG, 0, 10, 21));
  EXPECT_EQ(mice[2], rep(K::RELEASE, 0, 10, 21));
}

}  // namespace
}  // namespace pano
