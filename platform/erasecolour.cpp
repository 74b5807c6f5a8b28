// The erase-colour rule for terminals whose terminfo entry undersells them.
#include "platform/erasecolour.h"

#include <cstring>

namespace pano {

namespace {
bool startsWith(const char* s, const char* prefix) {
  return s && std::strncmp(s, prefix, std::strlen(prefix)) == 0;
}
}  // namespace

bool ERASEKEEPSBACKGROUND(const char* term, const char* tmux, const char* sty) {
  if (sty && *sty) return false;  // inside GNU screen, whatever runs around it
  if (startsWith(term, "tmux")) return true;
  return startsWith(term, "screen") && tmux && *tmux;
}

}  // namespace pano
