// Host names beside DOS names (see hostname.h). Only texts are handled
// here; the file layer asks which kind a name is and where it leads.
#include "files/hostname.h"

#include <cstdlib>
#include <cstring>

#include "files/dosname.h"
#include "files/filelayer.h"

namespace pano {

namespace {

constexpr char QUOTE = '"';

bool quoted(const std::string& s) { return !s.empty() && s[0] == QUOTE; }

// The text between the quotes (a missing closing quote: to the end).
std::string unquoted(const std::string& s) {
  if (!quoted(s)) return s;
  size_t close = s.find(QUOTE, 1);
  return s.substr(1, close == std::string::npos ? std::string::npos : close - 1);
}

std::string requoted(const std::string& inner, bool wasQuoted) {
  return wasQuoted ? QUOTE + inner + QUOTE : inner;
}

// Where the file part of a DOS-form name starts: after a drive and the
// last backslash.
const char* dosFilePart(const char* name) {
  const char* p = name;
  if (p[0] && p[1] == ':') p += 2;
  const char* slash = std::strrchr(p, '\\');
  return slash ? slash + 1 : p;
}

// Where the last component of a name (quotes removed) starts: after the
// last slash of a host path, else after a DOS drive and directory.
size_t lastComponent(const std::string& path, bool wasQuoted) {
  size_t slash = path.find_last_of('/');
  if (slash != std::string::npos) return slash + 1;
  return wasQuoted ? 0 : static_cast<size_t>(dosFilePart(path.c_str()) - path.c_str());
}

bool lowerCaseName(const std::string& component) {
  bool lower = false;
  for (char c : component) {
    if (c >= 'A' && c <= 'Z') return false;
    if (c >= 'a' && c <= 'z') lower = true;
  }
  return lower;
}

}  // namespace

std::string INCASEOF(const std::string& component, const char* ext) {
  std::string e(ext);
  if (lowerCaseName(component))
    for (char& c : e)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return e;
}

bool ISHOSTNAME(const char* name) {
  if (name[0] == QUOTE || name[0] == '.' || std::strchr(name, '/')) return true;
  const char* file = dosFilePart(name);
  return *file && !DOSFILEPART(file);
}

std::string HOSTNAMEPATH(const char* name, std::string& dosDir) {
  std::string s = unquoted(name);
  dosDir.clear();
  if (s.rfind("~/", 0) == 0 || s == "~") {
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "") + s.substr(1);
  }
  if (s.find('/') != std::string::npos || name[0] == QUOTE) return s;
  // A DOS drive and directory may lead to a host file part.
  size_t file = static_cast<size_t>(dosFilePart(s.c_str()) - s.c_str());
  dosDir = s.substr(0, file);
  return s.substr(file);
}

int PARSEHOSTNAME(const char* name, FileControl* fcb, DosDirResolver resolveDos) {
  std::memset(fcb, 0, sizeof *fcb);
  fcb->host = true;
  std::string dosDir;
  std::string path = HOSTNAMEPATH(name, dosDir);
  if (path.empty()) return -1;
  if (!resolveDos) {
    path = dosDir + path;
  } else if (!dosDir.empty()) {
    if (!resolveDos(dosDir.c_str(), fcb)) return -1;
    std::string dir = fcb->hostDir;
    path = (dir.empty() ? std::string() : dir == "/" ? dir : dir + "/") + path;
  }
  if (path.size() >= sizeof fcb->hostDir) return -1;
  std::memcpy(fcb->hostDir, path.c_str(), path.size() + 1);
  return 0;
}

std::string HOSTBACKUPNAME(const std::string& name) {
  std::string path = unquoted(name);
  size_t file = lastComponent(path, quoted(name));
  size_t period = path.rfind('.');
  size_t keep = period != std::string::npos && period > file ? period : path.size();
  std::string bak = path.substr(0, keep) + INCASEOF(path.substr(file), ".BAK");
  return bak == path ? std::string() : requoted(bak, quoted(name));
}

std::string WITHEXTENSION(const std::string& name, const char* ext) {
  if (!ext || !*ext) return name;
  std::string path = unquoted(name);
  std::string component = path.substr(lastComponent(path, quoted(name)));
  if (!ISHOSTNAME(name.c_str()))
    return name.find('.') == std::string::npos ? name + INCASEOF(component, ext) : name;
  if (component.find('.') != std::string::npos || component.empty()) return name;
  return requoted(path + INCASEOF(component, ext), quoted(name));
}

std::string PROMPTNAME(const std::string& text, bool changed) {
  if (quoted(text)) {
    std::string inner = unquoted(text);
    return inner.empty() ? std::string() : requoted(inner, true);
  }
  if (ISHOSTNAME(text.c_str()) || !changed) return text;
  std::string upper = text;
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return upper;
}

std::string HOSTNAMEOF(const std::string& path) {
  if (path.find_first_of(" \t") == std::string::npos) return path;
  return requoted(path, true);
}

}  // namespace pano
