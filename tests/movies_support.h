// Support for the movie tests: a fresh editor whose current directory is a
// temp directory, a headless backend that keeps every note shown, and host
// file helpers.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/display.h"
#include "core/movies.h"
#include "core/session.h"
#include "support/scratchdir.h"
#include "support/testscreen.h"
#include "ui/colordlg.h"

namespace pano::test {

// Scripted keys that are not keys: reading SNAP keeps a copy of the screen;
// reading HANGUP does what the lost-terminal path does to the movies.
constexpr int SNAP = -2;
constexpr int HANGUP = -3;

// Keeps the top line each time the display is flushed before a timed wait,
// which is when a NOTE shows, and the screen at each SNAP in the script.
struct NoteKeeper : HeadlessBackend {
  std::vector<std::string> notes;
  std::vector<std::string> snaps;
  int readKey() override {
    while (!keys.empty() && (keys.front() == SNAP || keys.front() == HANGUP)) {
      const int mark = keys.front();
      keys.pop_front();
      if (mark == SNAP)
        snaps.push_back(screenText());
      else
        MOVIEHANGUP();
    }
    return HeadlessBackend::readKey();
  }
  void flush() override {
    std::string row = rowText(1);
    row.erase(row.find_last_not_of(' ') + 1);
    notes.push_back(row);
    HeadlessBackend::flush();
  }
};

inline std::string readAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Row r (1-based) of a kept screen.
inline std::string snapRow(const std::string& screen, int r) {
  return screen.substr((r - 1) * 81, 80);
}

inline std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(UPCASE(static_cast<unsigned char>(c)));
  return s;
}

class MovieTest : public ::testing::Test {
 protected:
  NoteKeeper keys;

  void SetUp() override {
    freshEditor();
    setBackend(&keys);
  }

  void TearDown() override {
    RESETSESSION();
    setBackend(nullptr);
  }

  const std::string& tempDir() const { return dir_; }

  static std::string fixture(const char* name) {
    return readAll(std::string(PANO_SOURCE_DIR) + "/tests/fixtures/movies/" + name);
  }
  void writeHostFile(const std::string& name, const std::string& bytes) {
    std::ofstream(dir_ + "/" + name, std::ios::binary) << bytes;
  }
  void copyFixture(const char* fixtureName, const std::string& name) {
    writeHostFile(name, fixture(fixtureName));
  }
  // The bytes of a file in the temp directory, its name matched in any case.
  std::string hostFile(const std::string& name) const {
    for (const auto& e : std::filesystem::directory_iterator(dir_))
      if (upper(e.path().filename().string()) == upper(name)) return readAll(e.path());
    ADD_FAILURE() << "no file " << name;
    return {};
  }

  void argument(const std::string& word) {
    std::vector<char> text(word.begin(), word.end());
    text.push_back(0);
    MOVIEARG(text.data());
  }
  void startFrom(const std::string& name) {
    argument("FROM");
    argument(name);
  }
  void startTo(const std::string& name) {
    argument("TO");
    argument(name);
  }

  std::vector<int> readKeys(size_t n) {
    std::vector<int> got;
    while (got.size() < n) got.push_back(GETKEY());
    return got;
  }

 private:
  ScratchDir scratch_{"pano-movies-"};
  std::string dir_ = scratch_.path();
};

}  // namespace pano::test
