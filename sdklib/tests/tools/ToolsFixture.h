// A host stand-in in strict mode with this test program attached as its
// module, so the SDK's module globals (the wide interface, the operations
// table, the call-back block) are those a plug-in has during an entry call.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "HostServices.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "YCOMPtr.h"
#include "ydhost/Files.h"
#include "ydhost/Host.h"

class ToolsHostTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Runs f as a call of the module, credited to it.
  template <class F>
  auto InModule(F f) {
    ydhost::ModuleScope scope(*host, module);
    return f();
  }
  // A new counted interface from the host, as a plug-in queries it.
  template <class T>
  YCOMPtr<T> Query(const YDIID& id) {
    YCOMPtr<T> out;
    void* raw = nullptr;
    if (JD_YDQueryInterface(id, &raw) == 0) out.Attach(static_cast<T*>(raw));
    return out;
  }
  YCOMPtr<Yardlow::Filing::IFileIdentifier> File(const std::filesystem::path& path);
  const std::filesystem::path& Sandbox() const { return ydhost::Roots(*host).sandbox; }
  std::filesystem::path AppRoot() const { return ydhost::Roots(*host).application; }

  std::unique_ptr<ydhost::Host> host;
  ydhost::Module* module = nullptr;
  std::vector<std::string> violations;
  int64_t liveBefore = 0;
};

// Bytes of a file.
std::string ReadFileBytes(const std::filesystem::path& path);
void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes);
