// The platform seam: video memory that every subsystem writes, and the
// backend that mirrors it somewhere (a terminal, or nothing for tests),
// supplies keys, a clock and the bell. Nothing outside platform/ touches the
// tty; the rest of the program sees only this interface.
#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>

#include "core/limits.h"
#include "platform/mousereport.h"

namespace pano {

// The 80x25 text screen: character byte | attribute byte << 8, row-major.
extern uint16_t videoMem[SCREEN_CELLS];

class Backend {
 public:
  virtual ~Backend() = default;
  // Waits for the next KeyCode. Called with the display already current in
  // videoMem; the backend mirrors it before it blocks.
  virtual int readKey() = 0;
  // A character of text comes marked (TEXTKEY, core/keys.h): a typed û is
  // KEY_TEXT|0x96, Alt-U 0x96. What came with the KEY_PASTE or KEY_FOREIGN
  // that readKey gave last: the pasted bytes, or the character's UTF-8.
  const std::string& keyText() const { return text; }
  // The report behind the KEY_MOUSE that readKey gave last.
  const MouseReport& lastMouse() const { return mouse; }
  // True when a key can be read without waiting.
  virtual bool keyWaiting() = 0;
  // Takes in what was typed meanwhile, so that each key keeps the moment it
  // came; for long stretches without a key wait, such as movie playback.
  virtual void takeInput() {}
  // Hardware cursor, 0-based row and column.
  virtual void setCursor(int row, int col) = 0;
  // The error tone and the console bell.
  virtual void beep() = 0;
  virtual void bell() = 0;
  // Make the mirror show videoMem now (before a timed wait).
  virtual void flush() = 0;
  // Milliseconds of a monotonic clock, and a short sleep on it.
  virtual int64_t nowMs() = 0;
  virtual void sleepMs(int ms) = 0;
  // Wall-clock seconds (0..59), as the DOS clock gives them.
  virtual int clockSecond() = 0;

 protected:
  std::string text;
  MouseReport mouse;
};

Backend& backend();
void setBackend(Backend* b);  // nullptr selects the built-in headless backend

// Work the program can do while it waits for a key, once the screen is
// current: the editing loop names it before it reads its next key, the
// backend runs it once, just before it would block (the headless backend,
// whose keys are all there already, before it hands out the next one), and
// the loop clears it when the key has come.
using IdleWork = void (*)();
void SETIDLEWORK(IdleWork work);
void RUNIDLEWORK();  // runs the work named, if any, and clears it

// An internal error ends the program: FATAL writes its text on the screen and
// throws this; the front end restores the terminal, prints it and exits.
struct FatalError : std::runtime_error {
  explicit FatalError(const std::string& m) : std::runtime_error(m) {}
};

}  // namespace pano
