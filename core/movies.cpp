// Key reader and keystroke movies: GETKEY, the movie byte format, RECORDKEY,
// the F8 movie menu and the command-line words FROM and TO.
#include "core/movies.h"

#include <cstring>

#include "core/dispatch.h"
#include "core/display.h"

namespace pano {

namespace {
constexpr int COMMENT = '~';
constexpr int LINE_FEED = 0x0A;
constexpr int END_MARK = 0x1A;
constexpr const char* LINE_BREAK = "~\r\n~";
// An empty comment: the byte after a comment is a key whatever its value,
// so a typed "~" or Ctrl-J is stored behind one.
constexpr const char* ESCAPE = "~~";

bool endsMovie(int b) { return b == -1 || b == 0 || b == END_MARK; }
}  // namespace

int MOVIEKEY(const std::function<int()>& nextByte) {
  int b;
  do b = nextByte();
  while (b == LINE_FEED);
  if (b == COMMENT) {
    do b = nextByte();
    while (b != COMMENT && !endsMovie(b));
    if (b == COMMENT) b = nextByte();
  }
  return endsMovie(b) ? -1 : b;
}

std::string MOVIEBYTES(KeyCode key, int& lineCount) {
  const int byte = key & 0xFF;
  if (endsMovie(byte)) return {};
  std::string out;
  if (key == KEY_ENTER) lineCount = 0;
  if (lineCount >= MOVIE_LINE_KEYS) {
    out += LINE_BREAK;  // ends in a comment, so the key needs no escape
    lineCount = 1;
  } else if (byte == COMMENT || byte == LINE_FEED) {
    out += ESCAPE;
  }
  out.push_back(static_cast<char>(byte));
  ++lineCount;
  return out;
}

void resetMovies() {}

KeyCode GETKEY() { return READKEY(); }

void MOVIEARG(char*) {}

void MOVIEEXIT() {}

}  // namespace pano
