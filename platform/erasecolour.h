// Whether the terminal's erase commands fill with the pen's background even
// where its terminfo entry lacks bce: the knowledge of one multiplexer that
// terminfo does not carry.
#pragma once

namespace pano {

// term is TERM; tmux and sty are the values of $TMUX and $STY (null when
// unset). tmux fills an erased cell with the background of the current pen
// whatever terminal it runs in (its grid keeps the colour and it redraws
// the outer terminal itself), but its entries (tmux-*, and screen-* when it
// is configured with them) carry no bce. GNU screen keeps bce off unless its
// user turns it on, so an entry of its own name is trusted only inside tmux
// and outside any screen session ($STY is set in every screen window).
bool ERASEKEEPSBACKGROUND(const char* term, const char* tmux, const char* sty);

}  // namespace pano
