#include "memoryleak/MemoryLeakTest.h"

#include "ISDK.h"
#include "ModuleLink.h"
#include "YDMM.h"
#include "systemtests/Contacts.h"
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

int32_t MemoryLeakTest::GetName(TXString& name, int32_t& type) {
  name = TXString("Memory Leak Checker");
  type = Yardlow::Debug::kSystemTestDefault;
  return 0;
}

int32_t MemoryLeakTest::GetEMail(TXString& out) {
  out = TXString(kSystemTestContact);
  return 0;
}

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
  {
    checker.Prepare();
    checker.Start();
    SLeakResults results;
    checker.Collect(results);
    checker.Reset();
    YD_LEAK_CHECK(results.m_results.size() == 0);
    YD_LEAK_CHECK(results.m_totalLeakedBytes == 0);
  }
  {
    checker.Prepare();
    checker.Start();
    void* block = gMainPartition ? gMainPartition->Allocate(kTestBlockSize) : nullptr;
    if (gMainPartition) gMainPartition->Deallocate(block);
    SLeakResults results;
    checker.Collect(results);
    checker.Reset();
    YD_LEAK_CHECK(results.m_results.size() == 0);
    YD_LEAK_CHECK(results.m_totalLeakedBytes == 0);
  }
  {
    checker.Prepare();
    checker.Start();
    void* block = gMainPartition ? gMainPartition->Allocate(kTestBlockSize) : nullptr;
    SLeakResults results;
    checker.Collect(results);
    checker.Reset();
    YD_LEAK_CHECK(results.m_results.size() == 1);
    YD_LEAK_CHECK(results.m_totalLeakedBytes == 1234);
    if (gMainPartition) gMainPartition->Deallocate(block);
  }
}

}  // namespace SystemTests
