// Loads workspaces.so into a host of its own with its folders in a fresh
// temporary tree, and hands out the library's objects as another module
// would get them.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "HostServices.h"
#include "workspaces/IWorkspaceFile.h"
#include "ydhost/Files.h"
#include "ydhost/Host.h"

using namespace Yardlow::Workspaces;

// Owns one counted reference and releases it when destroyed. Copying is deleted, since two owners
// would release the same reference twice.
template <class T>
struct Ref {
  T* p = nullptr;
  Ref() = default;
  Ref(const Ref&) = delete;
  ~Ref() { Reset(); }
  void Reset() {
    // p is null before Release runs, so a second Reset does nothing.
    if (p) std::exchange(p, nullptr)->Release();
  }
  // Gives a call the address of p to write its result into; this operator itself releases nothing.
  T** operator&() { return &p; }
  T* operator->() const { return p; }
  explicit operator bool() const { return p != nullptr; }
};

class WorkspacesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host = std::make_unique<ydhost::Host>(YD_RESOURCE_DIR);
    std::string error;
    module = host->Load(std::string(YD_PLUGIN_DIR) + "/workspaces.so", &error);
    ASSERT_NE(module, nullptr) << error;
    // Process id and test name keep parallel runs apart; remove_all then clears what an earlier
    // run may have left.
    root = std::filesystem::temp_directory_path() /
           ("ws-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root);
    ydhost::SetRoots(*host, root / "Application", root / "User");
  }
  void TearDown() override {
    // Unloading comes before the check, and the host is destroyed only after its violations were
    // read.
    host->UnloadAll();
    EXPECT_TRUE(host->Violations().empty()) << (host->Violations().empty() ? "" : host->Violations().front());
    host.reset();
    std::filesystem::remove_all(root);
  }

  template <class I>
  I* Query(const YDIID& id) {
    void* raw = nullptr;
    if (host->Query(id, &raw) != 0) return nullptr;
    // The host hands the object out as an IYDUnknown, so the void pointer must go back to that
    // type before the cast down to I.
    return static_cast<I*>(static_cast<IYDUnknown*>(raw));
  }
  // A new workspace file object, referenced once.
  void NewFile(Ref<IWorkspaceFile>& file) { file.p = Query<IWorkspaceFile>(IID_IWorkspaceFile); }
  std::filesystem::path UserFolder() const { return root / "User" / "Workspaces"; }
  void WriteUserFile(const std::string& name, const std::string& text) {
    std::filesystem::create_directories(UserFolder());
    std::ofstream(UserFolder() / name) << text;
  }
  static int32_t StatusOf(IWorkspaceFile* f) {
    // -1 remains if GetLastError writes nothing.
    int32_t s = -1;
    f->GetLastError(s);
    return s;
  }
  template <class I>
  static int32_t Status(I* item) {
    int32_t s = -1;
    item->GetLastError(s);
    return s;
  }

  std::unique_ptr<ydhost::Host> host;
  ydhost::Module* module = nullptr;
  std::filesystem::path root;
};
