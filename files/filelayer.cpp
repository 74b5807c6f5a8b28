// File layer over POSIX file calls: DOS names resolved onto the host file
// system, the 20 file slots with their 512-byte records, and the buffered
// reader and writer (the memory blocks are in memblocks.cpp). Internal misuse
// ends the program through FATAL; a failed write never does (see filelayer.h).
#include "files/filelayer.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/display.h"
#include "core/pool.h"
#include "files/dosname.h"
#include "files/hostname.h"
#include "files/newfile.h"
#include "files/writereport.h"

namespace pano {

namespace {

constexpr int NAME_FIELD = 8;
constexpr int EXT_FIELD = 3;
constexpr int NAME_AND_EXT = NAME_FIELD + EXT_FIELD;
constexpr int MAX_DRIVE = 15;  // letters A to O

struct FileSlot {
  int fd;          // -1 when the slot is free or its file was cut off
  bool inUse;
  int mode;
  int error;       // errno of the first failed write, 0 when none
  bool regular;    // lengths are only set on regular files
  int32_t record;  // next record read or written
  int32_t length;  // at opening; FILESIZE of a regular file open only for reading
  char name[HOST_PATH_SIZE];  // as given, for the failure's message
};

struct ReadState {
  bool live;
  int pos;
  int32_t notLoaded;
  int left;
  bool lastWasByte;
  uint8_t buffer[READ_BUFFER_BYTES];
};

struct WriteState {
  bool live;
  int pos;
  uint32_t flushed;
  int room;
  uint8_t buffer[WRITE_BUFFER_BYTES];
};

FileSlot slots[MAX_FILES];
ReadState readStates[BUFFERED_FILES];
WriteState writeStates[BUFFERED_FILES];
int currentReader = -1;
bool hostNames = false;    // names are host paths (HOSTNAMES)

// ---- names -------------------------------------------------------------

bool endOfName(int c) { return c == 0 || c == ' ' || c == '\t'; }

// Case-insensitive lookup of one entry in a host directory, exact match first.
bool findEntry(const char* dir, const char* want, char* found, size_t size) {
  DIR* d = opendir(dir[0] ? dir : ".");
  if (!d) return false;
  bool any = false;
  while (dirent* e = readdir(d)) {
    if (std::strcmp(e->d_name, want) == 0) {
      std::snprintf(found, size, "%s", e->d_name);
      any = true;
      break;
    }
    if (!any && strcasecmp(e->d_name, want) == 0) {
      std::snprintf(found, size, "%s", e->d_name);
      any = true;
    }
  }
  closedir(d);
  return any;
}

// Only regular files are renamed or deleted: a directory or a device node
// that happens to carry a matching name is never moved or removed.
bool isOfType(const char* path, mode_t type) {
  struct stat st;
  return stat(path, &st) == 0 && (st.st_mode & S_IFMT) == type;
}
bool isRegular(const char* path) { return isOfType(path, S_IFREG); }
bool isDirectory(const char* path) { return isOfType(path, S_IFDIR); }

// \A\B (the DOS directory without its closing backslash) to /a/b.
bool resolveDirectory(const char* dirText, char* host, size_t size) {
  std::snprintf(host, size, "/");
  const char* p = dirText;
  while (*p) {
    while (*p == '\\') ++p;
    if (!*p) break;
    char part[DIR_TEXT_SIZE];
    size_t n = std::strcspn(p, "\\");
    std::snprintf(part, sizeof part, "%.*s", static_cast<int>(n), p);
    p += n;
    char found[256];
    if (!findEntry(host, part, found, sizeof found)) return false;
    size_t used = std::strlen(host);
    std::snprintf(host + used, size - used, "%s%s", used > 1 ? "/" : "", found);
    if (!isDirectory(host)) return false;
  }
  return true;
}

// Step 3 of the name: the directory, when the name has one. Returns the
// start of the file part, or nullptr when the directory is refused.
const char* parseDirectory(const char* p, FileControl* fcb) {
  if (*p != '\\') return p;
  const char* last = std::strrchr(p, '\\');
  size_t n = last == p ? 1 : static_cast<size_t>(last - p);
  if (n >= DIR_TEXT_SIZE) return nullptr;
  std::memcpy(fcb->dirText, p, n);
  fcb->dirText[n] = 0;
  if (!resolveDirectory(fcb->dirText, fcb->hostDir, sizeof fcb->hostDir)) return nullptr;
  return last + 1;
}

// One run of name characters into the 11 bytes from field offset at; limit
// characters are stored, further ones are checked (name) or ignored (ext).
const char* parseRun(const char* p, FileControl* fcb, int at, int limit, bool checkAll) {
  int stored = 0;
  for (; !endOfName(*p) && *p != '.'; ++p) {
    int raw = *p & 0x7F;
    int c = UPCASE(raw);
    if (stored >= limit && !checkAll) continue;
    if (!DOSNAMECHAR(c)) return nullptr;
    if (stored < limit && at + stored < NAME_AND_EXT) {
      fcb->name[at + stored] = static_cast<char>(c);
      fcb->given[at + stored] = static_cast<char>(raw);
    }
    ++stored;
  }
  return p;
}

// The DOS directory in front of a host file part.
bool resolveDosDir(const char* dosDir, FileControl* fcb) {
  const char* p = dosDir[0] && dosDir[1] == ':' ? dosDir + 2 : dosDir;
  return !*p || (*p == '\\' && parseDirectory(p, fcb) != nullptr);
}

int parseDosName(const char* name, FileControl* fcb, bool report) {
  std::memset(fcb, 0, sizeof *fcb);
  std::memset(fcb->name, ' ', NAME_AND_EXT);
  std::memset(fcb->given, ' ', NAME_AND_EXT);
  const char* p = name;
  if (p[0] && p[1] == ':') {
    int drive = UPCASE(p[0] & 0x7F) - 'A' + 1;
    if (drive < 0 || drive > MAX_DRIVE) return -1;
    fcb->drive = static_cast<uint8_t>(drive);
    p += 2;
  }
  p = parseDirectory(p, fcb);
  if (!p) return -1;
  const char* filePart = p;
  p = parseRun(p, fcb, 0, NAME_AND_EXT, true);
  if (!p || p == filePart) return -1;
  if (report && DOSDEVICENAME(fcb->name)) {
    REPORTDEVICENAME(filePart);
    return -1;
  }
  if (*p == '.') {
    std::memset(fcb->name + NAME_FIELD, ' ', EXT_FIELD);
    std::memset(fcb->given + NAME_FIELD, ' ', EXT_FIELD);
    if (!parseRun(p + 1, fcb, NAME_FIELD, EXT_FIELD, false)) return -1;
  }
  return 0;
}

int parseName(const char* name, FileControl* fcb, bool report) {
  if (hostNames) return PARSEHOSTNAME(name, fcb, nullptr);
  if (ISHOSTNAME(name)) return PARSEHOSTNAME(name, fcb, resolveDosDir);
  return parseDosName(name, fcb, report);
}

// NAME.EXT of a parsed name, in upper case or as typed.
void shortName(const FileControl* fcb, bool asTyped, char* out) {
  const char* src = asTyped ? fcb->given : fcb->name;
  int n = 0;
  for (int i = 0; i < NAME_FIELD && src[i] != ' '; ++i) out[n++] = src[i];
  if (src[NAME_FIELD] != ' ') {
    out[n++] = '.';
    for (int i = NAME_FIELD; i < NAME_AND_EXT && src[i] != ' '; ++i) out[n++] = src[i];
  }
  out[n] = 0;
}

void joinPath(const FileControl* fcb, const char* file, char* path, size_t size) {
  if (!fcb->hostDir[0])
    std::snprintf(path, size, "%s", file);
  else
    std::snprintf(path, size, "%s%s%s", fcb->hostDir, std::strcmp(fcb->hostDir, "/") ? "/" : "", file);
}

// The host path of a parsed name; exists tells whether an entry matched
// (null where the caller's own call on the path finds that out).
void hostFile(const FileControl* fcb, char* path, size_t size, bool* exists) {
  if (fcb->host) {
    struct stat st;
    std::snprintf(path, size, "%s", fcb->hostDir);
    if (exists) *exists = lstat(path, &st) == 0;
    return;
  }
  char want[NAME_AND_EXT + 2], found[256];
  shortName(fcb, true, want);
  const bool listed = findEntry(fcb->hostDir, want, found, sizeof found);
  if (exists) *exists = listed;
  if (!listed) shortName(fcb, true, found);
  joinPath(fcb, found, path, size);
}

// The backup name of a name: its directory, the file name it names without
// extension, then ".BAK" (MY FORM.PN names the file MY, kept as MY.BAK).
// 1 when built; 0 when the name is its own backup name (nothing to keep),
// -1 when the name is refused.
int backupName(const char* name, char* bak, size_t size) {
  FileControl from, to;
  if (parseName(name, &from, false) < 0) return -1;
  const char* fileStart = name;
  if (fileStart[0] && fileStart[1] == ':') fileStart += 2;
  if (const char* slash = std::strrchr(fileStart, '\\')) fileStart = slash + 1;
  char file[NAME_AND_EXT + 2];
  shortName(&from, true, file);
  file[std::strcspn(file, ".")] = 0;
  std::snprintf(bak, size, "%.*s%s%s", static_cast<int>(fileStart - name), name, file,
                INCASEOF(file, ".BAK").c_str());
  if (parseName(bak, &to, false) < 0) return -1;
  return std::memcmp(from.name, to.name, NAME_AND_EXT) != 0 || std::strcmp(from.hostDir, to.hostDir) != 0;
}

// backupName for either kind of name.
int backupOf(const char* name, std::string& bak) {
  if (hostNames || ISHOSTNAME(name)) {
    bak = HOSTBACKUPNAME(name);
    return bak.empty() ? 0 : 1;
  }
  char text[FILE_NAME_SIZE + 4];
  int built = backupName(name, text, sizeof text);
  if (built > 0) bak = text;
  return built;
}

// A host name renamed to another: only a regular file, never over an entry.
int renameHost(const char* name, const char* newName) {
  FileControl from, to;
  if (parseName(name, &from, false) < 0 || parseName(newName, &to, false) < 0) return -1;
  struct stat st;
  if (!isRegular(from.hostDir) || lstat(to.hostDir, &st) == 0) return -1;
  return rename(from.hostDir, to.hostDir) == 0 ? 0 : -1;
}

// ---- slots ---------------------------------------------------------------

FileSlot* slotOf(int fileNo) {
  if (fileNo < 0 || fileNo >= MAX_FILES || !slots[fileNo].inUse) return nullptr;
  return &slots[fileNo];
}

// The name is only emptied: a session's reset need not wipe 80 KB.
void freeSlot(int fileNo) {
  FileSlot& s = slots[fileNo];
  s.fd = -1, s.inUse = false, s.mode = 0, s.error = 0, s.regular = false, s.record = s.length = 0, s.name[0] = 0;
  if (fileNo < BUFFERED_FILES) {
    readStates[fileNo].live = false;
    writeStates[fileNo].live = false;
    if (currentReader == fileNo) currentReader = -1;
  }
}

// Writes all of n bytes at offset; the bytes really written come back.
ssize_t writeAll(int fd, const uint8_t* data, size_t n, off_t offset, int* error) {
  size_t done = 0;
  while (done < n) {
    ssize_t r = pwrite(fd, data + done, n - done, offset + static_cast<off_t>(done));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) {
      *error = r < 0 ? errno : ENOSPC;
      break;
    }
    done += static_cast<size_t>(r);
  }
  return static_cast<ssize_t>(done);
}

ssize_t readAll(int fd, uint8_t* data, size_t n, off_t offset) {
  size_t done = 0;
  while (done < n) {
    ssize_t r = pread(fd, data + done, n - done, offset + static_cast<off_t>(done));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    done += static_cast<size_t>(r);
  }
  return static_cast<ssize_t>(done);
}

// The file ends at the bytes that reached it; the slot stays taken (fd -1)
// so that the caller's later BPUTs and its close request find it.
void cutOff(int fileNo, uint32_t written) {
  FileSlot& s = slots[fileNo];
  if (holdsNewFile(fileNo)) {
    dropNewFile(fileNo);  // the old file, if any, stays as it was
  } else {
    if (s.regular) (void)ftruncate(s.fd, static_cast<off_t>(written));
    close(s.fd);
  }
  s.fd = -1;
  writeStates[fileNo].live = false;
  REPORTWRITEFAILURE(s.error, s.name);
}

void flush(int fileNo) {
  WriteState& w = writeStates[fileNo];
  int n = WRITE_BUFFER_BYTES - w.room;
  w.pos = 0;
  w.room = WRITE_BUFFER_BYTES;
  if (n == 0) return;
  int records = (n + RECORD_SIZE - 1) / RECORD_SIZE;
  int wrote = WRITE(fileNo, w.buffer, records);
  uint32_t before = w.flushed;
  w.flushed += static_cast<uint32_t>(n);
  if (wrote < records) {
    uint32_t reached = before + static_cast<uint32_t>(wrote) * RECORD_SIZE;
    struct stat st;
    if (slots[fileNo].regular && fstat(slots[fileNo].fd, &st) == 0 &&
        static_cast<uint64_t>(st.st_size) > reached)
      reached = static_cast<uint32_t>(std::min<uint64_t>(st.st_size, before + static_cast<uint32_t>(n)));
    cutOff(fileNo, reached);
  }
}

WriteState* writerOf(int fileNo) {
  if (fileNo < 0 || fileNo >= BUFFERED_FILES) FATAL("BPUT: Bad FD");
  FileSlot* s = slotOf(fileNo);
  if (!s) FATAL("WRITE: Bad FD");
  if (s->error) return nullptr;
  if (s->mode == MODE_READ) FATAL("WRITE: Read only file");
  WriteState& w = writeStates[fileNo];
  if (!w.live) {
    w.live = true;
    w.pos = 0;
    w.flushed = 0;
    w.room = WRITE_BUFFER_BYTES;
  }
  return &w;
}

int takeSlot(int fileNo, int fd, int mode, bool regular, const char* name) {
  freeSlot(fileNo);
  FileSlot& s = slots[fileNo];
  s.fd = fd;
  s.inUse = true;
  s.mode = mode;
  s.regular = regular;
  std::snprintf(s.name, sizeof s.name, "%s", name);
  return fileNo;
}

// The new file of a slot takes its name; a failure there is reported as a
// failed write (a full disc may only show at fsync).
int commitSlot(int fileNo) {
  FileSlot& s = slots[fileNo];
  if (s.error) {
    dropNewFile(fileNo);
    return -1;
  }
  const char* failed = s.name;  // the pair's other file, when that one failed
  int error = commitNewFile(fileNo, &failed);
  if (!error) return 0;
  s.error = error;
  REPORTWRITEFAILURE(error, failed);
  return -1;
}

ReadState& readerOf(int fileNo) {
  if (fileNo < 0 || fileNo >= BUFFERED_FILES) FATAL("BGET: Bad FD");
  FileSlot* s = slotOf(fileNo);
  if (!s) FATAL("READ: Bad FD");
  if (s->mode == MODE_WRITE) FATAL("READ: Write only file");
  ReadState& r = readStates[fileNo];
  currentReader = fileNo;
  if (!r.live) {
    r.live = true;
    r.pos = 0;
    r.left = 0;
    r.lastWasByte = false;
    r.notLoaded = FILESIZE(fileNo);
  }
  return r;
}

}  // namespace

