// The new files of the file layer: one started by CREATE and not yet opened,
// and one per file number that holds one. See newfile.h.
#include "files/newfile.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "files/atomicwrite.h"
#include "files/filelayer.h"

namespace pano {

namespace {

struct NewFile {
  std::unique_ptr<AtomicFile> file;
  std::string path;    // the host path CREATE named
  std::string backup;  // where the replaced content goes; empty for none
};

// Started and not yet opened: CREATE comes in pairs with its OPEN, but two
// CREATEs may come before their OPENs. At most MAX_FILES wait.
std::vector<NewFile> started;
NewFile held[MAX_FILES];
std::string backupFor, backupPath;  // BACKUPATCLOSE's request
bool pairing = false;   // PAIRNEXTFILES is in force
NewFile waiting;        // the pair's first file, closed, waiting for the second
std::string waitingName;
std::string keptVersion;  // of the last commit

NewFile* heldBy(int fileNo) {
  if (fileNo < 0 || fileNo >= MAX_FILES || !held[fileNo].file) return nullptr;
  return &held[fileNo];
}

// The started file of a path, or started.end().
std::vector<NewFile>::iterator startedFor(const char* hostPath) {
  auto it = started.begin();
  while (it != started.end() && it->path != hostPath) ++it;
  return it;
}

}  // namespace

int startNewFile(const char* hostPath) {
  if (auto it = startedFor(hostPath); it != started.end()) started.erase(it);
  if (started.size() >= MAX_FILES) started.erase(started.begin());
  auto file = std::make_unique<AtomicFile>();
  std::string backup = backupFor == hostPath ? backupPath : std::string();
  backupFor.clear();
  backupPath.clear();
  if (!file->begin(hostPath)) {
    errno = file->error();
    return -1;
  }
  started.push_back(NewFile{std::move(file), hostPath, backup});
  return 0;
}

void keepBackupAtCommit(const char* hostPath, const char* backupHostPath) {
  backupFor = hostPath;
  backupPath = backupHostPath;
}

int adoptNewFile(const char* hostPath, int fileNo) {
  auto it = startedFor(hostPath);
  if (it == started.end() || fileNo < 0 || fileNo >= MAX_FILES) return -1;
  held[fileNo] = std::move(*it);
  started.erase(it);
  return held[fileNo].file->fd();
}

bool holdsNewFile(int fileNo) { return heldBy(fileNo) != nullptr; }

int newFileWriteFault(int fileNo) { return heldBy(fileNo) ? ATOMICINJECTED(AtomicStep::Write) : 0; }

void dropNewFile(int fileNo) {
  if (NewFile* f = heldBy(fileNo)) *f = NewFile{};
}

int commitNewFile(int fileNo, const char** failedName) {
  NewFile* f = heldBy(fileNo);
  if (!f) return EBADF;
  if (pairing && !waiting.file) {
    waiting = std::move(*f);
    waitingName = *failedName;
    *f = NewFile{};
    return 0;
  }
  int error = 0;
  if (waiting.file) {
    if (!waiting.file->commitWith(*f->file, waiting.backup)) {
      error = waiting.file->error() ? waiting.file->error() : f->file->error();
      if (waiting.file->error()) *failedName = waitingName.c_str();
    }
    keptVersion = waiting.file->kept().empty() ? f->file->kept() : waiting.file->kept();
    waiting = NewFile{};
    pairing = false;
  } else {
    if (!f->file->commit(f->backup)) error = f->file->error();
    keptVersion = f->file->kept();
  }
  *f = NewFile{};
  return error;
}

std::string TAKEKEPTVERSION() {
  std::string kept;
  kept.swap(keptVersion);
  return kept;
}

void PAIRNEXTFILES() {
  pairing = true;
  waiting = NewFile{};
}

void ENDPAIR() {
  pairing = false;
  waiting = NewFile{};
}

void resetNewFiles() {
  started.clear();
  for (NewFile& f : held) f = NewFile{};
  backupFor.clear();
  backupPath.clear();
  ENDPAIR();
  waitingName.clear();
  keptVersion.clear();
}

}  // namespace pano
