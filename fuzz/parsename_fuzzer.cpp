// Random file names through the DOS name parser, the host-name parser and
// what a name prompt makes of its text: any text must be accepted or
// refused without touching memory past the name or the control block, and
// the default extension is only ever added, never cutting the name.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/session.h"
#include "files/filelayer.h"
#include "files/hostname.h"
#include "platform/headless.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 200) return 0;
  std::string name(reinterpret_cast<const char*>(data), size);
  name = name.c_str();  // a name ends at its first NUL, as the callers pass it
  // A refused device name is reported with a message that waits for a key.
  pano::headless().clear();
  pano::headless().push({' ', ' '});
  pano::FileControl fcb;
  std::memset(&fcb, 0, sizeof fcb);
  pano::PARSENAME(name.c_str(), &fcb);
  char path[pano::HOST_PATH_SIZE];
  pano::HOSTPATH(name.c_str(), path, sizeof path);
  pano::PARSEFILENAME(name.c_str(), &fcb);
  std::string named = pano::PROMPTNAME(name, true);
  if (named.empty()) return 0;
  std::string completed = pano::WITHEXTENSION(named, ".PN");
  if (completed.compare(0, named.size(), named) != 0 && named.back() != '"') __builtin_trap();
  if (completed.size() < named.size()) __builtin_trap();
  pano::BACKUPNAME(completed.c_str());
  return 0;
}
