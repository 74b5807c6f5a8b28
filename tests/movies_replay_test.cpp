// Whole sessions through the editing loop: a design painted and saved while
// recording comes out byte for byte the same when the movie is replayed in a
// fresh session, and a recording made while replaying is the same movie.
#include <gtest/gtest.h>

#include "movies_support.h"

namespace pano {
namespace {

using test::MovieTest;
using test::readAll;

class MovieReplay : public MovieTest {
 protected:
  // A fresh session whose current directory is sub (made in the temp dir).
  void freshIn(const std::string& sub) {
    RESETSESSION();
    std::filesystem::create_directory(tempDir() + "/" + sub);
    std::filesystem::current_path(tempDir() + "/" + sub);
    test::freshEditor();
    setBackend(&keys);
    keys.notes.clear();
  }
  void copyInto(const std::string& from, const std::string& to) {
    std::filesystem::copy_file(tempDir() + "/" + from, tempDir() + "/" + to);
  }
  std::string bytes(const std::string& path) { return readAll(tempDir() + "/" + path); }
};

TEST_F(MovieReplay, ReplayedSessionSavesTheSameScreenFile) {
  freshIn("one");
  startTo("a.mov");
  keys.type("HELLO ~ WORLD");
  keys.push({KEY_ENTER, KEY_TAB, KEY_CTRL_J, 'x', KEY_F10, KEY_F2, 'C', KEY_DOWN, KEY_DOWN,
             KEY_RIGHT, KEY_DOWN, KEY_ENTER, KEY_F10, KEY_END, 'e', KEY_F2, 'S'});
  keys.type("design\r");
  EXPECT_TRUE(test::runKeys());
  MOVIEEXIT();
  const std::string design = bytes("one/DESIGN.PN");
  ASSERT_FALSE(design.empty());

  freshIn("two");
  copyInto("one/a.mov", "two/a.mov");
  startFrom("a.mov");
  startTo("b.mov");
  EXPECT_TRUE(test::runKeys());
  MOVIEEXIT();
  const std::string toggled =
      "  Color menu toggle char (F10) has been inserted into movie file B.MOV";
  EXPECT_EQ(keys.notes, (std::vector<std::string>{toggled, toggled, "   End of movie file A.MOV"}));
  EXPECT_EQ(bytes("two/DESIGN.PN"), design);
  EXPECT_EQ(bytes("two/b.mov"), bytes("one/a.mov"));

  freshIn("three");
  copyInto("two/b.mov", "three/b.mov");
  startFrom("b.mov");
  EXPECT_TRUE(test::runKeys());
  EXPECT_EQ(bytes("three/DESIGN.PN"), design);
}

}  // namespace
}  // namespace pano
