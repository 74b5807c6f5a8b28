// The atomic writer: temporary file beside the target, fsync, then rename
// (or link, for a name that must not be replaced). Nothing here shows a
// message or ends the program; callers report error().
#include "files/atomicwrite.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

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

// The injected failure of this step, 0 when none is armed for it.
int injected(AtomicStep step) {
  if (!fault.armed || fault.step != step) return 0;
  fault.armed = false;
  return fault.err;
}

std::string baseOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Follows a chain of symlinks to the file it finally names (which need not
// exist yet); the path itself when it is no link.
bool finalTarget(const std::string& path, std::string* out) {
  std::string at = path;
  for (int hop = 0; hop < MAX_LINK_HOPS; ++hop) {
    struct stat st;
    if (lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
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
  while (fsync(fd) != 0) {
    if (errno == EINTR) continue;
    // A file system without fsync (some pipes, special mounts) has nothing
    // more to flush: the data is as safe as it gets there.
    if (errno == EINVAL || errno == EROFS) return 0;
    return errno;
  }
  return 0;
}

int renameFile(const char* from, const char* to) {
  if (int e = injected(AtomicStep::Rename)) return e;
  return rename(from, to) == 0 ? 0 : errno;
}

// A file that may be replaced: writable by us and carrying a write bit (the
// superuser passes every access test, so the bit is checked as well).
int replaceable(const struct stat& st, const std::string& path) {
  if (S_ISDIR(st.st_mode)) return EISDIR;
  if (!S_ISREG(st.st_mode)) return EINVAL;
  if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return EACCES;
  if (access(path.c_str(), W_OK) != 0) return errno;
  return 0;
}

// A copy of a file's bytes under a new name, for a backup where the file
// system cannot give the old file a second name (no hard links, another
// device).
bool copyFile(const std::string& from, const std::string& to, mode_t mode) {
  int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode & 07777);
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
      ssize_t w = ::write(out, buffer + done, static_cast<size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      ok = w > 0;
      done += w > 0 ? w : 0;
    }
  }
  ok = ok && fsync(out) == 0;
  close(in);
  if (out >= 0 && close(out) != 0) ok = false;
  if (!ok && out >= 0) unlink(to.c_str());
  return ok;
}

// The old file under a second, temporary name beside its backup name.
std::string holdBackup(const std::string& target, const std::string& backup, const std::string& temp,
                       mode_t mode) {
  std::string held = directoryOf(backup) + "/" + baseOf(temp) + ".bak";
  if (link(target.c_str(), held.c_str()) == 0) return held;
  if (errno == EEXIST) unlink(held.c_str());
  return copyFile(target, held, mode) ? held : std::string();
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
  if (!finalTarget(hostPath, &target_)) return fail(errno);
  struct stat st;
  if (stat(target_.c_str(), &st) == 0) {
    if (int e = replaceable(st, target_)) return fail(e);
  }
  if (int e = injected(AtomicStep::Open)) return fail(e);
  std::string dir = directoryOf(target_);
  std::string base = baseOf(target_);
  for (int i = 0; i < TEMP_NAME_TRIES; ++i) {
    char suffix[48];
    std::snprintf(suffix, sizeof suffix, ".%d-%u.tmp", static_cast<int>(getpid()), tempCounter++);
    std::string name = dir + "/." + base + suffix;
    int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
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
    ssize_t r = ::write(fd_, p + done, n - done);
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
  if (close(fd) != 0 && errno != EINTR) return fail(errno);
  return true;
}

bool AtomicFile::commit(const std::string& backupPath) {
  bool ok = replaceTarget(backupPath);
  if (!ok) abandon();
  return ok;
}

bool AtomicFile::replaceTarget(const std::string& backupPath) {
  if (fd_ < 0 || error_) return fail(EBADF);
  struct stat old;
  bool replacing = stat(target_.c_str(), &old) == 0;
  if (replacing) {
    if (int e = replaceable(old, target_)) return fail(e);
    if (fchmod(fd_, old.st_mode & 07777) != 0) return fail(errno);
    if (old.st_uid != geteuid() || old.st_gid != getegid()) {
      if (fchown(fd_, old.st_uid, old.st_gid) != 0 && old.st_uid != geteuid()) {
        ownerRefused_ = true;
        return fail(EPERM);
      }
      (void)fchown(fd_, static_cast<uid_t>(-1), old.st_gid);  // the group where we may
    }
  }
  if (!finishData()) return false;
  // The backup is made as a second name of the old file first, so that the
  // old backup is only replaced once the new content has its name.
  std::string heldBackup;
  if (replacing && !backupPath.empty()) {
    heldBackup = holdBackup(target_, backupPath, temp_, old.st_mode);
    if (heldBackup.empty()) {
      return fail(errno);
    }
  }
  if (int e = renameFile(temp_.c_str(), target_.c_str())) {
    if (!heldBackup.empty()) unlink(heldBackup.c_str());
    return fail(e);
  }
  temp_.clear();
  if (!heldBackup.empty() && rename(heldBackup.c_str(), backupPath.c_str()) != 0) {
    unlink(heldBackup.c_str());
    return fail(errno);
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
  if (link(temp_.c_str(), target_.c_str()) == 0) {
    unlink(temp_.c_str());
    temp_.clear();
    return true;
  }
  int e = errno;
  if (e == EEXIST) return fail(e);
  // A file system without hard links: a rename that refuses to replace.
  if (renameat2(AT_FDCWD, temp_.c_str(), AT_FDCWD, target_.c_str(), RENAME_NOREPLACE) == 0) {
    temp_.clear();
    return true;
  }
  return fail(errno == EINVAL || errno == ENOSYS ? e : errno);
}

void AtomicFile::abandon() {
  closeFd();
  if (!temp_.empty()) unlink(temp_.c_str());
  temp_.clear();
}

void ATOMICFAILNEXT(AtomicStep step, int err) { fault = ArmedFault{true, step, err}; }

int ATOMICINJECTED(AtomicStep step) { return injected(step); }

void resetAtomicWrite() {
  fault = ArmedFault{};
  tempCounter = 0;
}

}  // namespace pano
