// Main menu commands (F2 / Alt-M): the dispatcher of the twelve commands, the
// file-name prompt and output-file routine the file commands share, and the
// two commands that touch no file (screen colour, zap). The file formats
// themselves belong to the screen file, import/export and code generator.
#include "files/mainmenu.h"
#include "ui/settings.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/display.h"
#include "core/planes.h"
#include "core/screensave.h"
#include "core/undo.h"
#include "design/boxes.h"
#include "design/fields.h"
#include "files/codegen.h"
#include "files/filelayer.h"
#include "files/hostname.h"
#include "files/importexport.h"
#include "files/openfailure.h"
#include "files/prgimport.h"
#include "files/screenfile.h"
#include "ui/colordlg.h"
#include "ui/lineedit.h"
#include "ui/menus.h"

namespace pano {

char screenName[SCREEN_NAME_SIZE];
uint16_t nameKnown;
char outName[NAME_BUFFER_SIZE];

namespace {

constexpr AttrWord PROMPT_LINE_ATTR = 0x0900;
constexpr AttrWord COMPLETED_NAME_ATTR = 0x7000;
constexpr AttrWord AFTER_NAME_ATTR = 0x0F00;

void loadPanel() { READPANEL(1); }
void overlayPanel() { READPANEL(0); }
void generatePrg() { GENMENU(".PRG CODE"); }
void generateFmt() { GENERATE(KIND_FMT); }
void generateMrd() { GENMENU(".MRD CODE"); }

// One command of the menu: whether the dispatcher restores the screen before
// it runs (otherwise the command restores it at its own moment), and the
// name of its undo step, followed by the screen file's name when the
// command reads one.
struct MainCommand {
  bool restoreFirst;
  void (*run)();
  const char* step = nullptr;
  bool readsScreenFile = false;
};

const MainCommand commands[] = {
    {false, loadPanel, "Load", true},        // L  Load
    {false, overlayPanel, "Overlay", true},  // O  Overlay
    {false, IMPORTASCII, "ASCII import"},    // A  import ASCII
    {false, IMPORTDBASE, "dBASE import"},    // D  import dBASE program
    {false, IMPORTFULL, "full import"},      // G  import a whole program
    {true, WRITEPANEL},                      // S  Save
    {true, EXPORTASCII},                     // X  export ASCII
    {false, generatePrg},                    // P  .PRG code
    {true, generateFmt},                     // F  .FMT file
    {false, generateMrd},                    // M/I .MRD code
    {true, SCREENCOLOR, "screen colour"},    // C  screen background colour
    {true, ZAP, "Zap"},                      // Z  zap
};
constexpr int COMMAND_COUNT = sizeof commands / sizeof commands[0];


}  // namespace

int MAINMENU(int fromMenu) {
  int pos = GETPOS();
  SAVSCREEN();
  int choice = fromMenu ? PULLDOWN(mainMenu) : QUICKMENU(mainQuick);
  if (choice >= 0 && choice < COMMAND_COUNT) {
    if (commands[choice].restoreFirst) RESTSCREEN();
    const MainCommand& c = commands[choice];
    c.run();
    if (c.step) NAMESTEP(c.step, c.readsScreenFile ? screenName : nullptr);
  } else {
    if (choice == KEY_F1) BEEP();  // the quick form has already sounded a wrong key
    RESTSCREEN();
  }
  RESTPOS(pos);
  TOPLINE();
  return 0;
}

int ASKFILE(const char* prompt, char* name, const char* defaultExt, int size) {
  int width = std::min(size - 1, FIELD_MAX);
  size_t len = std::strlen(name);
  // A name longer than the field is not offered: cut, it would name
  // another file. It stays the caller's when nothing is entered.
  std::string unoffered;
  if (static_cast<int>(len) > width) {
    unoffered = name;
    len = 0;
  }
  std::string offered(name, len);
  std::memset(name + len, ' ', width - len);
  name[width] = 0;
  // Typed as it stands: a host name keeps its letter case, and a DOS name
  // is upper-cased once the prompt ends (PROMPTNAME).
  char picture[FIELD_MAX + 1];
  std::memset(picture, 'X', width);
  picture[width] = 0;
  SETPOS(1, 1);
  curAttr = PROMPT_LINE_ATTR;
  int key = ASKLINE(prompt, name, width, 'C', 1, 1, picture);
  TRIMBLANKS(name);  // also on Esc, so that no padding stays in a caller's name
  if (key == KEY_ESC || !name[0]) {
    if (!unoffered.empty()) std::memcpy(name, unoffered.c_str(), unoffered.size() + 1);
    return 0;
  }
  TRIMBLANKS(offered.data());
  std::string named = PROMPTNAME(name, std::strcmp(name, offered.c_str()) != 0);
  if (named.empty()) return 0;
  std::string completed = WITHEXTENSION(named, defaultExt);
  bool extended = completed != named;
  if (extended && !EXTENSIONFITS(named.c_str(), defaultExt, width)) return 0;
  if (completed.size() > static_cast<size_t>(width)) {
    MESSAGE(1, "Name too long, please re-specify. ");  // a closing quote added
    return 0;
  }
  bool changed = completed != name;
  std::snprintf(name, static_cast<size_t>(width) + 1, "%s", completed.c_str());
  // A name without a default extension (nullptr or "") is shown completed
  // all the same; so is one the prompt upper-cased.
  if (extended || changed || !std::strpbrk(name, ".\"")) {
    SETPOS(1, static_cast<int>(std::strlen(prompt)) + 2);
    curAttr = COMPLETED_NAME_ATTR;
    PUTSTR(name);
    curAttr = AFTER_NAME_ATTR;
  }
  return 1;
}

bool EXTENSIONFITS(const char* name, const char* ext, int width) {
  if (!ext || std::strlen(name) + std::strlen(ext) <= static_cast<size_t>(width)) return true;
  // A cut extension would name another file (CUSTOMER.P for a .PN).
  MESSAGE(1, "Name too long for the extension ", ext, ", please re-specify. ");
  return false;
}

int OPENASKED(char* name, bool streamed) {
  FileControl fcb;
  // A refused name is reported once here (a device name on row 25), not
  // again by each of the opens below.
  bool valid = PARSEFILENAME(name, &fcb) == 0;
  // Existence is the file system's answer: a file that cannot be read is
  // still there to be lost.
  if (valid && EXISTS(name)) {
    // A FIFO or a device (or a link to one) is never replaced: say what it is.
    if (!REGULARFILE(name)) {
      MESSAGE(1, " ", name, " is not a regular file, please re-specify. ");
      return -1;
    }
    if (!ASKYN("File already exists, overwrite it?")) return -1;
    MESSAGE(0, "Creating backup copy (.BAK)");
    // Without its backup the old file would be lost to the new one. A whole
    // file keeps the old one under .BAK only once it is written; a streamed
    // one moves it there now.
    if ((streamed ? BACKUP(name) : BACKUPATCLOSE(name)) < 0) {
      MESSAGE(1, " CAN'T MAKE BACKUP OF ", name, ", please re-specify. ");
      return -1;
    }
  }
  int created = valid ? (streamed ? CREATESTREAM(name) : CREATE(name)) : -1;
  int f = created == 0 ? OPEN(name, MODE_WRITE) : -1;
  if (f < 0) {
    std::string reason = ": " + WHYNOTCREATE(name) + " ";
    MESSAGE(1, " CAN'T CREATE FILE ", name, reason.c_str());
  }
  return f;
}

int OPENOUT(const char* prompt, char* name, const char* defaultExt, int size, bool streamed) {
  if (!ASKFILE(prompt, name, defaultExt, size)) return -1;
  return OPENASKED(name, streamed);
}

void SCREENCOLOR() {
  previewPlane = &screenPlane;
  previewFrom = FINDPL(&screenPlane);
  screenPlane.attr = PICKCOLOR("SCREEN COLOR", screenPlane.attr, BOXPREVIEW, 1);
  REPAINT(0, 0, SCREEN_ROWS, SCREEN_COLS, COUNTPL());
}

void ZAP() {
  if (!ASKYN("ZAP: Are you sure?")) return;
  CLEARFIELDS();
  RESETPL();
  REPAINT(0, 0, SCREEN_ROWS, SCREEN_COLS, COUNTPL());
  nameKnown = 0;
}

void resetMainMenuState() {
  std::memset(screenName, 0, sizeof screenName);
  std::memset(outName, 0, sizeof outName);
  nameKnown = 0;
}

}  // namespace pano
