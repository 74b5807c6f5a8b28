// Key reader and keystroke movies: GETKEY, the movie byte format, RECORDKEY,
// the F8 movie menu and the command-line words FROM and TO.
#include "core/movies.h"

#include <cstring>

#include "core/dispatch.h"
#include "core/display.h"
#include "core/fittext.h"
#include "core/mouse.h"
#include "core/paste.h"
#include "core/screensave.h"
#include "files/filelayer.h"
#include "files/hostname.h"
#include "files/mainmenu.h"
#include "files/openfailure.h"
#include "platform/backend.h"
#include "ui/colordlg.h"
#include "ui/menus.h"

namespace pano {

namespace {

// Replayed keys since the terminal was last asked for keys typed meanwhile.
int keysSinceInputLook = 0;
// The bytes of a paste the movie holds, until GETKEY gives it.
std::string playedPaste;
constexpr int INPUT_LOOK_KEYS = 32;
constexpr int COMMENT = '~';
constexpr int LINE_FEED = 0x0A;
constexpr int END_MARK = 0x1A;
constexpr const char* LINE_BREAK = "~\r\n~";
// An empty comment: the byte after a comment is a key whatever its value,
// so a typed "~" or Ctrl-J is stored behind one.
constexpr const char* ESCAPE = "~~";
// The comment before a character typed as text whose code is a command's.
constexpr const char* TYPED_MARK = "~C~";
// The comment that opens a paste: "~P", the number of its bytes, "~".
constexpr char PASTE_MARK = 'P';
// Comments longer than this are only skipped.
constexpr size_t COMMENT_READ = 12;

bool endsMovie(int b) { return b == -1 || b == 0 || b == END_MARK; }

// The length a paste comment gives, or -1 when the comment is another.
long pasteLength(const char* body, size_t size) {
  if (size < 2 || body[0] != PASTE_MARK) return -1;
  long n = 0;
  for (size_t i = 1; i < size; ++i) {
    if (body[i] < '0' || body[i] > '9') return -1;
    n = n * 10 + (body[i] - '0');
  }
  return n <= static_cast<long>(PASTE_MAX_BYTES) ? n : -1;
}

// What follows a "~": the rest of the comment, then the key after it (a
// paste's bytes after its comment). Off the path of plain keys.
template <class NextByte>
[[gnu::noinline]] int afterComment(NextByte& nextByte, std::string& paste) {
  char body[COMMENT_READ];
  size_t length = 0;
  int b;
  for (b = nextByte(); b != COMMENT && !endsMovie(b); b = nextByte())
    if (length++ < COMMENT_READ) body[length - 1] = static_cast<char>(b);
  if (b != COMMENT) return -1;
  const long pasteBytes = length <= COMMENT_READ ? pasteLength(body, length) : -1;
  if (pasteBytes >= 0) {
    paste.clear();
    for (long n = 0; n < pasteBytes && (b = nextByte()) >= 0; ++n) paste.push_back(static_cast<char>(b));
    return KEY_PASTE;
  }
  b = nextByte();
  // Behind the mark even Ctrl-Z is the character: the arrow of its glyph.
  const bool typed = length == 1 && body[0] == TYPED_MARK[1];
  if (typed) return b > 0 ? TEXTKEY(static_cast<unsigned char>(b)) : -1;
  return endsMovie(b) ? -1 : b;
}

// MOVIEKEY with the byte source as a template, so that playback calls its
// reader directly instead of through a std::function for every byte.
template <class NextByte>
int readMovieKey(NextByte&& nextByte, std::string& paste) {
  int b;
  do b = nextByte();
  while (b == LINE_FEED);
  if (b != COMMENT) return endsMovie(b) ? -1 : b;
  return afterComment(nextByte, paste);
}
}  // namespace

int MOVIEKEY(const std::function<int()>& nextByte, std::string* paste) {
  std::string text;
  const int key = readMovieKey(nextByte, text);
  if (paste) *paste = std::move(text);
  return key;
}

std::string MOVIEBYTES(KeyCode key, int& lineCount, const std::string& paste) {
  const int byte = KEYCHAR(key);
  const bool marked = key == KEY_PASTE || (ISTEXT(key) && ISCOMMANDCODE(byte));
  if (endsMovie(byte) && !marked) return {};
  std::string out;
  if (key == KEY_ENTER) lineCount = 0;
  // Only one comment may stand before a key: a due line break waits for
  // the next key that needs no mark.
  if (lineCount >= MOVIE_LINE_KEYS && !marked) {
    out += LINE_BREAK;  // ends in a comment, so the key needs no escape
    lineCount = 1;
  } else if (key == KEY_PASTE) {
    out += COMMENT;
    out += PASTE_MARK;
    out += std::to_string(paste.size());
    out += COMMENT;
    out += paste;
    ++lineCount;
    return out;
  } else if (marked) {
    out += TYPED_MARK;
  } else if (byte == COMMENT || byte == LINE_FEED) {
    out += ESCAPE;
  }
  out.push_back(static_cast<char>(byte));
  ++lineCount;
  return out;
}

int recordState = REC_OFF;
int recordFile = -1;
char recordName[MOVIE_NAME_LEN + 1];
PlaySlot playSlots[PLAY_SLOTS];
int playSlot = -1;
int playFile = -1;
bool singleStep = false;
int recordLineCount = 0;

namespace {

int putBack = -1;  // the key UNGETKEY handed back, -1 for none

// The status lines live in the movie menu's heading slots.
char* const recordStatus = movieStatus[0];
char* playStatus(int slot) { return movieStatus[1 + slot]; }

constexpr const char* NO_EXT = "";
// What an ended recording's name and a freed slot's name become.
constexpr int ENDED_NAME_BLANKS = 11;
constexpr int FREED_NAME_BLANKS = 12;

// The word marks of MOVIEARG and whether the movie menu is open.
bool fromMark = false, toMark = false;
bool menuOpen = false;

// What the menu's commands work on: the state from before the menu opened.
struct MenuState {
  int record;
  int play;
};

void fillBlanks(char* text, int n) {
  std::memset(text, ' ', n);
  text[n] = 0;
}

void setStatus(char* line, const char* head, const char* name, const char* tail) {
  const int room = MOVIE_STATUS_LEN - static_cast<int>(std::strlen(head) + std::strlen(tail));
  std::string text = head + FITNAME(name, room) + tail;
  std::strncpy(line, text.c_str(), MOVIE_STATUS_LEN);
  line[MOVIE_STATUS_LEN] = 0;
}

void statusRecording() { setStatus(recordStatus, "  (currently recording to ", recordName, ")"); }
void statusRecordPaused() { setStatus(recordStatus, "  (", recordName, " is on pause)"); }
void statusPlaying(int slot) {
  setStatus(playStatus(slot), "  (currently playing from ", playSlots[slot].name, ")");
}
void statusPlayPaused(int slot) {
  setStatus(playStatus(slot), "   (", playSlots[slot].name, " is on pause)");
}
void statusEnded(char* line) { std::strcpy(line, " "); }

// DOS names in upper case; a host name as it was given, since its letter
// case is part of it.
void copyName(char* dest, const char* text) {
  std::strncpy(dest, text, MOVIE_NAME_LEN);
  dest[MOVIE_NAME_LEN] = 0;
  if (ISHOSTNAME(text)) return;
  for (char* c = dest; *c; ++c) *c = static_cast<char>(UPCASE(static_cast<unsigned char>(*c)));
}

bool nameTooLong(const char* text) {
  if (std::strlen(text) <= MOVIE_NAME_LEN) return false;
  NOTE("Movie file name too long: ", text, ", resuming normal input...");
  return true;
}

// Closing a recording: its end mark, then the close request.
void closeRecording() {
  fillBlanks(recordName, ENDED_NAME_BLANKS);
  BPUT(recordFile, END_MARK);
  BPUT(recordFile, -1);
  recordFile = -1;
  statusEnded(recordStatus);
}

void releaseSlot(int slot) {
  PlaySlot& s = playSlots[slot];
  BGETEND(s.fileNo);
  CLOSE(s.fileNo);
  s.fileNo = -1;
  fillBlanks(s.name, FREED_NAME_BLANKS);
  statusEnded(playStatus(slot));
}

void startPlaying(int slot, int fileNo) {
  playSlots[slot].fileNo = fileNo;
  statusPlaying(slot);
}

void endOfMovie() {
  NOTE("   End of movie file ", playSlots[playSlot].name);
  releaseSlot(playSlot);
  playSlot = -1;
  playFile = -1;
}

// A key read at a wait (single step, pause point) is thrown away; F8 there
// opens the menu.
void waitForKey() {
  MouseScope unheard(nullptr);  // a click here would move the cursor once the movie is over
  if (READKEY() == KEY_F8) MOVIEMENU();
}

// The next key from the playing movie, or -1 when it has just ended.
int movieKey() {
  if (++keysSinceInputLook >= INPUT_LOOK_KEYS) {  // keys typed meanwhile keep their moments
    keysSinceInputLook = 0;
    backend().takeInput();
  }
  const int fileNo = playFile;
  int key = readMovieKey([fileNo] { return BGET(fileNo); }, playedPaste);
  if (key < 0) {
    endOfMovie();
    return -1;
  }
  if (singleStep) {
    MESSAGE(0, "   SINGLE STEP PLAYBACK: Any key to proceed, F8 for movie menu");
    waitForKey();
  }
  if (key == KEY_PASTE) pasteText.swap(playedPaste);  // after the wait, which may read a paste
  return key;
}

// The next key from the keyboard; -1 when F8 opened the menu.
int keyboardKey() {
  KeyCode key = READKEY();
  if (key != KEY_F8) return key;
  // The menu works on the state it saved when it opened; a second menu
  // inside it would save the cleared state and lose the files.
  if (menuOpen)
    BEEP();
  else
    MOVIEMENU();
  return -1;
}

}  // namespace

void resetMovies() {
  recordState = REC_OFF;
  recordFile = -1;
  recordName[0] = 0;
  // The status lines and the single-step text are menu data, reset with it.
  for (PlaySlot& s : playSlots) s = PlaySlot{};
  playSlot = -1;
  playFile = -1;
  singleStep = false;
  recordLineCount = 0;
  keysSinceInputLook = 0;
  playedPaste.clear();
  fromMark = toMark = menuOpen = false;
  putBack = -1;
}

void UNGETKEY(KeyCode key) { putBack = key; }

KeyCode GETKEY() {
  if (putBack >= 0) {
    const int key = putBack;
    putBack = -1;
    return static_cast<KeyCode>(key);
  }
  for (;;) {
    int key = playSlot != -1 ? movieKey() : keyboardKey();
    if (key < 0) continue;
    if (recordState == REC_ON) RECORDKEY(static_cast<KeyCode>(key));
    if (key == KEY_F9) {
      if (playSlot != -1) waitForKey();
      continue;
    }
    if (key == KEY_F10) {
      colorDialogHidden = !colorDialogHidden;
      continue;
    }
    return static_cast<KeyCode>(key);
  }
}

void RECORDKEY(KeyCode key) {
  std::string bytes = MOVIEBYTES(key, recordLineCount, pasteText);  // the text only for a paste
  if (bytes.empty()) {
    NOTE("  Ctrl-Z cannot be stored in movie file ", recordName, ", key left out");
    return;
  }
  for (char c : bytes) BPUT(recordFile, static_cast<unsigned char>(c));
  if (key == KEY_F9)
    NOTE("  Pause char (F9) has been inserted into movie file ", recordName, "");
  else if (key == KEY_F10)
    NOTE("  Color menu toggle char (F10) has been inserted into movie file ", recordName, "");
}

namespace {

// The menu's commands; each returns true when the menu closes.
bool beginRecording(MenuState& st) {
  if (st.record != REC_OFF) {
    NOTE("", recordName, " is recording. You must end it before recording to another file");
    return false;
  }
  int fileNo = OPENOUT("What file to record into?", recordName, NO_EXT, MOVIE_ASK_SIZE, true);
  if (fileNo == -1) {
    TOPLINE();
    return false;
  }
  recordFile = fileNo;
  st.record = REC_ON;
  statusRecording();
  return true;
}

bool pauseRecording(MenuState& st) {
  if (st.record == REC_OFF) {
    NOTE("Not currently recording to a file");
  } else if (st.record == REC_PAUSED) {
    NOTE("File is already on pause");
  } else {
    st.record = REC_PAUSED;
    statusRecordPaused();
  }
  return false;
}

bool resumeRecording(MenuState& st) {
  if (st.record == REC_OFF) {
    NOTE("Not currently recording to a file");
  } else if (st.record == REC_ON) {
    NOTE("File is not currently on pause");
  } else {
    st.record = REC_ON;
    statusRecording();
    return true;
  }
  return false;
}

bool endRecording(MenuState& st) {
  if (st.record == REC_OFF) {
    NOTE("Not currently recording to a file");
  } else {
    st.record = REC_OFF;
    closeRecording();
  }
  return false;
}

int firstSlot(bool inUse) {
  for (int i = 0; i < PLAY_SLOTS; ++i)
    if ((playSlots[i].fileNo != -1) == inUse) return i;
  return -1;
}

bool beginPlaying(MenuState& st) {
  if (st.play != -1) {
    NOTE("", playSlots[st.play].name,
             " is playing. You must pause or end it before playing another");
    return false;
  }
  int slot = firstSlot(false);
  if (slot == -1) {
    NOTE("Only 3 files can be in PLAY at once.");
    return false;
  }
  char* name = playSlots[slot].name;
  if (!ASKFILE("What movie file to play from?", name, NO_EXT, MOVIE_ASK_SIZE)) {
    TOPLINE();
    return false;
  }
  int fileNo = OPEN(name, MODE_READ);
  if (fileNo == -1) {
    std::string reason = ": " + WHYNOTOPEN(name);
    NOTE("Can't open movie file ", name, reason.c_str());
    return false;
  }
  startPlaying(slot, fileNo);
  st.play = slot;
  return true;
}

bool pausePlaying(MenuState& st) {
  if (st.play == -1) {
    NOTE("No file currently playing");
  } else {
    statusPlayPaused(st.play);
    st.play = -1;
  }
  return false;
}

// Asks which paused slot to resume until the answer names one.
int askResumeSlot() {
  int16_t n = static_cast<int16_t>(firstSlot(true) + 1);
  for (;;) {
    BEEP();
    ASKLINE("Which file to resume? (1,2,3)", &n, 2, 'N', 1, 1, nullptr);
    if (n >= 1 && n <= PLAY_SLOTS && playSlots[n - 1].fileNo != -1) return n - 1;
  }
}

bool resumePlaying(MenuState& st) {
  if (st.play != -1) {
    NOTE("", playSlots[st.play].name,
             " is playing. You must pause or end it before resuming another");
    return false;
  }
  if (firstSlot(true) == -1) {
    NOTE("No PLAY files currently on pause");
    return false;
  }
  st.play = askResumeSlot();
  statusPlaying(st.play);
  return true;
}

bool endPlaying(MenuState& st) {
  if (st.play == -1) {
    NOTE("Not currently playing from a file");
  } else {
    releaseSlot(st.play);
    st.play = -1;
  }
  return false;
}

bool toggleSingleStep(MenuState&) {
  singleStep = !singleStep;
  movieMenu.items[MOVIE_STEP_ITEM] = singleStep ? MOVIE_STEP_ON : MOVIE_STEP_OFF;
  return false;
}

using MenuCommand = bool (*)(MenuState&);
constexpr MenuCommand MENU_COMMANDS[] = {
    beginRecording, pauseRecording, resumeRecording, endRecording, beginPlaying,
    pausePlaying,   resumePlaying,  endPlaying,      toggleSingleStep,
};
constexpr int MENU_ITEMS = sizeof(MENU_COMMANDS) / sizeof(MENU_COMMANDS[0]);

// MOVIEARG's two words.
void playArgument(const char* text) {
  if (nameTooLong(text)) return;
  if (recordFile != -1 && SAMEFILE(text, recordName)) {
    NOTE("Can't play movie file ", text, " while recording it, resuming normal input.");
    return;
  }
  int fileNo = OPEN(text, MODE_READ);
  if (fileNo == -1) {
    // The reason takes the tail's place, as in every failed open: with both,
    // the row would leave the name almost no room.
    std::string reason = ": " + WHYNOTOPEN(text);
    NOTE("Can't open movie file ", text, reason.c_str());
    return;
  }
  // A second FROM replaces the first: its file is closed, not left open.
  if (playSlots[0].fileNo != -1) releaseSlot(0);
  copyName(playSlots[0].name, text);
  startPlaying(0, fileNo);
  playSlot = 0;
  playFile = fileNo;
}

void recordArgument(const char* text) {
  if (nameTooLong(text)) return;
  // A second TO ends the first recording properly instead of losing it.
  if (recordState != REC_OFF) MOVIEEXIT();
  // Refused before anything is opened for writing: recording over the movie
  // being played would empty it.
  if (playSlots[0].fileNo != -1 && SAMEFILE(text, playSlots[0].name)) {
    NOTE("Can't record into movie file ", text, " while playing it, resuming normal input.");
    return;
  }
  // The recording is written under its name as it grows; an older movie of
  // that name is kept under .BAK first, as a save keeps a screen file (a
  // device is written as it is).
  if (REGULARFILE(text) && BACKUP(text) < 0) {
    NOTE("Can't make backup of movie file ", text, ", resuming normal input.");
    return;
  }
  if (CREATESTREAM(text) == -1 || (recordFile = OPEN(text, MODE_WRITE)) == -1) {
    recordFile = -1;
    NOTE("Can't create movie file ", text, ", resuming normal input.");
    return;
  }
  copyName(recordName, text);
  recordState = REC_ON;
  statusRecording();
}

}  // namespace

void MOVIEMENU() {
  MenuState st{recordState, playSlot};
  recordState = REC_OFF;
  playSlot = -1;
  playFile = -1;
  menuOpen = true;
  SAVSCREEN();
  const int pos = GETPOS();
  // The caller may be halfway through drawing (a field, a prompt): its
  // attribute comes back with its cursor. A local copy, since the one
  // SAVEATTR slot may be in use by the caller.
  const AttrWord attr = curAttr;
  for (;;) {
    int item = PULLDOWN(movieMenu);
    if (item == -1) break;
    if (item == KEY_F1) {
      BEEP();
      continue;
    }
    if (item >= 0 && item < MENU_ITEMS && MENU_COMMANDS[item](st)) break;
  }
  RESTSCREEN();
  RESTPOS(pos);
  curAttr = attr;
  menuOpen = false;
  recordState = st.record;
  playSlot = st.play;
  playFile = st.play == -1 ? -1 : playSlots[st.play].fileNo;
}

void MOVIEARG(char* text) {
  if (fromMark) {
    fromMark = false;
    playArgument(text);
  } else if (toMark) {
    toMark = false;
    recordArgument(text);
  }
  for (char* c = text; *c; ++c) *c = static_cast<char>(UPCASE(static_cast<unsigned char>(*c)));
  if (std::strcmp(text, "FROM") == 0) fromMark = true;
  if (std::strcmp(text, "TO") == 0) toMark = true;
}

void MOVIEEXIT() {
  if (recordState == REC_OFF) return;
  recordState = REC_OFF;
  closeRecording();
}

void MOVIEHANGUP() {
  // The file number, not recordState: an open movie menu has cleared the
  // state and holds it in its own copy.
  if (recordFile == -1) return;
  recordState = REC_OFF;
  WRITEREPORTS(false);
  try {
    closeRecording();
  } catch (...) {
    // Nothing is left to report to; the program is ending anyway.
    recordFile = -1;
  }
  WRITEREPORTS(true);
}

}  // namespace pano