// ---- record layer ----------------------------------------------------------

int PARSENAME(const char* name, FileControl* fcb) {
  return hostNames ? parseName(name, fcb, true) : parseDosName(name, fcb, true);
}

int PARSEFILENAME(const char* name, FileControl* fcb) { return parseName(name, fcb, true); }

bool HOSTPATH(const char* name, char* path, int size) {
  FileControl fcb;
  if (parseName(name, &fcb, false) < 0) return false;
  hostFile(&fcb, path, static_cast<size_t>(size), nullptr);
  return true;
}

int OPEN(const char* name, int mode) {
  static const int flags[] = {O_RDONLY, O_WRONLY, O_RDWR};
  if (mode < MODE_READ || mode > MODE_READWRITE) FATAL("OPEN: BAD MODE");
  int fileNo = 0;
  while (fileNo < MAX_FILES && slots[fileNo].inUse) ++fileNo;
  if (fileNo == MAX_FILES) FATAL("OPEN: OUT OF FCB's");
  FileControl fcb;
  if (PARSEFILENAME(name, &fcb) < 0) return -1;
  char path[HOST_PATH_SIZE];
  bool exists = true;  // a host name is simply opened: a missing file fails there
  hostFile(&fcb, path, sizeof path, fcb.host ? nullptr : &exists);
  if (mode == MODE_WRITE) {
    int fd = adoptNewFile(path, fileNo);
    if (fd >= 0) return takeSlot(fileNo, fd, mode, true, name);
  }
  if (!exists) return -1;
  // Opened without waiting, so that a FIFO with a matching name cannot
  // hang the program; anything but a regular file (to which the flag means
  // nothing) is then used blocking as usual.
  int fd = open(path, flags[mode] | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return -1;
  struct stat st;
  if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    close(fd);
    return -1;
  }
  if (!S_ISREG(st.st_mode)) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  takeSlot(fileNo, fd, mode, S_ISREG(st.st_mode), name);
  slots[fileNo].length = static_cast<int32_t>(st.st_size);
  return fileNo;
}

