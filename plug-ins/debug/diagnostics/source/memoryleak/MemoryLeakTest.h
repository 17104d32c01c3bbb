// The system test of the allocator leak checker: three collections around
// nothing, a freed block and a kept block of the main partition.
#pragma once

#include "systemtests/SystemTestBase.h"

namespace SystemTests {

class MemoryLeakTest : public CSystemTestBase {
 public:
  MemoryLeakTest() : CSystemTestBase("Memory Leak Checker", Yardlow::Debug::kSystemTestDefault) {}

 protected:
  void BuildFunctions() override;
  void BeforeRunAll() override;
  void AfterRunAll() override;

 private:
  void Leaks();
};

}  // namespace SystemTests
