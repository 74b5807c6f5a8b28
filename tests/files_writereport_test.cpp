// The top-line report of a failed write: the whole sentence always shows,
// the name shortened to the room the reason leaves.
#include <gtest/gtest.h>

#include <cerrno>

#include "files/writereport.h"

namespace pano {
namespace {

TEST(WriteReport, TheNameGivesWaySoThatTheSentenceStaysWhole) {
  const struct {
    int error;
    const char* name;
    const char* text;
  } cases[] = {
      {ENOSPC, "DEMO.PN", "DISC FULL.  DEMO.PN not fully written. "},
      {EDQUOT, "DEMO.PN", "DISC FULL.  DEMO.PN not fully written. "},
      {EIO, "C:\\SCREENS\\DEMO.PN", "Input/output error: C:\\SCREENS\\DEMO.PN not fully written. "},
      {EAGAIN, "OLD.PN", "Resource temporarily unavailable: ..PN not fully written. "},
      {EFBIG, "C:\\A\\VERY\\LONG\\DIRECTORY\\NAME.PN", "File too large: ..NG\\DIRECTORY\\NAME.PN not fully written. "},
      {ELOOP, "X.PN", "Too many levels of symbolic links: ..N not fully written. "},
  };
  for (const auto& c : cases) {
    std::string text = WRITEFAILURETEXT(c.error, c.name);
    EXPECT_EQ(text, c.text) << c.name;
    EXPECT_LE(text.size(), 58u);
  }
}

}  // namespace
}  // namespace pano
