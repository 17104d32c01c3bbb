// The per-call initialisation, the table wrappers and the cached services,
// with this test program as the module and the real host stand-in as host.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "HandleCheck.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleHandlerList.h"
#include "ModuleLink.h"
#include "YDMM.h"
#include "ydhost/Host.h"

using ydhost::Host;
using ydhost::Module;

namespace {
constexpr YDIID kTestToolClass = YDIID::FromString("{6B2E0000-1111-4222-8333-444455556666}");

class CountedService : public ydhost::HostCounted<IYDUnknown> {};
}  // namespace

YD_ENTRY_POINT int32_t plugin_module_ver() { return kYDSDKVersion; }
const char* GetPluginResourceFolder() { return "linktest"; }

namespace {

int TestModuleMain(int action, void* moduleInfo, const YDIID& iid, IYDUnknown*& inOut, CallBackBlock* block) {
  ModuleInit(block);
  ReleaseCachedServices(action);
  if (action == kYDActionRegister) return RegisterExtension(kTestToolClass, IID_ExtensionKindTool, moduleInfo, true);
  return 0;
}

class ModuleLink : public ::testing::Test {
 protected:
  void SetUp() override {
    gYCOMOps = nullptr;
    gSDK = nullptr;
    gHostCallBack = nullptr;
    host = std::make_unique<Host>();
    host->AddService(IID_IIFCSupport, &ifc);
    host->AddService(IID_IDatamarkSupport, &datamark);
    host->AddService(IID_IRecordObjectFactory, &records);
    module = host->Attach("linktest", &TestModuleMain, &plugin_module_ver, &plugin_module_deinit);
  }
  void TearDown() override {
    host->UnloadAll();
    host.reset();
    gYCOMOps = nullptr;
  }
  // Runs f as a call the host makes into this module.
  void AsModule(const std::function<void()>& f) {
    ydhost::ModuleScope scope(*host, module);
    f();
  }
  void CacheAll() {
    AsModule([] {
      QueryCachedInterface_E2B50992(&gIFCSupport);
      QueryCachedInterface_94FEF6A6();
      GetRecordObjectFactory(&gRecordObjectFactory);
    });
  }

