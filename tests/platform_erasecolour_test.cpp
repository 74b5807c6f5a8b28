#include "platform/erasecolour.h"

#include <gtest/gtest.h>

namespace pano {
namespace {

// Which terminals erase in the pen's background although their entry has no
// bce: tmux always; a screen entry only when tmux, and no GNU screen, runs it.
TEST(EraseColour, TmuxYesScreenOnlyInsideTmux) {
  struct Case {
    const char* term;
    const char* tmux;
    const char* sty;
    bool keeps;
  } cases[] = {
      {"tmux-256color", nullptr, nullptr, true},
      {"tmux", "/tmp/tmux-0/default,1,0", nullptr, true},
      {"screen-256color", "/tmp/tmux-0/default,1,0", nullptr, true},
      {"screen", "/tmp/tmux-0/default,1,0", nullptr, true},
      {"screen-256color", nullptr, nullptr, false},        // GNU screen, bce off by default
      {"screen", "", nullptr, false},
      {"screen-256color", "/tmp/t,1,0", "42.pts-1.host", false},  // screen inside tmux
      {"tmux-256color", "/tmp/t,1,0", "42.pts-1.host", false},    // tmux's entry set in screen
      {"xterm-256color", "/tmp/t,1,0", nullptr, false},    // its own entry decides
      {"linux", nullptr, nullptr, false},
      {nullptr, "/tmp/t,1,0", nullptr, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ERASEKEEPSBACKGROUND(c.term, c.tmux, c.sty), c.keeps)
        << (c.term ? c.term : "(null)") << " TMUX=" << (c.tmux ? c.tmux : "-")
        << " STY=" << (c.sty ? c.sty : "-");
}

}  // namespace
}  // namespace pano
