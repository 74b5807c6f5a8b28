// The backup name of a host path. See backupname.h.
#include "files/backupname.h"

namespace pano {

std::string HOSTBACKUPNAME(const std::string& name) {
  size_t fileStart = name.rfind('/');
  fileStart = fileStart == std::string::npos ? 0 : fileStart + 1;
  size_t period = name.rfind('.');
  size_t keep = period != std::string::npos && period > fileStart ? period : name.size();
  std::string bak = name.substr(0, keep) + ".BAK";
  return bak == name ? std::string() : bak;
}

}  // namespace pano