  CountedService ifc, datamark, records;
  std::unique_ptr<Host> host;
  Module* module = nullptr;
};

TEST_F(ModuleLink, EntryCallHandshakesAndBorrowsTheWideInterface) {
  EXPECT_EQ(gYCOMOps, host->OpsTable());
  EXPECT_EQ(gHostCallBack, &module->block);
  EXPECT_EQ(gSDK, static_cast<ISDK*>(module->sdk.get()));
  EXPECT_EQ(module->sdk->RefCount(), 1);
  ASSERT_NE(gMainPartition, nullptr);
  EXPECT_EQ(gMainPartition, YDMM::Partition::GetPartitionByIdentifier("YDMainPartition", false));
  EXPECT_EQ(module->handshakeVersion, kYDSDKVersion);
}

// While the host answers the handshake the module still holds the block of
// the previous entry call; the new block is taken only afterwards.
namespace handshake {
decltype(ydhost::RoutineTable().Get<YDFC::Routines::Info::HostRequest>()) original = nullptr;
std::vector<CallBackBlock*> seen;
}  // namespace handshake

TEST_F(ModuleLink, HandshakeRunsWithThePreviousEntrysBlock) {
  handshake::original = host->Routines().Get<YDFC::Routines::Info::HostRequest>();
  ASSERT_NE(handshake::original, nullptr);
  handshake::seen.clear();
  host->Routines().Set<YDFC::Routines::Info::HostRequest>(+[](short action, void* in, void* out, bool flag) -> bool {
    if (action == kHandshakeRequest) handshake::seen.push_back(gHostCallBack);
    return handshake::original(action, in, out, flag);
  });
  CallBackBlock other{};
  other.lookup = module->block.lookup;
  AsModule([&] { ModuleInit(&other); });
  AsModule([&] { ModuleInit(&module->block); });
  ASSERT_EQ(handshake::seen.size(), 2u);
  EXPECT_EQ(handshake::seen[0], &module->block);
  EXPECT_EQ(handshake::seen[1], &other);
  EXPECT_EQ(gHostCallBack, &module->block);
  EXPECT_EQ(gYCOMOps, host->OpsTable());
}

TEST_F(ModuleLink, NullBlockSkipsTheHandshakeButKeepsTheEarlierTable) {
  int handshakes = module->handshakes;
  AsModule([] { ModuleInit(nullptr); });
  EXPECT_EQ(module->handshakes, handshakes);
  EXPECT_EQ(gHostCallBack, nullptr);
  EXPECT_NE(gMainPartition, nullptr);
  EXPECT_EQ(gSDK, static_cast<ISDK*>(module->sdk.get()));  // queried through the earlier table
  EXPECT_EQ(module->sdk->RefCount(), 1);
}

// Without a host the plain check lets a handle through, while the object
// check, which needs the host's word, refuses it; with the host both take
// the host's answer.
TEST_F(ModuleLink, TheObjectHandleCheckNeedsTheHostsWord) {
  int x = 0;
  CallBackBlock* const block = gHostCallBack;
  gHostCallBack = nullptr;
  EXPECT_TRUE(JD_CheckHandle(&x, 80));
  EXPECT_FALSE(JD_CheckObjectHandle(&x, 80));
  gHostCallBack = block;
  AsModule([&] {
    ModuleInit(&module->block);
    ASSERT_NE(gHostCallBack, nullptr);
    EXPECT_EQ(JD_CheckHandle(&x, 80), JD_CheckObjectHandle(&x, 80));
  });
}

TEST_F(ModuleLink, WithoutHandshakeRoutineNoTableAndNoWideInterface) {
  gYCOMOps = nullptr;
  host->Routines().Remove(326);
  AsModule([&] { ModuleInit(&module->block); });
  EXPECT_EQ(gYCOMOps, nullptr);
  EXPECT_EQ(gSDK, nullptr);
  EXPECT_EQ(gHostCallBack, &module->block);
  void* out = nullptr;
  EXPECT_EQ(JD_YDQueryInterface(IID_ISDK, &out), kYDNoOpsTable);
  EXPECT_EQ(QueryCachedInterface_E2B50992(&gIFCSupport), nullptr);
}

TEST_F(ModuleLink, WrapperResultsWithoutTableOrSlot) {
  YCOMOpsTable empty{};
  struct Row {
    const char* name;
    std::function<long()> call;
    long withoutTable;
    long withoutSlot;
  };
  void* out = nullptr;
  int moduleInfo = 0;
  const Row rows[] = {
      {"RegisterProvider", [&] { return long(RegisterProvider(kTestToolClass, &moduleInfo, true)); }, 4, 4},
      {"JD_YDQueryInterface", [&] { return long(JD_YDQueryInterface(IID_ISDK, &out)); }, 4, 15},
      {"RegisterExtension",
       [&] { return long(RegisterExtension(kTestToolClass, IID_ExtensionKindTool, &moduleInfo, true)); }, 4, 4},
      {"GetRegisteredClassCount", [&] { return long(GetRegisteredClassCount(IID_ExtensionKindTool)); }, 0, 0},
      {"GetRegisteredClassAt", [&] { return long(GetRegisteredClassAt(IID_ExtensionKindTool, 0).IsNull()); }, 1, 1},
      {"CallOpsSlot8", [&] { return long(CallOpsSlot8(nullptr, 0)); }, 1, 1},
      {"CallOpsSlot10", [&] { return long(CallOpsSlot10(kTestToolClass, nullptr, 0)); }, 0, 0},
      {"CallOpsSlot11", [&] { return long(CallOpsSlot11(nullptr, {}, {})); }, 4, 4},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    gYCOMOps = nullptr;
    EXPECT_EQ(row.call(), row.withoutTable);
    gYCOMOps = &empty;
    EXPECT_EQ(row.call(), row.withoutSlot);
  }
  gYCOMOps = nullptr;
  NotifyReleased(nullptr);  // nothing happens
  CallOpsSlot9(1);
  gYCOMOps = host->OpsTable();
}

// Slot 11 is handed the addresses of copies of A and B that it owns: they
// hold the caller's values, are not the caller's objects, and live on after
// the wrapper returns until the slot deletes them.
YDFunctionObject* gSlot11Kept[2] = {};
int KeepSlot11(void*, YDFunctionObject* a, YDFunctionObject* b) {
  gSlot11Kept[0] = a, gSlot11Kept[1] = b;
  return 7;
}
void Count(void* context) { ++*static_cast<int*>(context); }

TEST_F(ModuleLink, Slot11OwnsCopiesOfBothFunctionObjects) {
  YCOMOpsTable table{};
  table.slot11 = &KeepSlot11;
  int ranA = 0, ranB = 0;
  {
    YDFunctionObject a{&Count, &ranA}, b{&Count, &ranB};
    gYCOMOps = &table;
    EXPECT_EQ(CallOpsSlot11(nullptr, a, b), 7);
    gYCOMOps = host->OpsTable();
    EXPECT_NE(gSlot11Kept[0], &a);
    EXPECT_NE(gSlot11Kept[1], &b);
  }
  ASSERT_TRUE(gSlot11Kept[0] && gSlot11Kept[1]);
  EXPECT_NE(gSlot11Kept[0], gSlot11Kept[1]);
  gSlot11Kept[0]->invoke(gSlot11Kept[0]->context);
  gSlot11Kept[1]->invoke(gSlot11Kept[1]->context);
  EXPECT_EQ(ranA, 1);
  EXPECT_EQ(ranB, 1);
  delete gSlot11Kept[0];
  delete gSlot11Kept[1];
  // The host's slot runs both and deletes its copies.
  AsModule([&] {
    EXPECT_EQ(CallOpsSlot11(nullptr, YDFunctionObject{&Count, &ranA}, YDFunctionObject{&Count, &ranB}), 0);
  });
  EXPECT_EQ(ranA, 2);
  EXPECT_EQ(ranB, 2);
}

TEST_F(ModuleLink, WrappersReachTheHostsRegistry) {
  AsModule([&] {
    EXPECT_EQ(GetRegisteredClassCount(IID_ExtensionKindTool), 1);
    EXPECT_EQ(GetRegisteredClassAt(IID_ExtensionKindTool, 0), kTestToolClass);
    EXPECT_TRUE(GetRegisteredClassAt(IID_ExtensionKindTool, 1).IsNull());
    // The host's text for a class: asked for its length, then read.
    size_t length = CallOpsSlot10(kTestToolClass, nullptr, 0);
    ASSERT_GT(length, 0u);
    std::string text(length + 1, '\0');
    EXPECT_EQ(CallOpsSlot10(kTestToolClass, text.data(), length + 1), length);
    EXPECT_EQ(text.c_str(), module->path);
    EXPECT_TRUE(CallOpsSlot8(nullptr, 0));
  });
}

TEST_F(ModuleLink, QuerySlotMissingAnswers15AndGettersLeaveTheirCache) {
  YCOMOpsTable withoutQuery = *host->OpsTable();
  withoutQuery.queryInterface = nullptr;
  gYCOMOps = &withoutQuery;
  void* out = nullptr;
  EXPECT_EQ(JD_YDQueryInterface(IID_ISDK, &out), kYDNoQuerySlot);
  EXPECT_EQ(GetRecordObjectFactory(&gRecordObjectFactory), nullptr);
  AsModule([&] { ModuleInit(nullptr); });
  EXPECT_EQ(gSDK, nullptr);
  gYCOMOps = host->OpsTable();
}

TEST_F(ModuleLink, CachedServicesAndTheirRelease) {
  CacheAll();
  EXPECT_EQ(ifc.RefCount(), 2);
  EXPECT_EQ(datamark.RefCount(), 2);
  EXPECT_EQ(records.RefCount(), 2);
  // A getter on a filled cache adds nothing.
  AsModule([] { EXPECT_NE(GetRecordObjectFactory_2(&gRecordObjectFactory), nullptr); });
  EXPECT_EQ(records.RefCount(), 2);

  ReleaseCachedServices(kYDActionRegister);
  EXPECT_EQ(ifc.RefCount(), 2);
  ReleaseCachedServices(kYDActionShutDown);
  EXPECT_EQ(ifc.RefCount(), 1);
  EXPECT_EQ(datamark.RefCount(), 1);
  EXPECT_EQ(records.RefCount(), 2);  // the record factory stays cached
  EXPECT_EQ(gIFCSupport, nullptr);

  plugin_module_deinit();
  EXPECT_EQ(records.RefCount(), 1);
  EXPECT_EQ(gRecordObjectFactory, nullptr);
  // Only the services go: the block and the wide interface stay as they are.
  EXPECT_EQ(gHostCallBack, &module->block);
  EXPECT_EQ(gSDK, static_cast<ISDK*>(module->sdk.get()));
  plugin_module_deinit();  // nothing cached: nothing happens
  EXPECT_EQ(records.RefCount(), 1);

  // The next entry call drops what was cached since the previous one.
  CacheAll();
  IYDUnknown* none = nullptr;
  host->Entry(module, kYDActionStartUp, YDIID{}, none);
  EXPECT_EQ(ifc.RefCount(), 1);
  EXPECT_EQ(datamark.RefCount(), 1);
  EXPECT_EQ(records.RefCount(), 1);
  EXPECT_TRUE(host->Violations().empty());
}

// The table-driven entry: every row registered (the last failure heard),
// creation by id, nothing made for an unknown id or a failed creation.
namespace table {
std::vector<YDIID> registered;
int Register(void*, const YDIID& id, const YDIID&, bool) {
  registered.push_back(id);
  return id == YDIID::FromString("{6B2E0000-1111-4222-8333-000000000002}") ? 7 : 0;
}
int RegisterProvider(void*, const YDIID& id, bool) {
  registered.push_back(id);
  return 0;
}
}  // namespace table

TEST(ModuleClassTable, RegistersCreatesAndDeletes) {
  static const YDIID a = YDIID::FromString("{6B2E0000-1111-4222-8333-000000000001}");
  static const YDIID b = YDIID::FromString("{6B2E0000-1111-4222-8333-000000000002}");
  static const YDIID c = YDIID::FromString("{6B2E0000-1111-4222-8333-000000000003}");
  static const YDIID none = YDIID::FromString("{6B2E0000-1111-4222-8333-000000000009}");
  const ModuleClassRow rows[] = {
      {&a, &IID_ExtensionKindTool, [](CallBackBlock*) -> IYDUnknown* { return new CountedService; }},
      {&b, &IID_ExtensionKindMenu, [](CallBackBlock*) -> IYDUnknown* { return nullptr; }},
      {&c, nullptr, [](CallBackBlock*) -> IYDUnknown* { return new CountedService; }},
  };
  YCOMOpsTable ops{};
  ops.registerExtension = &table::Register;
  ops.registerProvider = &table::RegisterProvider;
  gYCOMOps = &ops;
  table::registered.clear();
  IYDUnknown* made = nullptr;
  EXPECT_EQ(RunModuleClassTable(kYDActionRegister, nullptr, none, made, nullptr, rows), 7);
  EXPECT_EQ(table::registered, (std::vector<YDIID>{a, b, c}));

  EXPECT_EQ(RunModuleClassTable(kYDActionCreate, nullptr, none, made, nullptr, rows), kYDEntryFailed);
  EXPECT_EQ(made, nullptr);
  EXPECT_EQ(RunModuleClassTable(kYDActionCreate, nullptr, b, made, nullptr, rows), kYDEntryFailed);
  EXPECT_EQ(made, nullptr);
  EXPECT_EQ(RunModuleClassTable(kYDActionCreate, nullptr, c, made, nullptr, rows), 0);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(RunModuleClassTable(kYDActionDelete, nullptr, c, made, nullptr, rows), 0);
  EXPECT_EQ(made, nullptr);
  EXPECT_EQ(RunModuleClassTable(kYDActionStartUp, nullptr, none, made, nullptr, rows), 0);
  gYCOMOps = nullptr;
}

// The handlers an entry runs after its action: in the order they were
// added, each with the action's arguments and the answer so far, which the
// last one may change; an empty list leaves the answer alone.
namespace handlers {
std::vector<std::pair<int, int>> seen;
void First(int action, void*, const YDIID&, IYDUnknown*&, CallBackBlock*, int& result) {
  seen.emplace_back(action, result);
  result += 1;
}
void Second(int action, void*, const YDIID&, IYDUnknown*& inOut, CallBackBlock* block, int& result) {
  seen.emplace_back(action * 10 + (inOut == nullptr) + (block == nullptr), result);
}
}  // namespace handlers

TEST(ModuleHandlerList, RunsAfterTheActionInOrder) {
  const YDIID id = YDIID::FromString("{6B2E0000-1111-4222-8333-000000000004}");
  IYDUnknown* object = nullptr;
  ASSERT_EQ(ModuleHandlerList::Count(), 0u);
  EXPECT_EQ(ModuleHandlerList::Run(kYDActionCreate, nullptr, id, object, nullptr, 7), 7);
  ModuleHandlerList::Add(&handlers::First);
  ModuleHandlerList::Add(&handlers::Second);
  ModuleHandlerList::Add(nullptr);
  EXPECT_EQ(ModuleHandlerList::Count(), 2u);
  handlers::seen.clear();
  EXPECT_EQ(ModuleHandlerList::Run(kYDActionCreate, nullptr, id, object, nullptr, 7), 8);
  EXPECT_EQ(handlers::seen, (std::vector<std::pair<int, int>>{{kYDActionCreate, 7}, {kYDActionCreate * 10 + 2, 8}}));
  ModuleHandlerList::Remove(&handlers::First);
  ModuleHandlerList::Remove(&handlers::Second);
  EXPECT_EQ(ModuleHandlerList::Count(), 0u);
}

// The tool and object frames' rules: registration failures are not heard,
// an id of no row leaves the caller's pointer and answers 0, a failed
// creation stores null and answers 12, and deletion goes only through the
// row's class check.
struct OtherService : CountedService {};
TEST(ModuleClassTable, FrameRules) {
  static const YDIID a = YDIID::FromString("{6B2E0000-1111-4222-8333-000000000001}");
  static const YDIID b = YDIID::FromString("{6B2E0000-1111-4222-8333-000000000002}");
  static const YDIID none = YDIID::FromString("{6B2E0000-1111-4222-8333-000000000009}");
  const ModuleClassRow rows[] = {
      {&a, &IID_ExtensionKindTool, [](CallBackBlock*) -> IYDUnknown* { return new CountedService; },
       &DestroyModuleObjectAs<CountedService>},
      {&b, &IID_ExtensionKindMenu, [](CallBackBlock*) -> IYDUnknown* { return nullptr; },
       &DestroyModuleObjectAs<OtherService>},
  };
  YCOMOpsTable ops{};
  ops.registerExtension = &table::Register;
  gYCOMOps = &ops;
  table::registered.clear();
  const auto frame = ModuleTableRules::kFrameRules;
  IYDUnknown* made = nullptr;
  // b's registration fails (7); the frame answers 0 and still registers both.
  EXPECT_EQ(RunModuleClassTable(kYDActionRegister, nullptr, none, made, nullptr, rows, frame), 0);
  EXPECT_EQ(table::registered, (std::vector<YDIID>{a, b}));
  IYDUnknown* untouched = reinterpret_cast<IYDUnknown*>(uintptr_t(0x40));
  EXPECT_EQ(RunModuleClassTable(kYDActionCreate, nullptr, none, untouched, nullptr, rows, frame), 0);
  EXPECT_EQ(untouched, reinterpret_cast<IYDUnknown*>(uintptr_t(0x40)));
  EXPECT_EQ(RunModuleClassTable(kYDActionDelete, nullptr, none, untouched, nullptr, rows, frame), 0);
  made = reinterpret_cast<IYDUnknown*>(uintptr_t(0x40));
  EXPECT_EQ(RunModuleClassTable(kYDActionCreate, nullptr, b, made, nullptr, rows, frame), kYDEntryFailed);
  EXPECT_EQ(made, nullptr);
  ASSERT_EQ(RunModuleClassTable(kYDActionCreate, nullptr, a, made, nullptr, rows, frame), 0);
  ASSERT_NE(made, nullptr);
  // Row b's class check refuses a's object: nothing is freed.
  IYDUnknown* wrong = made;
  EXPECT_EQ(RunModuleClassTable(kYDActionDelete, nullptr, b, wrong, nullptr, rows, frame), kYDEntryFailed);
  EXPECT_EQ(wrong, made);
  EXPECT_EQ(RunModuleClassTable(kYDActionDelete, nullptr, a, made, nullptr, rows, frame), 0);
  EXPECT_EQ(made, nullptr);
  // The two halves of an id both count.
  YDIID low = a;
  low.data4[7] ^= 1;
  YDIID high = a;
  high.data1 ^= 1;
  EXPECT_TRUE(SameClassID(a, a));
  EXPECT_FALSE(SameClassID(a, low));
  EXPECT_FALSE(SameClassID(a, high));
  gYCOMOps = nullptr;
}

TEST(YDIIDText, ParsesAndPrintsTheBracedForm) {
  constexpr YDIID id = YDIID::FromString("{9C3E6ED0-8290-410F-9984-0C44B71702ED}");
  static_assert(id.data1 == 0x9C3E6ED0 && id.data2 == 0x8290 && id.data3 == 0x410F);
  static_assert(id.data4[0] == 0x99 && id.data4[7] == 0xED);
  char text[39];
  id.ToString(text);
  EXPECT_STREQ(text, "{9C3E6ED0-8290-410F-9984-0C44B71702ED}");
  EXPECT_EQ(YDIID::FromString("9c3e6ed0-8290-410f-9984-0c44b71702ed"), id);
  EXPECT_NE(YDIID::FromString("{9C3E6ED0-8290-410F-9984-0C44B71702EE}"), id);
  YDIID parsed;
  EXPECT_FALSE(ydhost::ParseGuid("{9C3E6ED0-8290-410F-9984}", parsed));
  EXPECT_FALSE(ydhost::ParseGuid("{9C3E6ED0x8290-410F-9984-0C44B71702ED}", parsed));
  EXPECT_TRUE(ydhost::ParseGuid("{9C3E6ED0-8290-410F-9984-0C44B71702ED}", parsed));
  EXPECT_EQ(parsed, id);
}

}  // namespace
