// Shortening names for messages: kept whole when they fit, otherwise ".."
// and the end of the name, never under three characters of room.
#include <gtest/gtest.h>

#include "core/fittext.h"

namespace pano {
namespace {

TEST(FitName, KeepsWhatFitsAndShortensFromTheFront) {
  struct Case {
    const char* name;
    int room;
    const char* want;
  } cases[] = {
      {"FORM.PN", 7, "FORM.PN"},                 // exactly the room
      {"FORM.PN", 30, "FORM.PN"},                // more room than needed
      {"\\LONG\\PATH\\FORM.PN", 10, "..\\FORM.PN"},  // the end holds the file's own name
      {"ABCDEFGH", 3, "..H"},                    // the least room
      {"ABCDEFGH", 1, "..H"},                    // less counts as three
      {"", 5, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FITNAME(c.name, c.room), c.want) << c.name << " in " << c.room;
}

}  // namespace
}  // namespace pano