int CREATE(const char* name) {
  FileControl fcb;
  if (PARSEFILENAME(name, &fcb) < 0) return -1;
  char path[HOST_PATH_SIZE];
  hostFile(&fcb, path, sizeof path, nullptr);
  return startNewFile(path);
}

int CREATESTREAM(const char* name) {
  FileControl fcb;
  if (PARSEFILENAME(name, &fcb) < 0) return -1;
  char path[HOST_PATH_SIZE];
  bool exists;
  hostFile(&fcb, path, sizeof path, &exists);
  // Without waiting, as in OPEN: a FIFO of that name must not hang the program.
  int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK, 0666);
  if (fd < 0) return -1;
  return close(fd) == 0 ? 0 : -1;
}

int CLOSE(int fileNo) {
  FileSlot* s = slotOf(fileNo);
  if (!s) return 0;
  int result = s->error ? -1 : 0;
  if (holdsNewFile(fileNo))
    result = commitSlot(fileNo);
  else if (s->fd >= 0 && close(s->fd) != 0)
    result = -1;
  freeSlot(fileNo);
  return result;
}

int CLOSESIZE(int fileNo, int32_t length) {
  FileSlot* s = slotOf(fileNo);
  if (!s) return 0;
  int result = 0;
  if (s->fd >= 0 && s->regular && ftruncate(s->fd, length) != 0) result = -1;
  return CLOSE(fileNo) < 0 ? -1 : result;
}

