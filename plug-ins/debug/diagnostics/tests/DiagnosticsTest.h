// The fixture of the diagnostics tests: a host in strict mode, either with
// the real diagnostics.so loaded or with this program attached as the
// module, and a fresh folder for files.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ydhost/Host.h"
#include "ydhost/SystemTests.h"

namespace diagnosticstest {

class DiagnosticsTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The library as the host loads it, or this program as the module.
  void LoadPlugin();
  void AttachModule();
  std::string Write(const std::string& name, const std::string& content);
  static std::string Read(const std::filesystem::path& path);
  // The application folder that holds the command files.
  std::filesystem::path ApplicationFolder();
  ydhost::SystemTestRun Run(const std::string& name, const std::vector<std::string>& params = {});
  void ExpectNoViolations() {
    EXPECT_TRUE(violations.empty()) << (violations.empty() ? std::string() : violations.front());
    violations.clear();
  }

  ydhost::Host host{YD_RESOURCE_DIR};
  ydhost::Module* module = nullptr;
  std::vector<std::string> violations;
  std::filesystem::path folder;
};

}  // namespace diagnosticstest
