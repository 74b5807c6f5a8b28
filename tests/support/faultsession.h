// A fixture for commands whose file calls get failures injected: a fresh
// editor with the trimmed settings, and no failure left armed afterwards;
// the sample design saved by F2 S, and a generating command run by its keys.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>

#include "core/keys.h"
#include "core/session.h"
#include "files/atomicwrite.h"
#include "screenfile_design.h"
#include "support/scratchdir.h"
#include "support/testscreen.h"
#include "ui/settings.h"

namespace pano::test {

class FaultSession : public ::testing::Test {
 protected:
  void SetUp() override {
    freshEditor();
    TRIMSETTINGS();
  }
  void TearDown() override {
    ATOMICFAILCALL(0, 0);
    RESETSESSION();
  }
  // The sample design saved by F2 S under the typed name.
  static void saveSample(const char* name) {
    buildSample();
    headless().push({KEY_F2, 'S'});
    headless().type(name);
    headless().push({KEY_ENTER});
    runKeys();
  }
  // F2, the command's keys, the offered name, yes to the overwrite question
  // when target exists, then keys enough for any message's wait.
  static void generateBy(std::initializer_list<int> command, const char* target) {
    const bool exists = fileExists(target);
    headless().push(KEY_F2);
    headless().push(command);
    headless().push(KEY_ENTER);
    if (exists) headless().push('Y');
    headless().push({' ', ' '});
    runKeys();
  }
};

}  // namespace pano::test
