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
  KEY_CTRL_W = 0x17,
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

// Undo, redo, try mode and the row and column commands share their Alt
// keys' codes with letters a UTF-8 terminal sends as text (û, ô, ö, ù, ÿ, Ñ,
// ª): typed as text, these stay letters in the editing loop, and a
// recording marks them so that a replay agrees.
constexpr bool TYPEDLETTER(KeyCode k) {
  return k == KEY_ALT_U || k == KEY_ALT_R || k == KEY_ALT_T || k == KEY_ALT_I || k == KEY_ALT_O ||
         k == KEY_ALT_K || k == KEY_ALT_L;
}

}  // namespace pano
