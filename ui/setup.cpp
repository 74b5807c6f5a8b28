// Setup (F7 / Alt-S): the setup form, and the settings record written into
// the program's own ELF executable. A running executable cannot be opened for
// writing, and a half-written one must never be left behind, so a complete
// copy is written beside it and renamed over it. Nothing here ends the
// program: every failure is a message, and the new settings stay in force.
#include "ui/setup.h"

#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "core/display.h"
#include "core/dispatch.h"
#include "core/screensave.h"
#include "ui/dirprefix.h"
#include "ui/forms.h"
#include "ui/lineedit.h"
#include "ui/menus.h"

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

bool isElfExecutable(const std::vector<uint8_t>& b) {
  if (b.size() < sizeof(Elf64_Ehdr) || std::memcmp(b.data(), ELFMAG, SELFMAG) != 0) return false;
  Elf64_Ehdr h;
  std::memcpy(&h, b.data(), sizeof h);
  return h.e_ident[EI_CLASS] == ELFCLASS64 && h.e_ident[EI_DATA] == ELFDATA2LSB &&
         (h.e_type == ET_EXEC || h.e_type == ET_DYN);
}

bool markerAt(const std::vector<uint8_t>& b, size_t offset) {
  return offset + sizeof(SettingsArea) <= b.size() &&
         std::memcmp(b.data() + offset, settingsArea.marker, SETTINGS_MARKER_BYTES) == 0;
}

// File offset of the settings section, 0 when the file has none.
size_t sectionOffset(const std::vector<uint8_t>& b) {
  Elf64_Ehdr h;
  std::memcpy(&h, b.data(), sizeof h);
  if (h.e_shoff == 0 || h.e_shentsize != sizeof(Elf64_Shdr) || h.e_shstrndx >= h.e_shnum ||
      h.e_shoff + static_cast<uint64_t>(h.e_shnum) * sizeof(Elf64_Shdr) > b.size())
    return 0;
  auto section = [&](int i) {
    Elf64_Shdr s;
    std::memcpy(&s, b.data() + h.e_shoff + static_cast<size_t>(i) * sizeof s, sizeof s);
    return s;
  };
  Elf64_Shdr names = section(h.e_shstrndx);
  for (int i = 0; i < h.e_shnum; ++i) {
    Elf64_Shdr s = section(i);
    if (s.sh_type != SHT_PROGBITS || s.sh_size < sizeof(SettingsArea)) continue;
    uint64_t at = names.sh_offset + s.sh_name;
    size_t want = std::strlen(SETTINGS_SECTION) + 1;
    if (at + want <= b.size() && std::memcmp(b.data() + at, SETTINGS_SECTION, want) == 0)
      return static_cast<size_t>(s.sh_offset);
  }
  return 0;
}

// Where the record lies: its section, or, in a file whose section table is
// gone, the one place that holds the marker.
size_t findArea(const std::vector<uint8_t>& b) {
  size_t at = sectionOffset(b);
  if (at && markerAt(b, at)) return at;
  const uint8_t* begin = b.data();
  const uint8_t* end = begin + b.size();
  const auto* marker = reinterpret_cast<const uint8_t*>(settingsArea.marker);
  const uint8_t* hit = std::search(begin, end, marker, marker + SETTINGS_MARKER_BYTES);
  if (hit == end || std::search(hit + 1, end, marker, marker + SETTINGS_MARKER_BYTES) != end) return 0;
  return markerAt(b, static_cast<size_t>(hit - begin)) ? static_cast<size_t>(hit - begin) : 0;
}

void cannotWrite(const ExeFile& exe, int error) {
  std::string why = ": " + std::string(std::strerror(error)) + " ";
  MESSAGE(1, "Cannot write ", exe.name.c_str(), why.c_str());
}

bool writeAllTo(int fd, const std::vector<uint8_t>& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t r = write(fd, bytes.data() + done, bytes.size() - done);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    done += static_cast<size_t>(r);
  }
  return true;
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
  DirCheck result = NORMALDIR(s);
  if (result == DirCheck::Ok) return 1;
  // The message covers the window's top border: the screen comes back after it.
  SAVSCREEN();
  if (result == DirCheck::NotADirectory)
    MESSAGE(1, "Not a directory: ", s, ", please re-specify. ");
  else
    MESSAGE(1, "No room for \\ after ", s, ", old value kept. ");
  RESTSCREEN();
  if (result == DirCheck::NotADirectory) return 0;
  std::memmove(s, kept, std::strlen(kept) + 1);
  return 1;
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
  size_t area = findArea(exe.bytes);
  if (!area) {
    MESSAGE(1, "*WARNING* Initialization area was not reserved ");
    return nullptr;
  }
  exe.recordOffset = area + SETTINGS_MARKER_BYTES;
  return exe.bytes.data() + exe.recordOffset;
}

int WRITEINIT(ExeFile& exe) {
  struct stat st;
  if (access(exe.path.c_str(), W_OK) != 0 || stat(exe.path.c_str(), &st) != 0) {
    cannotWrite(exe, errno);
    return 0;
  }
  size_t slash = exe.path.rfind('/');
  std::string dir = slash == std::string::npos ? "." : exe.path.substr(0, slash ? slash : 1);
  std::string base = slash == std::string::npos ? exe.path : exe.path.substr(slash + 1);
  std::string temp = dir + "/." + base + ".XXXXXX";
  int fd = mkstemp(temp.data());
  if (fd < 0) {
    cannotWrite(exe, errno);
    return 0;
  }
  (void)fchown(fd, st.st_uid, st.st_gid);
  bool ok = writeAllTo(fd, exe.bytes) && fchmod(fd, st.st_mode & 07777) == 0 && fsync(fd) == 0;
  ok = close(fd) == 0 && ok;
  ok = ok && rename(temp.c_str(), exe.path.c_str()) == 0;
  if (!ok) {
    unlink(temp.c_str());
    MESSAGE(1, "Failed to write all of new initialization data ");
    return 0;
  }
  syncDirectory(dir);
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
