// Whole files the file layer creates. CREATE starts the file as an
// AtomicFile (written beside its name), the OPEN for writing that follows
// takes it over under its file number, and the close request gives it its
// name: a file is either all old or all new. A backup asked for with
// BACKUPATCLOSE is made at that moment only, so a failed write leaves both
// the old file and its old backup as they were.
#pragma once
#include <string>

namespace pano {

// Starts the new file for a host path: 0, or -1 with errno set. The backup
// kept for the same host path, when one was asked for, goes with it.
int startNewFile(const char* hostPath);
// The backup to make when the next new file of hostPath takes its name.
void keepBackupAtCommit(const char* hostPath, const char* backupHostPath);
// The descriptor of the started file of hostPath, now held by fileNo; -1
// when no file of that path was started.
int adoptNewFile(const char* hostPath, int fileNo);
// Whether fileNo holds a new file.
bool holdsNewFile(int fileNo);
// A failure injected for the next write of fileNo's new file (tests), 0 when
// none or when fileNo holds no new file.
int newFileWriteFault(int fileNo);
// The writes failed: the temporary file is removed, nothing else changes.
void dropNewFile(int fileNo);
// The file takes its name (its backup made first): 0, or the errno. While a
// pair is open (PAIRNEXTFILES) the first file closed waits instead (0), and
// the second takes its name together with it; when the waiting one is the
// one that failed, *failedName becomes its name (*failedName comes in as
// the name of fileNo's file).
int commitNewFile(int fileNo, const char** failedName);

// Where the version the last failed commit replaced is kept, when it could
// be put neither under its backup name nor back (AtomicFile::kept); empty
// otherwise. Taking it forgets it.
std::string TAKEKEPTVERSION();

// Code and its screen image belong together: the next two new files closed
// take their names together or not at all (AtomicFile::commitWith), the
// first one with its backup.
void PAIRNEXTFILES();
// Ends the pair: a first file still waiting for its partner is dropped
// (the partner failed before its close), so neither name changes.
void ENDPAIR();
// PAIRNEXTFILES for a scope: ENDPAIR however the scope is left.
class FilePair {
 public:
  FilePair() { PAIRNEXTFILES(); }
  ~FilePair() { ENDPAIR(); }
  FilePair(const FilePair&) = delete;
  FilePair& operator=(const FilePair&) = delete;
};

void resetNewFiles();

}  // namespace pano