int READ(int fileNo, void* buffer, int n) {
  FileSlot* s = slotOf(fileNo);
  if (!s) FATAL("READ: Bad FD");
  if (s->mode == MODE_WRITE) FATAL("READ: Write only file");
  if (s->fd < 0 || n <= 0) return 0;
  // All records in one call; a partial last one is filled up with zeros.
  auto* out = static_cast<uint8_t*>(buffer);
  ssize_t got = readAll(s->fd, out, static_cast<size_t>(n) * RECORD_SIZE, static_cast<off_t>(s->record) * RECORD_SIZE);
  int count = static_cast<int>((got + RECORD_SIZE - 1) / RECORD_SIZE);
  std::memset(out + got, 0, static_cast<size_t>(count * RECORD_SIZE - got));
  s->record += count;
  return count;
}

int WRITE(int fileNo, const void* buffer, int n) {
  FileSlot* s = slotOf(fileNo);
  if (!s) FATAL("WRITE: Bad FD");
  if (s->mode == MODE_READ) FATAL("WRITE: Read only file");
  if (s->fd < 0) return 0;
  const auto* in = static_cast<const uint8_t*>(buffer);
  int count = 0;
  if (int injected = newFileWriteFault(fileNo)) {
    if (!s->error) s->error = injected;
    return 0;
  }
  // All records in one call; only whole records count as written.
  int error = 0;
  ssize_t put = writeAll(s->fd, in, static_cast<size_t>(n) * RECORD_SIZE,
                         static_cast<off_t>(s->record) * RECORD_SIZE, &error);
  count = static_cast<int>(put / RECORD_SIZE);
  s->record += count;
  if (count < n && !s->error) s->error = error ? error : ENOSPC;
  return count;
}

