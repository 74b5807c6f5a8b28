// Headless backend for tests and benchmarks: keys come from a script, video
// memory is read directly, beeps and bells are counted, and the clock is
// virtual (sleeping advances it at once).
#pragma once
#include <deque>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/keys.h"
#include "platform/backend.h"

namespace pano {

// Thrown by readKey when the script has no keys left, so that a test can
// stop a session at any point and inspect it.
struct ScriptEnd : std::exception {
  const char* what() const noexcept override { return "key script exhausted"; }
};

class HeadlessBackend : public Backend {
  void pushWithText(int key, const std::string& t) {
    keys.push_back(key);
    texts.push_back(t);
  }
  void takeText();

 public:
  int readKey() override;
  bool keyWaiting() override { return !keys.empty(); }
  void setCursor(int row, int col) override { cursorRow = row; cursorCol = col; }
  void beep() override { ++beeps; }
  void bell() override { ++bells; }
  void flush() override { ++flushes; }
  int64_t nowMs() override { return clock; }
  void sleepMs(int ms) override { clock += ms; }
  int clockSecond() override { return static_cast<int>((clock / 1000) % 60); }

  void push(int key) { keys.push_back(key); }
  // A character that arrives as text, as a UTF-8 terminal sends û.
  void pushTyped(int key) { keys.push_back(TEXTKEY(static_cast<unsigned char>(key))); }
  // A paste as a terminal brackets it, and a character without a code page
  // 437 glyph: the key with its text.
  void pushPaste(const std::string& bytes) { pushWithText(KEY_PASTE, bytes); }
  void pushForeign(const std::string& utf8) { pushWithText(KEY_FOREIGN, utf8); }
  void push(std::initializer_list<int> ks) { for (int k : ks) keys.push_back(k); }
  void type(const std::string& text) { for (unsigned char c : text) keys.push_back(c); }
  // A mouse report, read as KEY_MOUSE with lastMouse set.
  void pushMouse(const MouseReport& m) {
    mice.push_back(m);
    keys.push_back(KEY_MOUSE);
  }
  void clear() {
    keys.clear();
    mice.clear();
    texts.clear();
    beeps = bells = flushes = 0;
    text.clear();
  }

  std::deque<int> keys;
  std::deque<MouseReport> mice;   // those of the KEY_MOUSE in keys
  std::deque<std::string> texts;  // those of the KEY_PASTE and KEY_FOREIGN in keys
  int beeps = 0, bells = 0, flushes = 0, keysRead = 0;
  int cursorRow = 0, cursorCol = 0;
  int64_t clock = 0;
};

// The backend used when none is set.
HeadlessBackend& headless();

}  // namespace pano
