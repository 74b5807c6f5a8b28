// File layer over POSIX (first cut: entry points only).
#include "files/filelayer.h"

#include <cstdlib>

namespace pano {

int OPEN(const char*, int) { return -1; }
int CREATE(const char*) { return -1; }
int CLOSE(int) { return 0; }
int CLOSESIZE(int, int32_t) { return 0; }
int READ(int, void*, int) { return 0; }
int WRITE(int, const void*, int) { return 0; }
int SEEK(int, int) { return 1; }
int32_t FILESIZE(int) { return -1; }
int DELETE(const char*) { return 0; }
int RENAME(const char*, const char*) { return -1; }
int BACKUP(const char*) { return -1; }
int PARSENAME(const char*, FileControl*) { return -1; }
bool HOSTPATH(const char*, char*, int) { return false; }
int WRITEFAILED(int) { return 0; }
int BGET(int) { return -1; }
int BGETW(int) { return -1; }
void BGETN(int, void*, int) {}
void BUNGET() {}
void BGETEND(int) {}
int BPUT(int, int) { return -1; }
void BPUTW(int, int) {}
void BPUTS(int, const char*) {}
void BPUTN(int, const void*, int) {}
void* ALLOC(uint32_t n) { return std::calloc(1, n); }
void FREE(void* block) { std::free(block); }
uint32_t MEMFREE() { return 0; }
void resetFileLayer() {}

}  // namespace pano
