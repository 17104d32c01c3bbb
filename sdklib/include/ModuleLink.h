// The module's link to the host: the per-call initialisation, the module
// globals, the operations-table wrappers and the cached host services.
#pragma once

#include <cstddef>

#include "HostServices.h"
#include "IYDUnknown.h"
#include "YCOMOpsTable.h"
#include "YDTypes.h"

namespace YDMM {
class Partition;
}
class ISDK;
class IIFCSupport;
class IRecordObjectFactory;
namespace Yardlow::Extension {
class IDatamarkSupport;
}

// The SDK version every module is built for.
inline constexpr int32_t kYDSDKVersion = 2500;
// The host request that hands the module its operations table.
inline constexpr short kHandshakeRequest = 499;

// Module globals: one set per plug-in library.
extern CallBackBlock* gHostCallBack;
extern YCOMOpsTable* gYCOMOps;
extern YDMM::Partition* gMainPartition;
extern ISDK* gSDK;
extern IIFCSupport* gIFCSupport;
extern Yardlow::Extension::IDatamarkSupport* gDatamarkSupport;
extern IRecordObjectFactory* gRecordObjectFactory;

// Entry points a module exports; everything else in a plug-in stays hidden.
#define YD_ENTRY_POINT extern "C" __attribute__((visibility("default")))

// Supplied by every plug-in.
YD_ENTRY_POINT int32_t plugin_module_ver();
const char* GetPluginResourceFolder();

YD_ENTRY_POINT void plugin_module_deinit();
int ModuleInit(CallBackBlock* block);
void ReleaseCachedServices(int action);

// Releases a cached counted reference once and clears the cache.
template <class T>
void ReleaseCachedInterface(T** cache) {
  if (*cache) {
    T* held = *cache;
    *cache = nullptr;
    reinterpret_cast<IYDUnknown*>(held)->Release();
  }
}

// The host's IFC support, queried once and kept in gIFCSupport until
// plugin_module_deinit; null when the host does not offer it.
IIFCSupport* QueryCachedIFCSupport();
IIFCSupport* QueryCachedInterface_E2B50992(IIFCSupport** cache);
IIFCSupport* QueryCachedInterface_E2B50992_2(IIFCSupport** cache);
// The data-tag service, queried once into the cache; without a cache, into
// the module's own global gDatamarkSupport, released at plugin_module_deinit.
Yardlow::Extension::IDatamarkSupport* QueryCachedInterface_94FEF6A6(
    Yardlow::Extension::IDatamarkSupport** cache = nullptr);
Yardlow::Extension::IDatamarkSupport* QueryCachedInterface_94FEF6A6_2(Yardlow::Extension::IDatamarkSupport** cache);
IRecordObjectFactory* GetRecordObjectFactory(IRecordObjectFactory** cache);
IRecordObjectFactory* GetRecordObjectFactory_2(IRecordObjectFactory** cache);

// Operations-table wrappers; each reads gYCOMOps at the call.
int RegisterProvider(const YDIID& classID, void* moduleInfo, bool flag);
// The host's QueryInterface of the operations table: 0 when it hands out the
// service or object (out set; the caller releases it), 4 without a table,
// 15 without the slot; out keeps its preset on failure.
int JD_YDQueryInterface(const YDIID& id, void** out);
void NotifyReleased(IYDUnknown* object);
int RegisterExtension(const YDIID& classID, const YDIID& kind, void* moduleInfo, bool flag);
int32_t GetRegisteredClassCount(const YDIID& kind);
YDIID GetRegisteredClassAt(const YDIID& kind, int32_t index);
bool CallOpsSlot8(void* pointer, intptr_t value);
void CallOpsSlot9(intptr_t value);
size_t CallOpsSlot10(const YDIID& classID, char* buffer, size_t size);
int CallOpsSlot11(void* pointer, YDFunctionObject a, YDFunctionObject b);

// Result codes of the wrappers without table or slot.
inline constexpr int kYDNoOpsTable = 4;
inline constexpr int kYDNoQuerySlot = 15;

// Module entry action codes.
enum YDModuleAction : int {
  kYDActionRegister = -3,
  kYDActionStartUp = -1,
  kYDActionCreate = -4,
  kYDActionDelete = -5,
  kYDActionShutDown = -2,
};
inline constexpr int kYDEntryFailed = 12;

using PluginModuleMainFn = int (*)(int action, void* moduleInfo, const YDIID& iid, IYDUnknown*& inOut,
                                   CallBackBlock* block);

// One class a module offers: its id, its extension kind (null: a provider)
// and how to make one; and, for the frame rules below, how to destroy one
// after checking that the object is of the row's class (false when it is
// not: nothing is freed).
struct ModuleClassRow {
  const YDIID* classID;
  const YDIID* kind;
  IYDUnknown* (*create)(CallBackBlock* block);
  bool (*destroy)(IYDUnknown* object) = nullptr;
};

// The destroy function of a row whose objects are of class T.
template <class T>
bool DestroyModuleObjectAs(IYDUnknown* object) {
  T* typed = dynamic_cast<T*>(object);
  if (!typed) return false;
  delete typed;
  return true;
}

// How the table answers the host.
//   kReportFailures: -3 answers the last failed registration; -4 answers 12
//     for an id of no row and for a failed creation; -5 deletes whatever it
//     is handed.
//   kFrameRules (the tool and object plug-in frames): -3 always answers 0;
//     -4 compares the ids as two 64-bit halves, leaves the in/out object
//     untouched and answers 0 for an id of no row, stores null and answers
//     12 when the creation fails; -5 destroys the object only through its
//     row's class check (12 when the check fails) and answers 0 for an id
//     of no row.
enum class ModuleTableRules { kReportFailures, kFrameRules };

// The whole entry of a module whose classes stand in one table: registers
// every row, creates the row the host asks for by id and deletes what the
// module made. Every other action answers 0; a module that does work at
// start-up or shut-down does it before calling this.
// afterInit, when given, runs once the per-call initialisation is done and
// before the action.
int RunModuleClassTable(int action, void* moduleInfo, const YDIID& iid, IYDUnknown*& inOut, CallBackBlock* block,
                        const ModuleClassRow* rows, size_t count,
                        ModuleTableRules rules = ModuleTableRules::kReportFailures, void (*afterInit)() = nullptr);
template <size_t N>
int RunModuleClassTable(int action, void* moduleInfo, const YDIID& iid, IYDUnknown*& inOut, CallBackBlock* block,
                        const ModuleClassRow (&rows)[N],
                        ModuleTableRules rules = ModuleTableRules::kReportFailures, void (*afterInit)() = nullptr) {
  return RunModuleClassTable(action, moduleInfo, iid, inOut, block, rows, N, rules, afterInit);
}

// Two class ids compared as two 64-bit halves.
bool SameClassID(const YDIID& a, const YDIID& b);
