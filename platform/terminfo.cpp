// Reading the terminal's terminfo entry through ncurses' terminfo layer. Kept
// apart because term.h defines macros for every capability name.
// Our own headers come first: term.h's macros must not reach them.
#include "platform/terminal.h"
#include "platform/erasecolour.h"
#include "platform/keymodes.h"
#include "platform/mousereport.h"

#include <curses.h>
#include <term.h>

#include <cstdlib>
#include <cstring>

namespace pano {

namespace {

bool present(const char* s) { return s && s != reinterpret_cast<char*>(-1); }

// The capability's string without its "$<n>" padding, which only slow
// hardware terminals need.
std::string capString(const char* name) {
  const char* s = tigetstr(const_cast<char*>(name));
  std::string r;
  if (!present(s)) return r;
  for (const char* p = s; *p; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* end = std::strchr(p, '>');
      if (end) {
        p = end;
        continue;
      }
    }
    r += *p;
  }
  return r;
}

std::string setupError(int err, const char* term) {
  if (!term || !*term) return "pano: TERM is not set; set it to the type of this terminal";
  if (err == 0) return std::string("pano: unknown terminal type '") + term + "' (no terminfo entry)";
  if (err == -1) return "pano: the terminfo database cannot be found";
  return std::string("pano: the terminal type '") + term + "' cannot be used";
}

}  // namespace

bool LOADTERMINFO(const char* term, int fd, TerminalSetup& setup, std::string& error) {
  const char* name = term ? term : std::getenv("TERM");
  if (!name || !*name) {
    error = setupError(0, name);
    return false;
  }
  int err = 0;
  // With an error return ncurses reports instead of exiting by itself.
  if (setupterm(const_cast<char*>(name), fd, &err) != OK) {
    error = setupError(err, name);
    return false;
  }
  // The writer speaks ANSI (ECMA-48) cursor and colour sequences.
  bool ok = capString("cup").rfind("\x1b[", 0) == 0;
  if (ok) {
    int colors = tigetnum(const_cast<char*>("colors"));
    setup.caps.colors = colors > 0 ? colors : 0;
    setup.caps.wrapPending = tigetflag(const_cast<char*>("xenl")) > 0;
    setup.caps.saveRestore = capString("sc") == "\x1b" "7" && capString("rc") == "\x1b" "8";
    setup.caps.columnAddress = capString("hpa") == "\x1b[%i%p1%dG";
    setup.caps.rowAddress = capString("vpa") == "\x1b[%i%p1%dd";
    setup.caps.eraseDown = capString("ed") == "\x1b[J";
    setup.caps.eraseLine = capString("el") == "\x1b[K";
    setup.caps.eraseChars = capString("ech") == "\x1b[%p1%dX";
    setup.caps.bce = tigetflag(const_cast<char*>("bce")) > 0 ||
                     ERASEKEEPSBACKGROUND(name, std::getenv("TMUX"), std::getenv("STY"));
    setup.keys = BUILDKEYTABLE([](const char* cap) -> const char* {
      const char* s = tigetstr(const_cast<char*>(cap));
      return present(s) ? s : nullptr;
    });
    setup.smcup = capString("smcup");
    setup.rmcup = capString("rmcup");
    setup.smkx = capString("smkx");
    setup.rmkx = capString("rmkx");
    setup.sgr0 = capString("sgr0");
    setup.cnorm = capString("cnorm");
    // A terminal that does not know the mode ignores it.
    setup.pasteOn = PASTEMODEON();
    setup.pasteOff = PASTEMODEOFF();
    // Only where there is an alternate screen to ask it in: the consoles
    // without one read CSI u as "restore cursor".
    if (!setup.smcup.empty()) {
      setup.keysOn = KEYREPORTON();
      setup.keysOff = KEYREPORTOFF();
      // The mouse rides on the same requests, so that every way out that
      // takes the key reports back takes the mouse tracking back too.
      if (MOUSEWANTED(std::getenv("PANO_MOUSE"), present(tigetstr(const_cast<char*>("kmous"))))) {
        setup.keysOn += MOUSEON();
        setup.keysOff = MOUSEOFF() + setup.keysOff;
      }
    }
  }
  del_curterm(cur_term);
  if (!ok) error = std::string("pano: the terminal type '") + name + "' has no ANSI cursor addressing";
  return ok;
}

}  // namespace pano
