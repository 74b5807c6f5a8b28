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
  // renamed over the target. A symlink stays a symlink: its target gets the
  // content. With a backup path, the replaced content is under that name
  // afterwards; when the commit fails, the target and the backup are left
  // as they were.
  bool commit(const std::string& backupPath = std::string());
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
  // Whether the file that will be replaced had to keep another owner and
  // the system refused it: set by commit, which then fails with EPERM.
  bool ownerRefused() const { return ownerRefused_; }

 private:
  bool fail(int err);
  bool finishData();
  bool replaceTarget(const std::string& backupPath);
  bool takeFreeName();
  void closeFd();

  int fd_ = -1;
  int error_ = 0;
  bool ownerRefused_ = false;
  std::string target_;
  std::string temp_;
};

// Test hook: make the next `step` fail with `err` (steps: open, write, fsync,
// rename). One step is armed at a time; reset by the files reset.
enum class AtomicStep { Open, Write, Sync, Rename };
void ATOMICFAILNEXT(AtomicStep step, int err);
// The failure armed for this step, consumed; 0 when none. For writers that
// write the temporary file's descriptor themselves (the file layer writes
// records at their offsets).
int ATOMICINJECTED(AtomicStep step);
void resetAtomicWrite();

// The directory part of a host path: "." for a bare name, "/" for a file in
// the root.
std::string directoryOf(const std::string& path);

}  // namespace pano
