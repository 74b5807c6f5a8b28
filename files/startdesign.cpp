// The design named on the command line (see startdesign.h). The loading
// runs in the editor before the first key; the refusal runs before the
// screen is taken, so that it is read on the terminal as pano ends.
#include "files/startdesign.h"

#include <strings.h>
#include <sys/stat.h>

#include <cstdio>

#include "core/display.h"
#include "core/planes.h"
#include "core/savedstate.h"
#include "core/dispatch.h"
#include "files/filelayer.h"
#include "files/hostname.h"
#include "files/mainmenu.h"
#include "files/openfailure.h"
#include "files/screenfile.h"

namespace pano {

namespace {

bool movieWord(const char* arg) { return strcasecmp(arg, "FROM") == 0 || strcasecmp(arg, "TO") == 0; }

bool isDirectory(const std::string& name) {
  char path[HOST_PATH_SIZE];
  struct stat st;
  return HOSTPATH(name.c_str(), path, sizeof path) && stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

// Anything that is there: a file of any kind, or a directory.
bool present(const std::string& name) { return EXISTS(name.c_str()) || isDirectory(name); }

// The room Save's prompt has for the name it offers.
constexpr size_t OFFER_ROOM = NAME_PROMPT_SIZE - 1;

}  // namespace

std::string DESIGNARGUMENT(int argc, char** argv) {
  std::string design;
  for (int i = 1; i < argc; ++i) {
    bool movieName = i > 1 && movieWord(argv[i - 1]);
    if (!movieName && !movieWord(argv[i]) && argv[i][0]) design = argv[i];
  }
  return design;
}

std::string DESIGNNAME(const std::string& argument) {
  std::string name = HOSTNAMEOF(argument);
  if (present(name)) return name;
  std::string completed = WITHEXTENSION(name, ".PN");
  return completed != name && present(completed) ? completed : name;
}

std::string REFUSEDDESIGN(const std::string& argument) {
  if (argument.empty()) return std::string();
  std::string name = DESIGNNAME(argument);
  const std::string head = "not a screen file: " + argument;
  if (isDirectory(name)) return head + " (a directory)";
  if (!EXISTS(name.c_str())) return std::string();  // a new design
  if (!REGULARFILE(name.c_str())) return head + " (not a regular file)";
  PanelImage image;
  std::string why;
  // One that cannot be opened is reported in the editor, with the reason.
  if (!READPANELFILE(name.c_str(), image, why) || why.empty()) return std::string();
  return head + " (" + why + ")";
}

int CHECKDESIGNARGUMENT(int argc, char** argv) {
  std::string refused = REFUSEDDESIGN(DESIGNARGUMENT(argc, argv));
  resetFileLayer();
  if (refused.empty()) return 0;
  std::fprintf(stderr, "pano: %s\n", refused.c_str());
  return 1;
}

namespace {

// The design takes the name it came from; one that Save's prompt cannot
// offer whole is not offered, and the user hears so now.
bool takeName(const std::string& name) {
  if (name.size() >= static_cast<size_t>(SCREEN_NAME_SIZE)) return false;
  std::snprintf(screenName, SCREEN_NAME_SIZE, "%s", name.c_str());
  nameKnown = 1;
  if (name.size() > OFFER_ROOM)
    MESSAGE(1, "Name too long for the save prompt: ", name.c_str(), ", Save asks for one ");
  return true;
}

}  // namespace

void STARTPANEL(const char* argument) {
  std::string name = DESIGNNAME(argument);
  if (!EXISTS(name.c_str())) {
    if (takeName(name) && name.size() <= OFFER_ROOM) INFONOTE("New design: ", name.c_str());
    return;
  }
  PanelImage image;
  std::string why;
  if (!READPANELFILE(name.c_str(), image, why)) {
    std::string reason = ": " + WHYNOTOPEN(name.c_str()) + " ";
    MESSAGE(1, "Can't open .PN file ", name.c_str(), reason.c_str());
    return;
  }
  if (why.empty() && INSTALLPANEL(image, 1) < 0) why = "not enough memory";
  if (!why.empty()) {
    MESSAGE(1, "Bad .PN file (", why.c_str(), "), not loaded ");
    return;
  }
  MARKSAVED();
  REPAINT(1, 0, 24, 80, COUNTPL());
  takeName(name);
  ODDNAMENOTE(image);
}

}  // namespace pano
