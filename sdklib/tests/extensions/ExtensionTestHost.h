// This test program as a module of the real host stand-in: test files declare
// extension classes with static TestClass objects, the module registers them
// at -3, creates them at -4 and deletes them at -5.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ModuleLink.h"
#include "ydhost/Host.h"

struct TestClass {
  using Factory = std::function<IYDUnknown*(CallBackBlock*)>;
  TestClass(const YDIID& classID, const YDIID& kind, Factory create);
  YDIID classID;
  YDIID kind;
  Factory create;
};

class ExtensionTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Runs f as a call the host makes into this module.
  template <class F>
  auto AsModule(F f) {
    ydhost::ModuleScope scope(*host, module);
    return f();
  }
  // An extension of a registered test class, created by the host.
  template <class T>
  T* Create(const YDIID& classID) {
    IYDUnknown* object = host->CreateExtension(classID);
    return dynamic_cast<T*>(object);
  }
  // A reference the test holds, released as the host would.
  void Release(IYDUnknown* object) {
    ydhost::ModuleScope scope(*host, nullptr);
    object->Release();
  }
  size_t Logged(const std::string& name) const { return host->Log().Count(name); }

  std::unique_ptr<ydhost::Host> host;
  ydhost::Module* module = nullptr;
  std::vector<std::string> violations;
};
