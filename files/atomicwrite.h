// The one writer of whole files: the bytes go to a temporary file in the
// target's directory, are flushed and fsync'd, and only then take the
// target's name, so a file is either all old or all new and a failed write
// leaves nothing behind. Host paths only; DOS names are the file layer's.
//
//   AtomicFile out;
//   if (!out.begin(path) || !out.write(data, n) || !out.commit()) ... out.error()
#pragma once
#include <cstddef>
#include <string>

namespace pano {

class AtomicFile {
 public:
  AtomicFile() = default;
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;
  ~AtomicFile();

  // Creates the temporary file beside the target (a symlinked target: beside
  // the file the link finally names). False with error() set.
  bool begin(const std::string& hostPath);
  // Appends n bytes; false on failure (errno kept in error()).
  bool write(const void* data, size_t n);
  // fsync, the replaced file's mode (and owner, where allowed) kept, then
  // renamed over the target, and the directory synced so that the new name
  // survives a power cut. A symlink stays a symlink: its target gets the
  // content. With a backup path, the replaced content is under that name
  // afterwards; when the commit fails, the target and the backup are left
  // as they were (see kept() for the one exception).
  bool commit(const std::string& backupPath = std::string());
  // This file and other take their names together: both are synced before
  // either name changes, and when either fails the other is put back, so
  // that both targets stay old or both become new. backupPath is this
  // file's backup; other is replaced without one. On failure error() is set
  // on the file that failed only.
  bool commitWith(AtomicFile& other, const std::string& backupPath = std::string());
  // fsync, then the name is given only when it does not exist (never
  // replaces); false with EEXIST when it is taken.
  bool commitNew();
  // Removes the temporary file. Also done by the destructor when neither
  // commit succeeded.
  void abandon();

  int error() const { return error_; }
  bool open() const { return fd_ >= 0; }
  int fd() const { return fd_; }                       // the temporary file's descriptor
  const std::string& target() const { return target_; } // the file that takes the content
  const std::string& tempPath() const { return temp_; }
  // Where the replaced version stays when a failed commit could put it
  // neither under the backup name nor back under the target's name (both
  // renames refused); empty otherwise.
  const std::string& kept() const { return kept_; }
  // Whether the file that will be replaced had to keep another owner and
  // the system refused it: set by commit, which then fails with EPERM.
  bool ownerRefused() const { return ownerRefused_; }

 private:
  static bool commitGroup(AtomicFile* const* files, int n, const std::string& backupPath);
  static void rollBack(AtomicFile* const* files, int n);
  bool fail(int err);
  bool finishData();
  bool prepare();
  bool holdOld(const std::string& dir);
  bool takeFreeName();
  void closeFd();

  int fd_ = -1;
  int error_ = 0;
  bool ownerRefused_ = false;
  bool replacing_ = false;  // the target existed at the commit
  bool renamed_ = false;    // the new content has the target's name
  unsigned oldMode_ = 0;
  std::string target_;
  std::string temp_;
  std::string held_;  // a second name of the replaced file while the commit runs
  std::string kept_;
};

// Test hook: make the next `step` fail with `err` (steps: open, write, fsync,
// rename). One step is armed at a time; reset by the files reset.
enum class AtomicStep { Open, Write, Sync, Rename };
void ATOMICFAILNEXT(AtomicStep step, int err);
// The failure armed for this step, consumed; 0 when none. For writers that
// write the temporary file's descriptor themselves (the file layer writes
// records at their offsets).
int ATOMICINJECTED(AtomicStep step);
// A run that writes many files (the converter) may gather the directory
// syncs of its commits and make them once at its end: a name lost to a power
// cut before then leaves that file's old version, never a torn one. On
// (or off) starts an empty gathering; it outlives the files reset.
void ATOMICGATHERSYNCS(bool on);
// Syncs every gathered directory: 0, or the first failure's errno with
// *failed (when given) naming its directory.
int ATOMICSYNCDIRECTORIES(std::string* failed = nullptr);

// Test hook over every call the writer makes that changes the file system
// (open, write, fchmod, fchown, fsync, close, link, rename, the directory
// sync): from now on the nth such call (from 1) fails with err, or with
// ATOMIC_SHORT a write takes only half of its bytes; with count, that many
// calls from the nth on. n 0 only counts. It
// outlives the files reset, since a converter run starts with one; tests
// clear it with ATOMICFAILCALL(0, 0).
constexpr int ATOMIC_SHORT = -1;
void ATOMICFAILCALL(int n, int err, int count = 1);
// The same count, with action run just before the nth call, which then goes
// ahead unharmed (a signal raised in the middle of a commit); cleared as
// ATOMICFAILCALL(0, 0) clears it.
void ATOMICATCALL(int n, void (*action)());
// The calls made since ATOMICFAILCALL; whether its failure was injected.
int ATOMICCALLS();
bool ATOMICCALLFAILED();
void resetAtomicWrite();

// The directory part of a host path: "." for a bare name, "/" for a file in
// the root.
std::string directoryOf(const std::string& path);

}  // namespace pano
