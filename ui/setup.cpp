// Setup (F7 / Alt-S): the setup form, and the settings record written into
// the program's own ELF executable. A running executable cannot be opened for
// writing, and a half-written one must never be left behind, so a complete
// copy is written beside it and renamed over it. Nothing here ends the
// program: every failure is a message, and the new settings stay in force.
#include "ui/setup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/display.h"
#include "core/dispatch.h"
#include "core/screensave.h"
#include "files/atomicwrite.h"
#include "ui/dirprefix.h"
#include "ui/forms.h"
#include "ui/lineedit.h"
#include "ui/menus.h"
#include "ui/settingsfile.h"

namespace pano {

std::string setupExecutable;

namespace {

constexpr size_t NAME_IN_MESSAGE = 30;  // longer paths are shown by their last part


std::string ownExecutable() {
  if (!setupExecutable.empty()) return setupExecutable;
  char path[4096];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return std::string();
  std::string p(path, static_cast<size_t>(n));
  // Once a setup has replaced the file, the link names the old inode.
  const std::string gone = " (deleted)";
  if (p.size() > gone.size() && p.compare(p.size() - gone.size(), gone.size(), gone) == 0)
    p.resize(p.size() - gone.size());
  return p;
}

std::string messageName(const std::string& path) {
  if (path.size() <= NAME_IN_MESSAGE) return path;
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool readWhole(const std::string& path, std::vector<uint8_t>& bytes) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  if (ok) {
    bytes.resize(static_cast<size_t>(st.st_size));
    size_t done = 0;
    while (ok && done < bytes.size()) {
      ssize_t r = read(fd, bytes.data() + done, bytes.size() - done);
      if (r < 0 && errno == EINTR) continue;
      ok = r > 0;
      if (ok) done += static_cast<size_t>(r);
    }
  }
  close(fd);
  return ok;
}

void cannotWrite(const ExeFile& exe, int error) {
  std::string why = ": " + std::string(std::strerror(error)) + " ";
  MESSAGE(1, "Cannot write ", exe.name.c_str(), why.c_str());
}

void syncDirectory(const std::string& dir) {
  int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  (void)fsync(fd);
  close(fd);
}

// The directory inputs: checked, then shown again as they are kept (the
// completed prefix, or the old value).
int checkDirectoryInput(int input, const char* kept) {
  const FormInput& in = setupInputs[input];
  int ok = CHECKDIRECTORY(in.value, kept);
  if (ok) {
    curAttr = hiliteAttr;
    SHOWFIELD(in.value, in.width, in.type, in.row, in.col, in.picture);
    curAttr = textAttr;
  }
  return ok;
}
int checkScreenDir(void*) { return checkDirectoryInput(0, settings.screenDir); }
int checkDbfDir(void*) { return checkDirectoryInput(1, settings.dbfDir); }

void storeSettings() {
  ExeFile exe;
  exe.path = ownExecutable();
  exe.name = messageName(exe.path);
  uint8_t* place = OPENINIT(exe);
  if (!place) return;
  std::memcpy(place, &settings, sizeof settings);
  WRITEINIT(exe);
}

}  // namespace

int CHECKDIRECTORY(void* value, const char* kept) {
  char* s = static_cast<char*>(value);
  char typed[sizeof settings.screenDir];
  std::snprintf(typed, sizeof typed, "%s", s);
  TRIMBLANKS(typed);
  DirCheck result = EXPANDHOME(s) ? NORMALDIR(s) : DirCheck::TooLong;
  // A directory that is not there is no place for files either (the value
  // kept from before is not asked again).
  if (result == DirCheck::Ok && std::strcmp(s, kept) != 0 && !PREFIXEXISTS(s)) {
    result = DirCheck::NotADirectory;
    std::memcpy(s, typed, sizeof typed);
  }
  // Typing into the last place ends the edit: more may have been typed, and
  // it must not go to the next input. A full-length prefix is typed without
  // its closing backslash, which the check adds.
  bool filled = std::strlen(typed) >= sizeof typed - 1 && std::strcmp(s, kept) != 0;
  if (result == DirCheck::Ok && !filled) return 1;
  // The message covers the window's top border: the screen comes back after it.
  SAVSCREEN();
  if (result == DirCheck::NotADirectory)
    MESSAGE(1, "Not a directory: ", s, ", please re-specify. ");
  else if (result == DirCheck::Ok)
    MESSAGE(1, "The input is full at ", s, ", old value kept. ");
  else
    MESSAGE(1, s[0] == '/' ? "No room for / after " : "No room for \\ after ", s, ", old value kept. ");
  RESTSCREEN();
  if (result == DirCheck::NotADirectory) return 0;
  // The old value comes back and the cursor stays in the input, so that
  // what was typed past its end goes nowhere else.
  std::memmove(s, kept, std::strlen(kept) + 1);
  return 0;
}

uint8_t* OPENINIT(ExeFile& exe) {
  if (exe.path.empty() || !readWhole(exe.path, exe.bytes)) {
    MESSAGE(1, "Cannot read header in ", exe.name.c_str(), " ");
    return nullptr;
  }
  if (!isElfExecutable(exe.bytes)) {
    MESSAGE(1, exe.name.c_str(), " not an executable program ");
    return nullptr;
  }
  size_t area = findSettingsArea(exe.bytes);
  if (!area) {
    MESSAGE(1, "*WARNING* Initialization area was not reserved ");
    return nullptr;
  }
  exe.recordOffset = area + SETTINGS_MARKER_BYTES;
  return exe.bytes.data() + exe.recordOffset;
}

int WRITEINIT(ExeFile& exe) {
  // The file must be one its user may write: the superuser passes every
  // access test, so a file with no write bit at all (a packaged program) is
  // refused as well, with the message any other user gets.
  struct stat st;
  if (stat(exe.path.c_str(), &st) != 0) {
    cannotWrite(exe, errno);
    return 0;
  }
  if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
    cannotWrite(exe, EACCES);
    return 0;
  }
  if (access(exe.path.c_str(), W_OK) != 0) {
    cannotWrite(exe, errno);
    return 0;
  }
  // The new copy is made in the directory: when that is what cannot be
  // written, the message names it rather than the file.
  AtomicFile out;
  if (!out.begin(exe.path)) {
    std::string dir = directoryOf(out.target().empty() ? exe.path : out.target());
    std::string why = ": " + std::string(std::strerror(out.error())) + " ";
    MESSAGE(1, "Cannot write directory ", messageName(dir).c_str(), why.c_str());
    return 0;
  }
  bool ok = out.write(exe.bytes.data(), exe.bytes.size()) && out.commit();
  if (!ok && out.ownerRefused()) {
    MESSAGE(1, "Cannot keep the owner of ", exe.name.c_str(), ", not written ");
    return 0;
  }
  if (!ok) {
    MESSAGE(1, "Failed to write all of new initialization data ");
    return 0;
  }
  syncDirectory(directoryOf(out.target()));
  return 1;
}

void SETUP() {
  int pos = GETPOS();
  SAVSCREEN();
  OPENWIN(setupWindow, frameAttr);
  curAttr = textAttr;
  CLEARWIN(setupWindow);
  Settings work = settings;
  setupInputs[0].value = work.screenDir;
  setupInputs[0].validate = checkScreenDir;
  setupInputs[1].value = work.dbfDir;
  setupInputs[1].validate = checkDbfDir;
  setupInputs[2].value = work.colorMode;
  int accepted = DOFORM(setupPrompts, SETUP_PROMPTS, setupInputs, SETUP_INPUTS);
  RESTSCREEN();
  RESTPOS(pos);
  if (accepted) {
    settings = work;  // in force at once, whatever happens to the file
    storeSettings();
  }
  TOPLINE();
}

void resetSetup() { setupExecutable.clear(); }

}  // namespace pano
