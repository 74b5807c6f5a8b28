// Why a file cannot be opened (see openfailure.h): asked again of the host
// after the file layer's open failed, because the layer answers only -1.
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

}  // namespace pano