int SEEK(int fileNo, int record) {
  FileSlot* s = slotOf(fileNo);
  if (!s) FATAL("sEEK:Bad FD");
  s->record = record;
  return 1;
}

int32_t FILESIZE(int fileNo) {
  FileSlot* s = slotOf(fileNo);
  struct stat st;
  if (s && s->fd >= 0 && s->mode == MODE_READ && s->regular) return s->length;
  if (!s || s->fd < 0 || fstat(s->fd, &st) != 0) return -1;
  return static_cast<int32_t>(st.st_size);
}

int DELETE(const char* name) {
  FileControl fcb;
  if (PARSEFILENAME(name, &fcb) < 0) return 0;
  char path[HOST_PATH_SIZE];
  bool exists;
  hostFile(&fcb, path, sizeof path, &exists);
  return exists && isRegular(path) && unlink(path) == 0 ? 1 : 0;
}

int RENAME(const char* name, const char* newName) {
  if (hostNames) return renameHost(name, newName);
  FileControl from, to;
  if (PARSENAME(name, &from) < 0) FATAL("RENAME: Bad file name");
  const char* last = newName;
  if (last[0] && last[1] == ':') last += 2;
  if (const char* slash = std::strrchr(last, '\\')) last = slash + 1;
  if (PARSENAME(last, &to) < 0) FATAL("RENAME: Bad file name");
  char source[HOST_PATH_SIZE], target[HOST_PATH_SIZE], typed[NAME_AND_EXT + 2];
  bool exists, taken;
  hostFile(&from, source, sizeof source, &exists);
  std::memcpy(to.hostDir, from.hostDir, sizeof to.hostDir);
  shortName(&to, false, typed);
  char found[256];
  taken = findEntry(to.hostDir, typed, found, sizeof found);
  shortName(&to, true, typed);
  joinPath(&to, typed, target, sizeof target);
  if (!exists || taken || !isRegular(source)) return -1;
  return rename(source, target) == 0 ? 0 : -1;
}

