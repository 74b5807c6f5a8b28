// KeyCodes: a keyboard character 0x01..0xFF is its own code; an extended key
// is 0x80 OR its PC scan code. These are the codes the program acts on.
#pragma once
#include <cstdint>

namespace pano {

using KeyCode = uint16_t;

enum : KeyCode {
  KEY_BS = 0x08,
  KEY_TAB = 0x09,
  KEY_CTRL_J = 0x0A,  // Ctrl-Enter / line feed
  KEY_ENTER = 0x0D,
  KEY_CTRL_U = 0x15,
  KEY_CTRL_W = 0x17,
  KEY_CTRL_Y = 0x19,
  KEY_CTRL_Z = 0x1A,
  KEY_ESC = 0x1B,
  // Alt-Backspace: the PC's own code (0x8E) is the letter Ä that a UTF-8
  // terminal sends, so it takes the DEL glyph's code, which no key sends (the
  // terminal's DEL byte is Backspace).
  KEY_ALT_BS = 0x7F,

  KEY_SHIFT_TAB = 0x8F,
  KEY_ALT_E = 0x92,
  KEY_ALT_R = 0x93,
  KEY_ALT_T = 0x94,
  KEY_ALT_U = 0x96,
  KEY_ALT_I = 0x97,  // insert a row
  KEY_ALT_O = 0x98,  // delete a row
  KEY_ALT_S = 0x9F,
  KEY_ALT_D = 0xA0,
  KEY_ALT_F = 0xA1,
  KEY_ALT_G = 0xA2,
  KEY_ALT_H = 0xA3,
  KEY_ALT_K = 0xA5,  // insert a column (Alt-Tab shares the PC code)
  KEY_ALT_L = 0xA6,  // delete a column
  KEY_ALT_B = 0xB0,
  KEY_ALT_M = 0xB2,

  KEY_F1 = 0xBB,
  KEY_F2 = 0xBC,
  KEY_F3 = 0xBD,
  KEY_F4 = 0xBE,
  KEY_F5 = 0xBF,
  KEY_F6 = 0xC0,
  KEY_F7 = 0xC1,
  KEY_F8 = 0xC2,
  KEY_F9 = 0xC3,
  KEY_F10 = 0xC4,

  KEY_HOME = 0xC7,
  KEY_UP = 0xC8,
  KEY_PGUP = 0xC9,
  KEY_LEFT = 0xCB,
  KEY_RIGHT = 0xCD,
  KEY_END = 0xCF,
  KEY_DOWN = 0xD0,
  KEY_PGDN = 0xD1,
  KEY_INS = 0xD2,
  KEY_DEL = 0xD3,

  KEY_CTRL_LEFT = 0xF3,
  KEY_CTRL_RIGHT = 0xF4,
  KEY_CTRL_END = 0xF5,
  KEY_CTRL_HOME = 0xF7,

  // A mouse report waits (the backend's lastMouse): no key of its own, the
  // mouse layer turns it into the keys it stands for.
  KEY_MOUSE = 0x4000,
};

// Which codes are keys and which are text. A terminal sends keys as escape
// sequences and control bytes, and text as characters; a character of text
// (UTF-8, a byte of an 8-bit terminal, a key report of text) comes through
// GETKEY as its code page 437 code with KEY_TEXT added, unless it is
// printable ASCII, which no key shares. Past 0xFF no command's code matches
// a marked character: where text can be typed it types its glyph, anywhere
// else it is a key the dialog does not take.
constexpr KeyCode KEY_TEXT = 0x100;
// A paste arrived whole (bracketed by the terminal); pasteText holds it, at
// most PASTE_MAX_BYTES of it (the rest is dropped).
constexpr KeyCode KEY_PASTE = 0x200;
constexpr unsigned PASTE_MAX_BYTES = 1u << 20;
// A character of text that has no code page 437 glyph: the backend's
// keyText() holds its UTF-8; the key reader refuses it.
constexpr KeyCode KEY_FOREIGN = 0x201;

constexpr KeyCode TEXTKEY(unsigned char c) {
  return static_cast<KeyCode>(c >= 0x20 && c < 0x7F ? c : KEY_TEXT | c);
}
constexpr bool ISTEXT(int k) { return (k & 0xFF00) == KEY_TEXT; }
// The character a key types: a marked character's glyph, a key's own code.
constexpr int KEYCHAR(int k) { return k & 0xFF; }

// The codes the program's commands act on (the keys above): a character of
// text with one of these codes is recorded in a movie behind a mark, so that
// its replay types it instead of running the command.
constexpr bool ISCOMMANDCODE(int c) {
  c &= 0xFF;
  if (c < 0x20 || c == KEY_ALT_BS) return true;
  constexpr KeyCode codes[] = {KEY_SHIFT_TAB, KEY_ALT_E, KEY_ALT_R, KEY_ALT_T, KEY_ALT_U, KEY_ALT_S,
                               KEY_ALT_I, KEY_ALT_O, KEY_ALT_K, KEY_ALT_L,
                               KEY_ALT_D, KEY_ALT_F, KEY_ALT_G, KEY_ALT_H, KEY_ALT_B, KEY_ALT_M, KEY_F1, KEY_F2,
                               KEY_F3, KEY_F4, KEY_F5, KEY_F6, KEY_F7, KEY_F8, KEY_F9, KEY_F10,
                               KEY_HOME, KEY_UP, KEY_PGUP, KEY_LEFT, KEY_RIGHT, KEY_END, KEY_DOWN,
                               KEY_PGDN, KEY_INS, KEY_DEL, KEY_CTRL_LEFT, KEY_CTRL_RIGHT,
                               KEY_CTRL_END, KEY_CTRL_HOME};
  for (KeyCode k : codes)
    if (k == c) return true;
  return false;
}

}  // namespace pano
