// The line prompt: a prompt at a screen position and one value edited right
// after it with the line editor. The prompt and value stay on the screen.
#include <cstring>

#include "core/display.h"
#include "core/screensave.h"
#include "ui/lineedit.h"

namespace pano {

int ASKLINE(const char* prompt, void* value, int length, char type, int row, int col,
            const char* picture) {
  const int pos = GETPOS();
  SETPOS(row, col);
  CLREOL();
  const int promptLen = static_cast<int>(std::strlen(prompt));
  SHOWFIELD(prompt, promptLen, 'C', row, col, nullptr);
  const int key = GETFIELD(value, length, type, row, col + promptLen + 1, picture);
  RESTPOS(pos);
  return key;
}

}  // namespace pano
