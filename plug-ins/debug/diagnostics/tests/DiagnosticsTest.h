// The fixture of the diagnostics tests: a host in strict mode, either with
// the real diagnostics.so loaded or with this program attached as the
// module, and a fresh folder for files.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "HostFiling.h"
#include "TXString.h"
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

// A text-file service that records the writer's calls in order.
class RecordingStdFile final : public Yardlow::Filing::IStdFile {
  using YDError = Yardlow::Filing::YDError;

 public:
  std::vector<std::string> calls;
  uint32_t AddRef() override { return ++fCount; }
  uint32_t Release() override { return fCount ? --fCount : 0; }
  YDError OpenRead(Yardlow::Filing::IFileIdentifier*, bool) override { return Note("OpenRead"); }
  YDError OpenWrite(Yardlow::Filing::IFileIdentifier*, bool, bool) override { return Note("OpenWrite"); }
  YDError OpenNewWrite(Yardlow::Filing::IFileIdentifier*) override { return Note("OpenNewWrite"); }
  YDError Close() override { return Note("Close"); }
  YDError GetEOF(bool&) override { return Note("GetEOF"); }
  YDError WriteString(const TXString& t, int32_t) override { return Note("WriteString " + t.GetStdString()); }
  YDError ReadBOM(int32_t&) override { return Note("ReadBOM"); }
  YDError WriteUTF8Marker() override { return Note("Marker"); }
  YDError ReadStringLine(TXString&) override { return Note("ReadStringLine"); }
  YDError WriteStringLine(const TXString& t) override { return Note("Line " + t.GetStdString()); }
  YDError WriteNewLine() override { return Note("NewLine"); }
  YDError SetLineOutput(int32_t kind) override { return Note("LineOutput " + std::to_string(kind)); }
  YDError WriteMarkedStringLine(const TXString& t) override { return Note("MarkedLine " + t.GetStdString()); }
  YDError WriteMarkedNewLine() override { return Note("MarkedNewLine"); }

 private:
  YDError Note(const std::string& call) {
    calls.push_back(call);
    return 0;
  }
  uint32_t fCount = 0;
};

}  // namespace diagnosticstest
