/*
 * Gives a test its own uniquely named directory under /tmp, optionally as the current directory,
 * and undoes both when the owner goes, with helpers that read, write and look for files without
 * reporting errors.
 */
#include "support/scratchdir.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace pano::test {

ScratchDir::ScratchDir(const char* prefix, bool enter) : entered_(enter) {
  std::string templ = std::string("/tmp/") + prefix + "XXXXXX";
  std::vector<char> buf(templ.begin(), templ.end());
  // mkdtemp writes the final name over the six X's, so it needs a writable copy ending in a zero
  // byte.
  buf.push_back(0);
  if (!mkdtemp(buf.data())) throw std::runtime_error("cannot make a scratch directory");
  path_ = buf.data();
  if (entered_) {
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
  }
}

ScratchDir::~ScratchDir() {
  std::error_code ignored;
  // The process steps out before the directory is removed; the error_code forms keep a failure
  // from throwing out of the destructor.
  if (entered_) std::filesystem::current_path(previous_, ignored);
  std::filesystem::remove_all(path_, ignored);
}

std::string ScratchDir::dos() const {
  std::string d = "\\TMP\\" + std::filesystem::path(path_).filename().string() + "\\";
  // toupper is undefined for negative values, which a plain char may hold, hence the unsigned
  // cast.
  for (char& c : d) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return d;
}

std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

bool fileExists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

}  // namespace pano::test
