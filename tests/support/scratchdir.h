// Test support for code that touches host files: a scratch directory that
// lives as long as its owner, whole-file reads and writes, and a umask set
// for a scope.
#pragma once
#include <sys/stat.h>

#include <string>

namespace pano::test {

// Made at construction (under /tmp, named prefix and six random characters) and, with enter set,
// made the current directory; at destruction the previous current directory
// comes back and the scratch directory is removed with all it holds.
class ScratchDir {
 public:
  explicit ScratchDir(const char* prefix, bool enter = true);
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::string& path() const { return path_; }
  std::string at(const std::string& name) const { return path_ + "/" + name; }
  // The same directory as an absolute DOS directory text: \TMP\NAME\ .
  std::string dos() const;

 private:
  std::string path_, previous_;
  bool entered_;
};

std::string readBytes(const std::string& path);  // "" when the file is missing
void writeBytes(const std::string& path, const std::string& bytes);
bool fileExists(const std::string& path);

// The process's umask set to mask for the scope; the old one comes back at
// its end, also when an assertion leaves the test early.
class UmaskScope {
 public:
  explicit UmaskScope(mode_t mask) : previous_(umask(mask)) {}
  ~UmaskScope() { umask(previous_); }
  UmaskScope(const UmaskScope&) = delete;
  UmaskScope& operator=(const UmaskScope&) = delete;

 private:
  mode_t previous_;
};

}  // namespace pano::test
