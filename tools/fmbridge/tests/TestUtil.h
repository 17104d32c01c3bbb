// Shared fixture of the fmbridge tests: the test process's own temporary
// folder (so the exchange folder is fresh), the plug-in loaded through the
// program's stand-in, and file helpers.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Bridge.h"
#include "FMHost.h"
#include "Win32Desktop.h"

namespace fs = std::filesystem;

namespace fmtest {

inline const std::string& TestTemp() {
  static const std::string dir = [] {
    std::string t = "/tmp/fmbridge-test-XXXXXX";
    if (!mkdtemp(t.data())) std::abort();
    setenv("TMPDIR", t.c_str(), 1);
    return t;
  }();
  return dir;
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The result file split into its items (the byte-order mark checked and
// removed; every item ended by CR).
inline std::vector<std::string> Items(const std::string& bytes) {
  std::vector<std::string> items;
  EXPECT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
  std::string item;
  for (size_t i = 3; i < bytes.size(); ++i) {
    if (bytes[i] == '\r') {
      items.push_back(item);
      item.clear();
    } else {
      item.push_back(bytes[i]);
    }
  }
  EXPECT_TRUE(item.empty()) << "bytes after the last CR";
  return items;
}

// The plug-in loaded from the build, initialised, with an in-memory file.
class Bridge : public ::testing::Test {
 protected:
  void SetUp() override {
    TestTemp();
    ASSERT_TRUE(plugin.Load(FMBRIDGE_MODULE));
    fmhost::FailRegistrationOf(0);
    fmhost::FailSqlCalls(0);
    ASSERT_EQ(plugin.Init(57), 54);
    ASSERT_TRUE(fmhost::OpenDatabase(":memory:"));
    ydwin32::ClearDesktopWindows();
    ydwin32::RefuseForeground(false);
    folder = Call("Yardlow_GetCommPath").text;
    ASSERT_FALSE(folder.empty());
    for (const auto& e : fs::directory_iterator(folder)) fs::remove_all(e.path());
  }
  void TearDown() override {
    plugin.Shutdown();
    fmhost::CloseDatabase();
  }
  fmhost::Value Call(const std::string& name, const std::vector<std::string>& args = {}) {
    fmhost::Value v;
    FMX_Err e = -5;
    std::string problem;
    EXPECT_TRUE(plugin.CallFunction(name, args, &v, &e, &problem)) << problem;
    EXPECT_EQ(e, 0);
    return v;
  }
  std::string In(const std::string& name) const { return folder + name; }
  // Writes a request, runs one pass, answers the result items.
  std::vector<std::string> Pass(const std::string& request) {
    WriteFile(In("YardlowFMCommInFile.txt"), "\xEF\xBB\xBF" + request);
    Call("Yardlow_CheckForChanges");
    EXPECT_FALSE(fs::exists(In("YardlowFMCommInFile.txt")));
    std::string out = ReadFile(In("YardlowFMCommOutFile.txt"));
    fs::remove(In("YardlowFMCommOutFile.txt"));
    return Items(out);
  }
  void Sql(const std::string& s) {
    std::string error;
    ASSERT_TRUE(fmhost::ExecuteDirect(s, &error)) << error;
  }

  fmhost::Plugin plugin;
  std::string folder;
};

}  // namespace fmtest
