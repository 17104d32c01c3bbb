#include "memoryleak/MemoryLeakTest.h"

#include "ISDK.h"
#include "ModuleLink.h"
#include "YDMM.h"
#include "ydfc/memory/YDMemoryLeakChecker.h"

namespace SystemTests {

namespace {
constexpr size_t kTestBlockSize = 1234;
}

// A failed check goes to the environment with the expression and its place;
// the test goes on.
#define YD_LEAK_CHECK(expression)                                                                       \
  do {                                                                                                  \
    if (!(expression)) ReportFailure(TXString("Assertion FailedExpression: " #expression), __FILE__, __LINE__); \
  } while (false)

void MemoryLeakTest::BuildFunctions() { AddFunction("Leaks", [this] { Leaks(); }); }

void MemoryLeakTest::BeforeRunAll() {
  if (!gSDK || !gSDK->OpenDocumentPath(nullptr, false))
    ReportFailure(TXString("Assertion FailedExpression: gSDK->OpenDocumentPath(nullptr, false)"), __FILE__, __LINE__);
}

void MemoryLeakTest::AfterRunAll() {
  if (gSDK && gSDK->CloseDocument())
    ReportFailure(TXString("Assertion FailedExpression: gSDK->CloseDocument() == false"), __FILE__, __LINE__);
}

void MemoryLeakTest::Leaks() {
  YDMemoryLeakChecker& checker = YDMemoryLeakChecker::GetInstance();
  YDMM::Partition* partition = gMainPartition;
  // One collection around the action.
  auto collect = [&](auto action) {
    checker.Prepare();
    checker.Start();
    action();
    SLeakResults results;
    checker.Collect(results);
    checker.Reset();
    return results;
  };
  {
    SLeakResults results = collect([] {});
    YD_LEAK_CHECK(results.m_results.size() == 0);
    YD_LEAK_CHECK(results.m_totalLeakedBytes == 0);
  }
  {
    SLeakResults results = collect([&] {
      void* block = partition ? partition->Allocate(kTestBlockSize) : nullptr;
      if (partition) partition->Deallocate(block);
    });
    YD_LEAK_CHECK(results.m_results.size() == 0);
    YD_LEAK_CHECK(results.m_totalLeakedBytes == 0);
  }
  {
    void* block = nullptr;
    SLeakResults results = collect([&] { block = partition ? partition->Allocate(kTestBlockSize) : nullptr; });
    YD_LEAK_CHECK(results.m_results.size() == 1);
    YD_LEAK_CHECK(results.m_totalLeakedBytes == 1234);
    if (partition) partition->Deallocate(block);
  }
}

}  // namespace SystemTests
