// File layer: every file the program touches. Files are named by DOS names
// and reached by small file numbers; a record layer (512-byte records, exact
// length close), a buffered byte reader and writer, and the memory blocks.
//
// How a DOS name reaches the host file system (PARSENAME):
//   - no directory: relative to the process's current directory;
//   - a directory \A\B\ is the absolute host path /A/B/; every drive letter
//     names the host file system, so X:NAME is in the current directory and
//     X:\D\NAME is /D/NAME; the current directory is never changed;
//   - each component is matched case-insensitively against the entries that
//     exist, an exact match preferred; a new file is created with the name
//     as given.
//
// Failed writes never end the program. A buffered writer whose flush fails
// (disk full, I/O error, read-only file system, file size limit) closes its
// file at the length really written, shows "DISC FULL." (or the failure) on
// the top line and waits for a key; later BPUTs to that file number do
// nothing and its close request returns -1. WRITEFAILED tells any caller
// whether a file number's writes have failed since it was opened. The layer
// has reported the failure itself: callers only act on it (a failed Save,
// for instance, must not count as saved; the old version is in its .BAK).
#pragma once
#include <cstdint>
#include <string>

namespace pano {

constexpr int MAX_FILES = 20;         // file numbers 0 to 19
constexpr int BUFFERED_FILES = 8;     // BGET/BPUT serve file numbers 0 to 7
constexpr int READ_BUFFER_BYTES = 1024;
constexpr int WRITE_BUFFER_BYTES = 2048;
constexpr int DIR_TEXT_SIZE = 31;     // a directory text: 30 characters + NUL
constexpr int HOST_PATH_SIZE = 4096;
constexpr int FILE_NAME_SIZE = 40;    // the longest name a caller passes + NUL

enum FileMode { MODE_READ = 0, MODE_WRITE = 1, MODE_READWRITE = 2 };

// The parsed form of a DOS name: what a file control block holds, plus the
// host directory the name's directory resolved to.
struct FileControl {
  uint8_t drive;                  // 0 default, 1 = A ... 15 = O
  char name[11];                  // 8 name + 3 extension bytes, upper-cased, blank filled
  char given[11];                 // the same 11 bytes in the case typed
  char dirText[DIR_TEXT_SIZE];    // the DOS directory part, empty when none
  char hostDir[HOST_PATH_SIZE];   // resolved host directory, "" = current;
                                  // for a host name the whole host path
  bool host;                      // a host name (files/hostname.h)
};

// Record layer. Names are DOS names as the user typed them.
int OPEN(const char* name, int mode);           // file number or -1
// CREATE starts a new file that the OPEN for writing which follows takes
// over: it is written under a temporary name beside the file and takes the
// name only when its close succeeds (see files/newfile.h); a failed write
// leaves the old file as it was. CREATESTREAM empties or creates the file
// itself at once, for files that grow while the user works (movies).
int CREATE(const char* name);                   // 0 or -1
int CREATESTREAM(const char* name);             // 0 or -1 (file left closed, empty)
int CLOSE(int fileNo);                          // 0, or -1 on a host error
int CLOSESIZE(int fileNo, int32_t length);      // truncates to length, then CLOSE
int READ(int fileNo, void* buffer, int n);      // records read (a partial last counts)
int WRITE(int fileNo, const void* buffer, int n);  // records written (short = failure)
int SEEK(int fileNo, int record);               // 1
int32_t FILESIZE(int fileNo);                   // length or -1 (read only: at opening)
int DELETE(const char* name);                   // 1 or 0
int RENAME(const char* name, const char* newName);  // 0 or -1
// The backup name is the directory, the file name the name names (up to
// its period) and ".BAK": MY FORM.PN names MY and backs up to MY.BAK. A
// name that is its own backup name keeps nothing and gives 0.
int BACKUP(const char* name);                   // renames name to its backup name now
// The backup name BACKUP gives a name (a host name's follows its own letter
// case, files/hostname.h); empty when the name is refused or is its own
// backup name. The one rule for every writer that keeps a backup.
std::string BACKUPNAME(const char* name);
// The same backup, made only when the next CREATE of name has been written
// and takes the name: 0, or -1 when there is no regular file to keep or the
// backup name belongs to something else than a regular file.
int BACKUPATCLOSE(const char* name);
// Whether the name names an existing entry other than a directory (known
// from the file system, whether or not it can be read).
bool EXISTS(const char* name);
// Whether the name names an existing regular file (not a device or FIFO).
bool REGULARFILE(const char* name);
// Whether two names reach the same existing host file (any letter case,
// any path form, links followed).
bool SAMEFILE(const char* a, const char* b);
// The DOS name parser. Every operation above takes host names too
// (files/hostname.h) and parses its names with PARSEFILENAME, which hands a
// host name to the host-name parser and any other name to PARSENAME.
int PARSENAME(const char* name, FileControl* fcb);  // 0 or -1
int PARSEFILENAME(const char* name, FileControl* fcb);  // 0 or -1

// The host path a DOS name names (the existing entry when one matches, else
// the name as given in the resolved directory); false when the name is refused.
// Device names are refused silently here.
bool HOSTPATH(const char* name, char* path, int size);

// Host names only: while on, every name given to the layer is a host name
// (files/hostname.h), even one that would be a valid DOS name, so that no
// name is matched case-insensitively or refused as a device. The
// command-line converter names its files so; the program itself takes
// both kinds of names (off, the default).
void HOSTNAMES(bool on);

// Nonzero when a write to fileNo failed since it was opened: the errno of the
// first failure. 0 for a file number that is free or whose writes succeeded.
int WRITEFAILED(int fileNo);

// Whether a failed buffered write is shown on the top line (and waits for a
// key); on by default. Turned off only where no screen or keyboard is left,
// such as closing files after the terminal was lost; the failure is still
// kept for WRITEFAILED and the close request's result.
void WRITEREPORTS(bool on);

// Buffered reader (file numbers 0 to 7, file open for reading).
int BGET(int fileNo);                           // 0-255, or -1 at the end
int BGETW(int fileNo);                          // low byte first
void BGETN(int fileNo, void* buffer, int n);
void BUNGET();                                  // one byte of push-back
void BGETEND(int fileNo);                       // then CLOSE

// Buffered writer (file numbers 0 to 7, file open for writing).
// BPUT(fileNo, -1) is the close request: flush, CLOSESIZE at the bytes put.
// It returns 0, or -1 when any write of the file failed (the file then ends
// at the length really written). A byte value returns 0, or -1 when the
// file's writes have failed.
int BPUT(int fileNo, int value);
void BPUTW(int fileNo, int word);
void BPUTS(int fileNo, const char* text);
void BPUTN(int fileNo, const void* buffer, int n);

// Memory blocks. ALLOC gives a zero-filled block and FREE checks it is one.
void* ALLOC(uint32_t n);
void FREE(void* block);
// The memory the file lists may size their tables from.
uint32_t MEMFREE();

// Closes every open file and releases all states (reset for tests).
void resetFileLayer();

}  // namespace pano
