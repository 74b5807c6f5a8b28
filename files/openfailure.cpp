// Why a file cannot be opened (see openfailure.h): asked again of the host
// after the file layer's open or create failed, because the layer answers
// only -1.
#include "files/openfailure.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "files/filelayer.h"

namespace pano {

std::string WHYNOTOPEN(const char* name) {
  char path[HOST_PATH_SIZE];
  if (!HOSTPATH(name, path, sizeof path)) return "not a usable file name";
  struct stat st;
  if (stat(path, &st) != 0) return std::strerror(errno);
  if (S_ISDIR(st.st_mode)) return std::strerror(EISDIR);
  int fd = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::strerror(errno);
  close(fd);
  return "cannot be read";
}

std::string WHYNOTCREATE(const char* name) {
  char path[HOST_PATH_SIZE];
  if (!HOSTPATH(name, path, sizeof path)) return "not a usable file name";
  struct stat st;
  if (stat(path, &st) == 0) {
    if (S_ISDIR(st.st_mode)) return std::strerror(EISDIR);
    if (access(path, W_OK) != 0) return std::strerror(errno);
    return "cannot be written";
  }
  if (errno != ENOENT) return std::strerror(errno);
  std::string dir(path);
  size_t slash = dir.find_last_of('/');
  dir = slash == std::string::npos ? "." : slash == 0 ? "/" : dir.substr(0, slash);
  if (stat(dir.c_str(), &st) != 0) return std::strerror(errno);
  if (!S_ISDIR(st.st_mode)) return std::strerror(ENOTDIR);
  if (access(dir.c_str(), W_OK | X_OK) != 0) return std::strerror(errno);
  return "cannot be written";
}

}  // namespace pano
