// A fixture for commands whose file calls get failures injected: a fresh
// editor with the trimmed settings, and no failure left armed afterwards.
#pragma once
#include <gtest/gtest.h>

#include "core/session.h"
#include "files/atomicwrite.h"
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
};

}  // namespace pano::test
