// The terminal key decoder: bytes from the terminal and clock ticks in,
// KeyCodes out. It does no I/O and reads no clock, so every escape timing
// case is a plain unit test; the terminal backend feeds it.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/keys.h"
#include "platform/mousereport.h"

namespace pano {

// Byte sequence -> KeyCode.
using KeyTable = std::map<std::string, KeyCode>;

// The sequences of the common terminals (xterm and its kin, tmux, screen,
// the Linux console), known without asking terminfo.
const KeyTable& COMMONKEYS();
// The terminal's own entries first (lookup(capname) gives the terminfo string
// or nullptr), then the common sequences where those bytes are still free.
KeyTable BUILDKEYTABLE(const std::function<const char*(const char*)>& lookup);
// KeyCode of Alt with the key that sends c (0x80 | PC scan code), or 0.
KeyCode ALTKEY(unsigned char c);

// How long a lone Esc at the end of what the terminal sent waits for the
// rest of a sequence. Bytes of one read belong together whatever the grace:
// Esc and a letter in one read are an Alt key.
constexpr int ESCAPE_GRACE_MS = 5;

class KeyDecoder {
 public:
  explicit KeyDecoder(KeyTable table, int escapeGraceMs = ESCAPE_GRACE_MS);

  // What one read from the terminal gave, received at nowMs.
  void Add(const unsigned char* bytes, size_t count, int64_t nowMs);
  // One byte as a read of its own.
  void Add(unsigned char byte, int64_t nowMs) { Add(&byte, 1, nowMs); }
  // Resolves a waiting partial sequence once its grace has passed (a lone
  // Esc becomes 0x1B, Esc-[ Alt-[, a cut-off sequence is dropped).
  void Timeout(int64_t nowMs);

  // A partial sequence waits for more bytes until Deadline(); so does a
  // paste, which a silent terminal ends there.
  bool Pending() const { return !buf.empty() || inPaste; }
  int64_t Deadline() const { return deadline; }

  bool HasKey() const { return !keys.empty(); }
  // A character of text comes marked (TEXTKEY): a typed û is KEY_TEXT|0x96,
  // Alt-U 0x96.
  KeyCode NextKey();
  // What came with the KEY_PASTE or KEY_FOREIGN that NextKey gave last: the
  // pasted bytes as the terminal sent them, or the character's UTF-8.
  const std::string& KeyText() const { return lastText; }
  // The report of the KEY_MOUSE that NextKey gave last.
  const MouseReport& LastMouse() const { return lastMouse; }

 private:
  enum class Match { COMPLETE, PARTIAL, NOT_MINE };
  void feed(unsigned char byte);
  void feedFresh(unsigned char byte);
  void feedUtf8(unsigned char byte);
  void feedEscape(unsigned char byte);
  void dropSequence(size_t length);
  Match lookup(KeyCode& key) const;
  void emit(KeyCode k) { keys.push_back(k); }
  void emitText(char32_t cp);
  void emitLatin1(const std::string& bytes);
  void emitPlain(unsigned char byte);
  void feedPaste(unsigned char byte);
  void keepPasted(const char* bytes, size_t count);
  void endPaste();
  bool emitReported(const std::string& sequence);
  void emitModified(uint32_t code, int modifiers);

  // The table as a tree of bytes: node 0 is the empty sequence, `key` is
  // set where a sequence of the table ends, and a node's children are a
  // chain of siblings in byte order (links are node + 1, 0 for none). A
  // node with many children (Esc [, Esc O) also has a row of 256 in
  // `wide`, each the child for that byte + 1 or 0.
  struct Node {
    KeyCode key = 0;
    bool complete = false;
    unsigned char byte = 0;  // the last byte of the node's sequence
    uint32_t firstChild = 0, nextSibling = 0;
    int32_t wideRow = -1;
  };
  void buildTree(const KeyTable& table);
  std::vector<Node> nodes;
  std::vector<uint32_t> wide;
  int delay;
  std::string buf;      // the partial escape sequence or UTF-8 character
  size_t utf8Need = 0;  // total length of the UTF-8 character in buf
  int64_t now = 0, deadline = 0;
  std::deque<KeyCode> keys;
  // The texts of the KEY_PASTE and KEY_FOREIGN keys waiting, in order.
  std::deque<std::string> texts;
  std::string lastText;
  std::deque<MouseReport> mice;  // one for each KEY_MOUSE in keys
  MouseReport lastMouse;
  // Inside a bracketed paste: its bytes so far, and how much of the end
  // marker the last bytes were.
  bool inPaste = false;
  std::string pasted;
  size_t endMatched = 0;
};

}  // namespace pano
