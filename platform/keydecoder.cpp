// Terminal key decoding: the sequence tables (terminfo and the common
// terminals), the PC's Alt scan codes, and the escape-timing state machine.
// Pure: the caller supplies every byte and every clock reading.
#include "platform/keydecoder.h"

#include <iterator>
#include <utility>
#include <vector>

#include "platform/cp437.h"
#include "platform/textchars.h"

namespace pano {

namespace {

constexpr unsigned char ESC = 0x1B;
constexpr unsigned char DEL = 0x7F;

// terminfo key capabilities and what they mean to us. The modified-cursor
// names (kLFT5 and friends) are extended capabilities: not every entry has
// them (screen-256color has none), hence the common table below.
const std::pair<const char*, KeyCode> capabilities[] = {
    {"kf1", KEY_F1}, {"kf2", KEY_F2}, {"kf3", KEY_F3}, {"kf4", KEY_F4},
    {"kf5", KEY_F5}, {"kf6", KEY_F6}, {"kf7", KEY_F7}, {"kf8", KEY_F8},
    {"kf9", KEY_F9}, {"kf10", KEY_F10},
    {"kcuu1", KEY_UP}, {"kcud1", KEY_DOWN}, {"kcub1", KEY_LEFT}, {"kcuf1", KEY_RIGHT},
    {"khome", KEY_HOME}, {"kend", KEY_END}, {"kpp", KEY_PGUP}, {"knp", KEY_PGDN},
    {"kich1", KEY_INS}, {"kdch1", KEY_DEL}, {"kcbt", KEY_SHIFT_TAB},
    {"ka1", KEY_HOME}, {"kc1", KEY_END}, {"ka3", KEY_PGUP}, {"kc3", KEY_PGDN},
    {"kfnd", KEY_HOME}, {"kslt", KEY_END}, {"kent", KEY_ENTER},
    {"kLFT5", KEY_CTRL_LEFT}, {"kRIT5", KEY_CTRL_RIGHT},
    {"kHOM5", KEY_CTRL_HOME}, {"kEND5", KEY_CTRL_END},
};

// What xterm, tmux, screen, rxvt and the Linux console send, in normal and
// in keypad-transmit mode. tmux inside an xterm entry sends ESC [1~ / ESC [4~
// for Home and End, which that entry does not list, so these are always bound.
KeyTable buildCommon() {
  const std::string e = "\x1b";
  return {
      {e + "OP", KEY_F1}, {e + "OQ", KEY_F2}, {e + "OR", KEY_F3}, {e + "OS", KEY_F4},
      {e + "[11~", KEY_F1}, {e + "[12~", KEY_F2}, {e + "[13~", KEY_F3}, {e + "[14~", KEY_F4},
      {e + "[[A", KEY_F1}, {e + "[[B", KEY_F2}, {e + "[[C", KEY_F3}, {e + "[[D", KEY_F4},
      {e + "[[E", KEY_F5}, {e + "[15~", KEY_F5}, {e + "[17~", KEY_F6}, {e + "[18~", KEY_F7},
      {e + "[19~", KEY_F8}, {e + "[20~", KEY_F9}, {e + "[21~", KEY_F10},
      {e + "[A", KEY_UP}, {e + "[B", KEY_DOWN}, {e + "[C", KEY_RIGHT}, {e + "[D", KEY_LEFT},
      {e + "OA", KEY_UP}, {e + "OB", KEY_DOWN}, {e + "OC", KEY_RIGHT}, {e + "OD", KEY_LEFT},
      {e + "[1~", KEY_HOME}, {e + "[7~", KEY_HOME}, {e + "[H", KEY_HOME}, {e + "OH", KEY_HOME},
      {e + "[4~", KEY_END}, {e + "[8~", KEY_END}, {e + "[F", KEY_END}, {e + "OF", KEY_END},
      {e + "[2~", KEY_INS}, {e + "[3~", KEY_DEL}, {e + "[5~", KEY_PGUP}, {e + "[6~", KEY_PGDN},
      {e + "[1;5D", KEY_CTRL_LEFT}, {e + "[5D", KEY_CTRL_LEFT}, {e + "O5D", KEY_CTRL_LEFT},
      {e + "Od", KEY_CTRL_LEFT},
      {e + "[1;5C", KEY_CTRL_RIGHT}, {e + "[5C", KEY_CTRL_RIGHT}, {e + "O5C", KEY_CTRL_RIGHT},
      {e + "Oc", KEY_CTRL_RIGHT},
      {e + "[1;5H", KEY_CTRL_HOME}, {e + "[7^", KEY_CTRL_HOME}, {e + "[1^", KEY_CTRL_HOME},
      {e + "[1;5F", KEY_CTRL_END}, {e + "[8^", KEY_CTRL_END}, {e + "[4^", KEY_CTRL_END},
      {e + "[Z", KEY_SHIFT_TAB}, {e + "OM", KEY_ENTER},
      // F1-F4 as terminals that report keys unambiguously send them.
      {e + "[P", KEY_F1}, {e + "[Q", KEY_F2}, {e + "[R", KEY_F3}, {e + "[S", KEY_F4},
  };
}

// PC scan codes of the keys Alt combines with (the BIOS gives Alt-1..Alt-=
// the codes 0x78..0x83, not the keys' own scan codes). A shifted character
// is the same key. Alt-1..Alt-0 are F1..F10 instead, as in other terminal
// programs, for terminals that keep some function keys for themselves; the
// characters of their PC codes come from the terminal as text.
struct AltCodes {
  static constexpr int FUNCTION_KEY_SCAN = KEY_F1 & 0x7F;  // F1..F10 follow it
  unsigned char scan[128] = {};
  AltCodes() {
    const char* rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
    const unsigned char starts[] = {0x10, 0x1E, 0x2C};
    for (int r = 0; r < 3; ++r)
      for (int i = 0; rows[r][i]; ++i) set(rows[r][i], starts[r] + i);
    for (char c = 'a'; c <= 'z'; ++c) scan[c - 'a' + 'A'] = scan[static_cast<int>(c)];
    const char* digits = "1234567890-=";
    const char* shifted = "!@#$%^&*()_+";
    for (int i = 0; digits[i]; ++i) {
      set(digits[i], i < 10 ? FUNCTION_KEY_SCAN + i : 0x78 + i);
      set(shifted[i], 0x78 + i);
    }
    const char* keys = "[];'`\\,./";
    const char* shiftedKeys = "{}:\"~|<>?";
    const unsigned char codes[] = {0x1A, 0x1B, 0x27, 0x28, 0x29, 0x2B, 0x33, 0x34, 0x35};
    for (int i = 0; keys[i]; ++i) {
      set(keys[i], codes[i]);
      set(shiftedKeys[i], codes[i]);
    }
    set(0x0D, 0x1C);  // Alt-Enter
    set(0x09, 0xA5);  // Alt-Tab (an enhanced-keyboard code)
  }
  void set(int c, int code) { scan[c] = static_cast<unsigned char>(code); }
};

const AltCodes altCodes;

// A terminal that brackets a paste sends it between these two.
const std::string PASTE_BEGIN = "\x1b[200~";
constexpr char PASTE_END[] = "\x1b[201~";
constexpr size_t PASTE_END_LEN = sizeof PASTE_END - 1;
// A paste whose end marker does not come within this time ends there.
constexpr int PASTE_IDLE_MS = 1000;

// Where an unknown CSI or SS3 sequence in buf ends: its length when its
// final byte is there, 0 while it is still incomplete, or -(index) of the
// first byte that cannot belong to it.
long escapeGrammar(const std::string& buf) {
  // The Linux console's F1-F5 are Esc [ [ and one letter.
  if (buf.compare(0, 3, "\x1b[[") == 0) return buf.size() > 3 ? 4 : 0;
  for (size_t i = 2; i < buf.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(buf[i]);
    if (c >= 0x20 && c <= 0x3F) continue;  // parameters and intermediates
    if (c >= 0x40 && c <= 0x7E) return static_cast<long>(i + 1);
    return -static_cast<long>(i);
  }
  return 0;
}

// The numbers of the keypad keys in reports of the form CSI code;mods u.
KeyCode keypadKey(uint32_t code) {
  static constexpr uint32_t KP_0 = 57399, KP_ENTER = 57414;
  if (code >= KP_0 && code <= KP_0 + 9) return static_cast<KeyCode>('0' + (code - KP_0));
  const KeyCode others[] = {'.', '/', '*', '-', '+', KEY_ENTER, '=', 0, KEY_LEFT, KEY_RIGHT,
                            KEY_UP, KEY_DOWN, KEY_PGUP, KEY_PGDN, KEY_HOME, KEY_END, KEY_INS, KEY_DEL};
  if (code >= KP_0 + 10 && code < KP_0 + 10 + std::size(others)) return others[code - KP_0 - 10];
  static_assert(KP_0 + 15 == KP_ENTER);
  return 0;
}

// A reported code that is a character: the terminal reports its own keys
// (F13, media keys, lone modifiers) in the private use areas.
bool reportsText(uint32_t code) {
  const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
  const bool privateUse = (code >= 0xE000 && code <= 0xF8FF) || code >= 0xF0000;
  return !surrogate && !privateUse;
}

// The numeric fields of CSI p1;p2;... final, each field's first
// colon-separated part; false when the body holds anything else.
bool csiFields(const std::string& seq, std::vector<uint32_t>& fields) {
  fields.assign(1, 0);
  bool sub = false;
  for (size_t i = 2; i + 1 < seq.size(); ++i) {
    char c = seq[i];
    if (c == ';') {
      fields.push_back(0);
      sub = false;
    } else if (c == ':') {
      sub = true;
    } else if (c >= '0' && c <= '9') {
      if (!sub && fields.back() < 0x200000) fields.back() = fields.back() * 10 + static_cast<uint32_t>(c - '0');
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

const KeyTable& COMMONKEYS() {
  static const KeyTable common = buildCommon();
  return common;
}

KeyTable BUILDKEYTABLE(const std::function<const char*(const char*)>& lookup) {
  KeyTable t;
  for (const auto& [name, key] : capabilities) {
    const char* s = lookup(name);
    // Only escape sequences: a terminal whose key sends a plain control
    // character (kbs=^H, kcub1=^H) keeps that character's own meaning.
    if (s && s[0] == '\x1b' && s[1]) t.emplace(s, key);
  }
  for (const auto& [seq, key] : COMMONKEYS()) t.emplace(seq, key);
  return t;
}

KeyCode ALTKEY(unsigned char c) {
  if (c == DEL || c == 0x08) return KEY_ALT_BS;  // whichever the Backspace key sends
  if (c >= 128 || altCodes.scan[c] == 0) return 0;
  return static_cast<KeyCode>(0x80 | altCodes.scan[c]);
}

KeyDecoder::KeyDecoder(KeyTable t, int escapeGraceMs) : delay(escapeGraceMs) { buildTree(t); }

namespace {
constexpr uint32_t WIDE_CHILDREN = 6;  // more children than this: a row of their own
}

// The table comes sorted, so each sequence shares its start with the one
// before and only the rest is new, and a node's children arrive in byte
// order.
void KeyDecoder::buildTree(const KeyTable& table) {
  size_t most = 1;
  for (const auto& entry : table) most += entry.first.size();
  nodes.assign(1, Node{});
  nodes.reserve(most);
  wide.clear();
  std::vector<uint32_t> lastChild(1, 0), childCount(1, 0);
  lastChild.reserve(most);
  childCount.reserve(most);
  std::vector<uint32_t> path{0};  // the nodes of the previous sequence's bytes
  const std::string* prev = nullptr;
  for (const auto& [seq, key] : table) {
    size_t common = 0;
    if (prev) {
      while (common < prev->size() && common < seq.size() && (*prev)[common] == seq[common]) ++common;
    }
    path.resize(common + 1);
    for (size_t i = common; i < seq.size(); ++i) {
      uint32_t parent = path.back(), n = static_cast<uint32_t>(nodes.size());
      nodes.push_back(Node{});
      nodes[n].byte = static_cast<unsigned char>(seq[i]);
      lastChild.push_back(0);
      childCount.push_back(0);
      if (lastChild[parent]) {
        nodes[lastChild[parent] - 1].nextSibling = n + 1;
      } else {
        nodes[parent].firstChild = n + 1;
      }
      lastChild[parent] = n + 1;
      ++childCount[parent];
      path.push_back(n);
    }
    nodes[path.back()].key = key;
    nodes[path.back()].complete = true;
    prev = &seq;
  }
  for (size_t n = 0; n < nodes.size(); ++n) {
    if (childCount[n] <= WIDE_CHILDREN) continue;
    size_t row = wide.size();
    nodes[n].wideRow = static_cast<int32_t>(row);
    wide.resize(row + 256, 0);
    for (uint32_t c = nodes[n].firstChild; c; c = nodes[c - 1].nextSibling) wide[row + nodes[c - 1].byte] = c;
  }
}

KeyCode KeyDecoder::NextKey() {
  KeyCode k = keys.front();
  keys.pop_front();
  if (k == KEY_PASTE || k == KEY_FOREIGN) {
    lastText = std::move(texts.front());
    texts.pop_front();
  }
  if (k == KEY_MOUSE) {
    lastMouse = mice.front();
    mice.pop_front();
  }
  return k;
}

// The grace is looked at only between reads: within one read nothing
// times out, so Esc and the key after it stay one Alt key.
void KeyDecoder::Add(const unsigned char* bytes, size_t count, int64_t nowMs) {
  Timeout(nowMs);
  now = nowMs;
  for (size_t i = 0; i < count; ++i) feed(bytes[i]);
}

void KeyDecoder::Timeout(int64_t nowMs) {
  if (!Pending() || nowMs < deadline) return;
  if (inPaste) {
    keepPasted(PASTE_END, endMatched);
    endPaste();
    return;
  }
  std::string cut;
  cut.swap(buf);
  if (utf8Need) {  // a cut-off character: the bytes of an 8-bit terminal
    utf8Need = 0;
    emitLatin1(cut);
    return;
  }
  if (cut.size() == 1) {
    emit(ESC);
  } else if (cut.size() == 2) {  // Esc-[ or Esc-O typed as Alt keys
    KeyCode alt = ALTKEY(static_cast<unsigned char>(cut[1]));
    if (alt) {
      emit(alt);
    } else {
      emit(ESC);
      emitPlain(static_cast<unsigned char>(cut[1]));
    }
  }
  // A longer sequence cut off by the delay is dropped whole.
}

void KeyDecoder::feed(unsigned char byte) {
  if (inPaste)
    feedPaste(byte);
  else if (buf.empty())
    feedFresh(byte);
  else if (utf8Need)
    feedUtf8(byte);
  else
    feedEscape(byte);
}

void KeyDecoder::feedFresh(unsigned char byte) {
  const int length = UTF8LENGTH(byte);  // 1 for a byte that is a character itself
  if (byte == ESC || length > 1) {
    buf.assign(1, static_cast<char>(byte));
    utf8Need = byte == ESC ? 0 : static_cast<size_t>(length);
    deadline = now + delay;
    return;
  }
  emitPlain(byte);
}

void KeyDecoder::emitPlain(unsigned char byte) {
  if (byte == DEL || byte == 0x08) {
    emit(KEY_BS);  // the terminal's Backspace key, whichever it sends
  } else if (byte != 0 && byte < 0x80) {
    emit(byte);  // every control character raw, Ctrl-C and Ctrl-Z included
  } else if (byte >= FIRST_8BIT_TEXT) {
    emitText(byte);  // a terminal of an 8-bit locale sends its letters so
  }
  // NUL and the C1 controls are not keys.
}

// A character of text: its code page 437 bytes, each marked, or the refusal
// of a character the code page lacks.
void KeyDecoder::emitText(char32_t cp) {
  unsigned char out[TEXT_BYTES_MAX];
  const int n = CP437TEXT(cp, out);
  for (int i = 0; i < n; ++i) emit(TEXTKEY(out[i]));
  if (n > 0) return;
  std::string utf8;
  APPENDUTF8(utf8, cp);
  emit(KEY_FOREIGN);
  texts.push_back(std::move(utf8));
}

void KeyDecoder::emitLatin1(const std::string& bytes) {
  for (unsigned char c : bytes)
    if (c >= FIRST_8BIT_TEXT) emitText(c);
}

void KeyDecoder::feedUtf8(unsigned char byte) {
  if ((byte & 0xC0) != 0x80) {  // not UTF-8 after all: 8-bit text, then afresh
    std::string cut;
    cut.swap(buf);
    utf8Need = 0;
    emitLatin1(cut);
    feed(byte);
    return;
  }
  buf += static_cast<char>(byte);
  if (buf.size() < utf8Need) return;
  std::string whole;
  whole.swap(buf);
  utf8Need = 0;
  int length = 0;
  const auto* b = reinterpret_cast<const unsigned char*>(whole.data());
  const long cp = UTF8AT(b, whole.size(), 0, length);
  if (cp < 0)
    emitLatin1(whole);
  else
    emitText(static_cast<char32_t>(cp));
}

// Bytes inside a paste are its text, held back only while they could be the
// end marker.
void KeyDecoder::feedPaste(unsigned char byte) {
  deadline = now + PASTE_IDLE_MS;
  if (byte == static_cast<unsigned char>(PASTE_END[endMatched])) {
    if (++endMatched == PASTE_END_LEN) endPaste();
    return;
  }
  keepPasted(PASTE_END, endMatched);
  endMatched = byte == static_cast<unsigned char>(PASTE_END[0]) ? 1 : 0;
  if (!endMatched) keepPasted(reinterpret_cast<const char*>(&byte), 1);
}

void KeyDecoder::keepPasted(const char* bytes, size_t count) {
  const size_t room = PASTE_MAX_BYTES - pasted.size();
  pasted.append(bytes, count < room ? count : room);
}

void KeyDecoder::endPaste() {
  inPaste = false;
  endMatched = 0;
  emit(KEY_PASTE);
  texts.push_back(std::move(pasted));
  pasted.clear();
}

KeyDecoder::Match KeyDecoder::lookup(KeyCode& key) const {
  // Every node lies on the way to a sequence of the table: one reached
  // without its own key is the start of a longer one.
  const Node* node = nodes.data();
  for (char ch : buf) {
    unsigned char byte = static_cast<unsigned char>(ch);
    uint32_t next = 0;
    if (node->wideRow >= 0) {
      next = wide[static_cast<size_t>(node->wideRow) + byte];
    } else {
      for (next = node->firstChild; next && nodes[next - 1].byte != byte;) next = nodes[next - 1].nextSibling;
    }
    if (!next) return Match::NOT_MINE;
    node = &nodes[next - 1];
  }
  if (!node->complete) return Match::PARTIAL;
  key = node->key;
  return Match::COMPLETE;
}

void KeyDecoder::feedEscape(unsigned char byte) {
  buf += static_cast<char>(byte);
  KeyCode key = 0;
  Match m = lookup(key);
  if (m == Match::COMPLETE) {
    buf.clear();
    emit(key);
    return;
  }
  bool introducer = buf.size() == 2 && (byte == '[' || byte == 'O');
  if (m == Match::PARTIAL || introducer) {
    deadline = now + delay;
    return;
  }
  if (buf.size() == 2) {  // Esc and one more key within the delay
    buf.clear();
    if (KeyCode alt = ALTKEY(byte)) {
      emit(alt);
    } else {
      emit(ESC);
      feed(byte);
    }
    return;
  }
  long end = escapeGrammar(buf);
  if (end == 0) {
    deadline = now + delay;
  } else if (end == -2) {  // Esc-[ or Esc-O was an Alt key after all
    emit(ALTKEY(static_cast<unsigned char>(buf[1])));
    dropSequence(2);
  } else if (end > 0 && buf.compare(0, static_cast<size_t>(end), PASTE_BEGIN) == 0) {
    std::string rest = buf.substr(static_cast<size_t>(end));
    buf.clear();
    inPaste = true;
    deadline = now + PASTE_IDLE_MS;
    for (unsigned char c : rest) feed(c);
  } else if (end > 0 && emitReported(buf.substr(0, static_cast<size_t>(end)))) {
    dropSequence(static_cast<size_t>(end));
  } else {
    dropSequence(static_cast<size_t>(end > 0 ? end : -end));
  }
}

// Keys as terminals report them when asked to tell every key apart:
// CSI code;mods u (Esc is CSI 27 u) and xterm's CSI 27;mods;code ~.
bool KeyDecoder::emitReported(const std::string& seq) {
  if (seq[1] != '[') return false;
  MouseReport m;
  if (MOUSEREPORT(seq, m)) {
    mice.push_back(m);
    emit(KEY_MOUSE);
    return true;
  }
  std::vector<uint32_t> f;
  if (!csiFields(seq, f)) return false;
  char final = seq.back();
  if (final == 'u') {
    emitModified(f[0], f.size() > 1 ? static_cast<int>(f[1]) : 1);
    return true;
  }
  if (final == '~' && f.size() == 3 && f[0] == 27) {
    emitModified(f[2], static_cast<int>(f[1]));
    return true;
  }
  return false;
}

// A key with modifiers (1 + Shift 1, Alt 2, Ctrl 4) becomes what the
// terminal would have sent without the report: Ctrl makes the control
// character, Alt the Alt key.
void KeyDecoder::emitModified(uint32_t code, int modifiers) {
  int mods = modifiers > 0 ? modifiers - 1 : 0;
  bool shift = mods & 1, alt = mods & 2, ctrl = mods & 4;
  if (KeyCode k = keypadKey(code)) {
    if (k >= 0x80) {
      emit(k);
      return;
    }
    code = k;
  }
  if (code == KEY_TAB && shift && !alt) {
    emit(KEY_SHIFT_TAB);
    return;
  }
  if (code >= 0x80) {  // a character of another alphabet
    if (reportsText(code)) emitText(static_cast<char32_t>(code));
    return;
  }
  unsigned char byte = static_cast<unsigned char>(code);
  if (shift && byte >= 'a' && byte <= 'z') byte = static_cast<unsigned char>(byte - 'a' + 'A');
  if (ctrl && byte >= 0x40 && byte < DEL) byte &= 0x1F;
  if (ctrl && byte == ' ') byte = 0;
  if (alt) {
    if (KeyCode a = ALTKEY(byte)) {
      emit(a);
      return;
    }
    emit(ESC);
  }
  emitPlain(byte);
}

// Swallows an unknown sequence of the given length and decodes what follows.
void KeyDecoder::dropSequence(size_t length) {
  std::string rest = buf.substr(length);
  buf.clear();
  for (unsigned char c : rest) feed(c);
}

}  // namespace pano
