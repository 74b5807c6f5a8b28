// The atomic writer: temporary file beside the target, fsync, then rename
// (or link, for a name that must not be replaced), then the directory
// synced. Nothing here shows a message or ends the program; callers report
// error(). Every call that changes the file system goes through one small
// wrapper, where the tests inject failures.
#include "files/atomicwrite.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace pano {

std::string directoryOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

namespace {

constexpr int MAX_LINK_HOPS = 40;
constexpr int TEMP_NAME_TRIES = 100;

struct ArmedFault {
  bool armed = false;
  AtomicStep step = AtomicStep::Open;
  int err = 0;
};
ArmedFault fault;
unsigned tempCounter = 0;
// This process's id for the temporary names, asked once: it is the same for
// every file, and a name that is taken all the same is passed over.
pid_t processId = 0;

struct CallFault {
  int n = 0;      // the first call that fails, 0 for none
  int err = 0;
  int count = 1;  // how many calls fail from the nth on
  int calls = 0;  // counted since armed
  bool hit = false;
  void (*action)() = nullptr;  // run just before the nth call, which then goes ahead
};
CallFault callFault;

// Directories whose sync waits for ATOMICSYNCDIRECTORIES, while gathering.
bool gatherSyncs = false;
std::vector<std::string> pendingSyncs;

// The injected failure of this step, 0 when none is armed for it.
int injected(AtomicStep step) {
  if (!fault.armed || fault.step != step) return 0;
  fault.armed = false;
  return fault.err;
}

// ---- the calls that change the file system, with the test hook ------------

// The failure injected into this call, 0 when none.
int callFails() {
  ++callFault.calls;
  if (callFault.n == 0 || callFault.calls < callFault.n || callFault.calls >= callFault.n + callFault.count)
    return 0;
  callFault.hit = true;
  if (callFault.action) callFault.action();
  return callFault.err;
}

int refused(int err) {
  errno = err;
  return -1;
}

// A shortened write only means something to a write: elsewhere it is no fault.
int failure() {
  int e = callFails();
  return e == ATOMIC_SHORT ? 0 : e;
}

int sysOpen(const char* path, int flags, mode_t mode) {
  if (int e = failure()) return refused(e);
  return ::open(path, flags, mode);
}

ssize_t sysWrite(int fd, const void* data, size_t n) {
  if (int e = callFails()) {
    if (e != ATOMIC_SHORT) return refused(e);
    if (n > 1) n /= 2;
  }
  return ::write(fd, data, n);
}

int sysClose(int fd) {
  if (int e = failure()) {
    ::close(fd);  // the descriptor is gone whatever close says
    return refused(e);
  }
  return ::close(fd);
}

int sysFsync(int fd) {
  if (int e = failure()) return refused(e);
  return ::fsync(fd);
}

int sysFchmod(int fd, mode_t mode) {
  if (int e = failure()) return refused(e);
  return ::fchmod(fd, mode);
}

int sysFchown(int fd, uid_t uid, gid_t gid) {
  if (int e = failure()) return refused(e);
  return ::fchown(fd, uid, gid);
}

int sysLink(const char* from, const char* to) {
  if (int e = failure()) return refused(e);
  return ::link(from, to);
}

int sysRename(const char* from, const char* to) {
  if (int e = failure()) return refused(e);
  return ::rename(from, to);
}

int sysRenameNew(const char* from, const char* to) {
  if (int e = failure()) return refused(e);
  return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
}

// ---- helpers ---------------------------------------------------------------

std::string baseOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Follows a chain of symlinks to the file it finally names (which need not
// exist yet); the path itself when it is no link. *exists and *st tell
// about that file.
bool finalTarget(const std::string& path, std::string* out, struct stat* st, bool* exists) {
  std::string at = path;
  for (int hop = 0; hop < MAX_LINK_HOPS; ++hop) {
    *exists = lstat(at.c_str(), st) == 0;
    if (!*exists || !S_ISLNK(st->st_mode)) {
      // A dangling link's file does not exist either: it will be created.
      *out = at;
      return true;
    }
    char link[PATH_MAX];
    ssize_t n = readlink(at.c_str(), link, sizeof link - 1);
    if (n < 0) return false;
    link[n] = 0;
    if (link[0] == '/' || at.find('/') == std::string::npos)
      at = link;
    else
      at = directoryOf(at) + "/" + link;
  }
  errno = ELOOP;
  return false;
}

int syncFd(int fd) {
  if (int e = injected(AtomicStep::Sync)) return e;
  while (sysFsync(fd) != 0) {
    if (errno == EINTR) continue;
    // A file system without fsync (some pipes, special mounts) has nothing
    // more to flush: the data is as safe as it gets there.
    if (errno == EINVAL || errno == EROFS) return 0;
    return errno;
  }
  return 0;
}

// The names just given in dir reach the disc. A directory that cannot be
// opened for it (no read permission) is left to the system's own flush.
int syncDirectory(const std::string& dir) {
  int fd = sysOpen(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (fd < 0) return errno == EACCES || errno == EPERM ? 0 : errno;
  int e = syncFd(fd);
  ::close(fd);
  return e;
}

// The sync of a directory that got a new name: now, or gathered.
int syncNames(const std::string& dir) {
  if (!gatherSyncs) return syncDirectory(dir);
  if (std::find(pendingSyncs.begin(), pendingSyncs.end(), dir) == pendingSyncs.end()) pendingSyncs.push_back(dir);
  return 0;
}

int renameFile(const char* from, const char* to) {
  if (int e = injected(AtomicStep::Rename)) return e;
  return sysRename(from, to) == 0 ? 0 : errno;
}

// Whether the mode lets the file be replaced: a regular file with a write
// bit (the superuser passes every access test, so the bit is checked too).
int modeAllows(const struct stat& st) {
  if (S_ISDIR(st.st_mode)) return EISDIR;
  if (!S_ISREG(st.st_mode)) return EINVAL;
  if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return EACCES;
  return 0;
}

// A copy of a file's bytes under a new name, synced, for a second name where
// the file system has no hard links (or the names are on two devices).
bool copyFile(const std::string& from, const std::string& to, mode_t mode) {
  int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  int out = sysOpen(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode & 07777);
  bool ok = out >= 0;
  char buffer[8192];
  while (ok) {
    ssize_t n = read(in, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    for (ssize_t done = 0; ok && done < n;) {
      ssize_t w = sysWrite(out, buffer + done, static_cast<size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      ok = w > 0;
      done += w > 0 ? w : 0;
    }
  }
  int e = ok ? syncFd(out) : 0;
  ok = ok && e == 0;
  close(in);
  if (out >= 0 && sysClose(out) != 0 && errno != EINTR) ok = false;
  if (!ok && out >= 0) unlink(to.c_str());
  if (e) errno = e;
  return ok;
}

}  // namespace

AtomicFile::~AtomicFile() { abandon(); }

bool AtomicFile::fail(int err) {
  if (!error_) error_ = err ? err : EIO;
  return false;
}

void AtomicFile::closeFd() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

bool AtomicFile::begin(const std::string& hostPath) {
  abandon();
  error_ = 0;
  ownerRefused_ = false;
  renamed_ = false;
  kept_.clear();
  struct stat st;
  bool exists = false;
  if (!finalTarget(hostPath, &target_, &st, &exists)) return fail(errno);
  if (exists) {
    if (int e = modeAllows(st)) return fail(e);
    if (access(target_.c_str(), W_OK) != 0) return fail(errno);
  }
  if (int e = injected(AtomicStep::Open)) return fail(e);
  std::string dir = directoryOf(target_);
  std::string base = baseOf(target_);
  for (int i = 0; i < TEMP_NAME_TRIES; ++i) {
    char suffix[48];
    if (processId == 0) processId = getpid();
    std::snprintf(suffix, sizeof suffix, ".%d-%u.tmp", static_cast<int>(processId), tempCounter++);
    std::string name = dir + "/." + base + suffix;
    int fd = sysOpen(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      fd_ = fd;
      temp_ = name;
      return true;
    }
    if (errno != EEXIST) return fail(errno);
  }
  return fail(EEXIST);
}

bool AtomicFile::write(const void* data, size_t n) {
  if (fd_ < 0) return fail(EBADF);
  if (error_) return false;
  if (int e = injected(AtomicStep::Write)) return fail(e);
  const auto* p = static_cast<const unsigned char*>(data);
  size_t done = 0;
  while (done < n) {
    ssize_t r = sysWrite(fd_, p + done, n - done);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return fail(r < 0 ? errno : ENOSPC);
    done += static_cast<size_t>(r);
  }
  return true;
}

// The data is on the disc and the descriptor closed; close errors count
// (a network file system reports a failed write only there).
bool AtomicFile::finishData() {
  if (fd_ < 0) return fail(EBADF);
  if (error_) return false;
  if (int e = syncFd(fd_)) return fail(e);
  int fd = fd_;
  fd_ = -1;
  if (sysClose(fd) != 0 && errno != EINTR) return fail(errno);
  return true;
}

// Everything of a commit that changes no name: the replaced file's mode and
// owner given to the new one, its data synced and closed.
bool AtomicFile::prepare() {
  if (fd_ < 0 || error_) return fail(EBADF);
  struct stat old;
  replacing_ = stat(target_.c_str(), &old) == 0;
  renamed_ = false;
  if (replacing_) {
    if (int e = modeAllows(old)) return fail(e);
    oldMode_ = old.st_mode;
    // The new file has the owner and group it was made with and the mode
    // the umask left; only what differs from the replaced file is set.
    struct stat made;
    if (fstat(fd_, &made) != 0) return fail(errno);
    if ((made.st_mode & 07777) != (old.st_mode & 07777) && sysFchmod(fd_, old.st_mode & 07777) != 0)
      return fail(errno);
    if (old.st_uid != made.st_uid || old.st_gid != made.st_gid) {
      if (sysFchown(fd_, old.st_uid, old.st_gid) != 0 && old.st_uid != made.st_uid) {
        ownerRefused_ = true;
        return fail(EPERM);
      }
      (void)sysFchown(fd_, static_cast<uid_t>(-1), old.st_gid);  // the group where we may
    }
  }
  return finishData();
}

// A second name in dir for the file about to be replaced: a hard link, or a
// synced copy where there can be none.
bool AtomicFile::holdOld(const std::string& dir) {
  std::string held = dir + "/" + baseOf(temp_) + ".bak";
  if (sysLink(target_.c_str(), held.c_str()) != 0) {
    int e = errno;
    if (e == EEXIST) unlink(held.c_str());
    if (!copyFile(target_, held, oldMode_)) return fail(errno ? errno : e);
  }
  held_ = held;
  return true;
}

bool AtomicFile::commit(const std::string& backupPath) {
  AtomicFile* self = this;
  bool ok = commitGroup(&self, 1, backupPath);
  if (!ok) abandon();
  return ok;
}

bool AtomicFile::commitWith(AtomicFile& other, const std::string& backupPath) {
  AtomicFile* both[] = {this, &other};
  bool ok = commitGroup(both, 2, backupPath);
  if (!ok) {
    abandon();
    other.abandon();
  }
  return ok;
}

// Puts back what the first n files of a failed group changed: a replaced
// target gets its old file again from its held name, a new one is removed.
// The held names left are removed; one that could not be put back stays and
// is reported by kept().
void AtomicFile::rollBack(AtomicFile* const* files, int n) {
  for (int i = 0; i < n; ++i) {
    AtomicFile& f = *files[i];
    if (f.renamed_) {
      if (!f.held_.empty()) {
        if (sysRename(f.held_.c_str(), f.target_.c_str()) == 0) f.held_.clear();
        else f.kept_ = f.held_;
      } else if (!f.replacing_) {
        unlink(f.target_.c_str());
      }
      f.renamed_ = false;
    }
    if (!f.held_.empty() && f.kept_ != f.held_) unlink(f.held_.c_str());
    f.held_.clear();
  }
}

// The commit of one or more files, the first one with its backup. Nothing
// changes a name until every file is synced and every replaced file has a
// second name (for its backup, or to be put back when a later step fails);
// then the targets take the new files, then the backup its name. A failure
// at any step puts back what was changed, so the targets and the backup
// are all old or all new.
bool AtomicFile::commitGroup(AtomicFile* const* files, int n, const std::string& backupPath) {
  for (int i = 0; i < n; ++i)
    if (!files[i]->prepare()) return false;
  AtomicFile& first = *files[0];
  bool moveBackup = first.replacing_ && !backupPath.empty();
  for (int i = 0; i < n; ++i) {
    AtomicFile& f = *files[i];
    bool needed = f.replacing_ && ((i == 0 && moveBackup) || n > 1);
    std::string dir = i == 0 && moveBackup ? directoryOf(backupPath) : directoryOf(f.target_);
    if (needed && !f.holdOld(dir)) {
      rollBack(files, n);
      return false;
    }
  }
  for (int i = 0; i < n; ++i) {
    AtomicFile& f = *files[i];
    if (int e = renameFile(f.temp_.c_str(), f.target_.c_str())) {
      f.fail(e);
      rollBack(files, n);
      return false;
    }
    f.temp_.clear();
    f.renamed_ = true;
  }
  if (moveBackup) {
    if (sysRename(first.held_.c_str(), backupPath.c_str()) != 0) {
      first.fail(errno);
      rollBack(files, n);
      return false;
    }
    // A backup that already was a name of the replaced file (a hard link,
    // or another save's backup of the same file a moment ago) makes the
    // rename do nothing: the held name is removed all the same.
    unlink(first.held_.c_str());
    first.held_.clear();
  }
  for (int i = 0; i < n; ++i) {
    if (!files[i]->held_.empty()) unlink(files[i]->held_.c_str());
    files[i]->held_.clear();
    files[i]->renamed_ = false;
  }
  // The new names survive a power cut: each directory that got one is synced.
  std::string synced;
  for (int i = 0; i <= n; ++i) {
    std::string dir = i < n ? directoryOf(files[i]->target_) : moveBackup ? directoryOf(backupPath) : "";
    if (dir.empty() || dir == synced) continue;
    if (int e = syncNames(dir)) return files[i < n ? i : 0]->fail(e);
    synced = dir;
  }
  return true;
}

bool AtomicFile::commitNew() {
  bool ok = takeFreeName();
  if (!ok) abandon();
  return ok;
}

bool AtomicFile::takeFreeName() {
  if (fd_ < 0 || error_) return fail(EBADF);
  if (!finishData()) return false;
  if (int e = injected(AtomicStep::Rename)) return fail(e);
  if (sysLink(temp_.c_str(), target_.c_str()) == 0) {
    unlink(temp_.c_str());
    temp_.clear();
  } else {
    int e = errno;
    if (e == EEXIST) return fail(e);
    // A file system without hard links: a rename that refuses to replace.
    if (sysRenameNew(temp_.c_str(), target_.c_str()) != 0)
      return fail(errno == EINVAL || errno == ENOSYS ? e : errno);
    temp_.clear();
  }
  if (int e = syncNames(directoryOf(target_))) return fail(e);
  return true;
}

void AtomicFile::abandon() {
  closeFd();
  if (!temp_.empty()) unlink(temp_.c_str());
  temp_.clear();
}

void ATOMICFAILNEXT(AtomicStep step, int err) { fault = ArmedFault{true, step, err}; }

int ATOMICINJECTED(AtomicStep step) { return injected(step); }

void ATOMICGATHERSYNCS(bool on) {
  gatherSyncs = on;
  pendingSyncs.clear();
}

int ATOMICSYNCDIRECTORIES(std::string* failed) {
  int error = 0;
  for (const std::string& dir : pendingSyncs) {
    int e = syncDirectory(dir);
    if (e && !error) {
      error = e;
      if (failed) *failed = dir;
    }
  }
  pendingSyncs.clear();
  return error;
}

void ATOMICFAILCALL(int n, int err, int count) { callFault = CallFault{n, err, count, 0, false, nullptr}; }

void ATOMICATCALL(int n, void (*action)()) { callFault = CallFault{n, 0, 1, 0, false, action}; }

int ATOMICCALLS() { return callFault.calls; }

bool ATOMICCALLFAILED() { return callFault.hit; }

void resetAtomicWrite() {
  fault = ArmedFault{};
  tempCounter = 0;
}

}  // namespace pano
