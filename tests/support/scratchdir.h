// Test support for code that touches host files: a scratch directory that
// lives as long as its owner, and whole-file reads and writes.
#pragma once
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

}  // namespace pano::test