int BACKUP(const char* name) {
  std::string bak;
  if (int built = backupOf(name, bak); built <= 0) return built;
  DELETE(bak.c_str());
  return ISHOSTNAME(name) ? renameHost(name, bak.c_str()) : RENAME(name, bak.c_str());
}

std::string BACKUPNAME(const char* name) {
  std::string bak;
  return backupOf(name, bak) > 0 ? bak : std::string();
}

int BACKUPATCLOSE(const char* name) {
  std::string bak;
  if (int built = backupOf(name, bak); built <= 0) return built;
  FileControl from, to;
  if (PARSEFILENAME(name, &from) < 0 || PARSEFILENAME(bak.c_str(), &to) < 0) return -1;
  char source[HOST_PATH_SIZE], target[HOST_PATH_SIZE];
  bool exists, taken;
  hostFile(&from, source, sizeof source, &exists);
  hostFile(&to, target, sizeof target, &taken);
  // As for a rename: only a regular file is kept, and only a regular file
  // of the backup's name is replaced.
  if (!exists || !isRegular(source) || (taken && !isRegular(target))) return -1;
  keepBackupAtCommit(source, target);
  return 0;
}

bool SAMEFILE(const char* a, const char* b) {
  char pa[HOST_PATH_SIZE], pb[HOST_PATH_SIZE];
  struct stat sa, sb;
  return HOSTPATH(a, pa, sizeof pa) && HOSTPATH(b, pb, sizeof pb) && stat(pa, &sa) == 0 &&
         stat(pb, &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool REGULARFILE(const char* name) {
  char path[HOST_PATH_SIZE];
  return HOSTPATH(name, path, sizeof path) && isRegular(path);
}

bool EXISTS(const char* name) {
  FileControl fcb;
  if (parseName(name, &fcb, false) < 0) return false;
  char path[HOST_PATH_SIZE];
  bool exists;
  hostFile(&fcb, path, sizeof path, &exists);
  return exists && !isDirectory(path) && access(path, F_OK) == 0;
}

void HOSTNAMES(bool on) { hostNames = on; }

int WRITEFAILED(int fileNo) {
  FileSlot* s = slotOf(fileNo);
  return s ? s->error : 0;
}

// ---- buffered reader -------------------------------------------------------

int BGET(int fileNo) {
  // The current reader was checked when it became current and ends with its file.
  if (fileNo == currentReader && readStates[fileNo].left > 0) {
    ReadState& r = readStates[fileNo];
    --r.left;
    r.lastWasByte = true;
    return r.buffer[r.pos++];
  }
  ReadState& r = readerOf(fileNo);
  r.lastWasByte = false;
  if (r.left == 0) {
    if (r.notLoaded <= 0) return -1;
    int records = READ(fileNo, r.buffer, READ_BUFFER_BYTES / RECORD_SIZE);
    if (records == 0) {
      r.notLoaded = 0;
      return -1;
    }
    r.left = records * RECORD_SIZE;
    r.notLoaded -= r.left;
    if (r.notLoaded < 0) r.left += r.notLoaded;
    r.pos = 0;
    if (r.left <= 0) {
      r.left = 0;
      return -1;
    }
  }
  --r.left;
  r.lastWasByte = true;
  return r.buffer[r.pos++];
}

int BGETW(int fileNo) {
  int low = BGET(fileNo);
  int high = BGET(fileNo);
  return ((high & 0xFF) << 8) | (low & 0xFF);
}

void BGETN(int fileNo, void* buffer, int n) {
  auto* out = static_cast<uint8_t*>(buffer);
  for (int i = 0; i < n; ++i) out[i] = static_cast<uint8_t>(BGET(fileNo));
}

void BUNGET() {
  if (currentReader < 0) return;
  ReadState& r = readStates[currentReader];
  if (!r.lastWasByte) return;
  --r.pos;
  ++r.left;
  r.lastWasByte = false;
}

void BGETEND(int fileNo) {
  if (fileNo < 0 || fileNo >= BUFFERED_FILES) return;
  readStates[fileNo].live = false;
  if (currentReader == fileNo) currentReader = -1;
}

// ---- buffered writer -------------------------------------------------------

int BPUT(int fileNo, int value) {
  WriteState* w = writerOf(fileNo);
  if (value == -1) {
    if (w) {
      flush(fileNo);
      if (writeStates[fileNo].live) {
        writeStates[fileNo].live = false;
        return CLOSESIZE(fileNo, static_cast<int32_t>(w->flushed));
      }
    }
    CLOSE(fileNo);
    return -1;
  }
  if (!w) return -1;
  w->buffer[w->pos++] = static_cast<uint8_t>(value);
  if (--w->room == 0) flush(fileNo);
  return slots[fileNo].error ? -1 : 0;
}

void BPUTW(int fileNo, int word) {
  BPUT(fileNo, word & 0xFF);
  BPUT(fileNo, (word >> 8) & 0xFF);
}

void BPUTS(int fileNo, const char* text) {
  for (; *text; ++text) BPUT(fileNo, static_cast<unsigned char>(*text));
}

void BPUTN(int fileNo, const void* buffer, int n) {
  const auto* in = static_cast<const uint8_t*>(buffer);
  for (int i = 0; i < n; ++i) BPUT(fileNo, in[i]);
}

void resetFileLayer() {
  for (int i = 0; i < MAX_FILES; ++i) {
    if (holdsNewFile(i))
      dropNewFile(i);
    else if (slots[i].inUse && slots[i].fd >= 0)
      close(slots[i].fd);
    freeSlot(i);
  }
  resetNewFiles();
  currentReader = -1;
  WRITEREPORTS(true);
  hostNames = false;
}

}  // namespace pano
