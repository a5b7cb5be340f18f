#pragma once

#include <gtest/gtest.h>

#include "sonoxa/plugins/PluginTable.h"
#include "tests/support/MediaFixtures.h"

namespace sonoxatest {

// A suite whose cases share the staged decoder plug-ins, loaded once for the suite.
class StagedPluginsTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        plugins_ = new sonoxa::PluginTable;
        plugins_->EnumeratePlugins(testsupport::appFolder() / "Dav2idi");
    }
    static void TearDownTestSuite() {
        delete plugins_;
        plugins_ = nullptr;
    }

    static inline sonoxa::PluginTable* plugins_ = nullptr;
};

}  // namespace sonoxatest
