#include "ModuleLink.h"

#include <cstring>

#include "HostRoutines.h"
#include "ISDK.h"
#include "YDMM.h"

CallBackBlock* gHostCallBack = nullptr;
YCOMOpsTable* gYCOMOps = nullptr;
YDMM::Partition* gMainPartition = nullptr;
ISDK* gSDK = nullptr;
IIFCSupport* gIFCSupport = nullptr;
Yardlow::Extension::IDatamarkSupport* gDatamarkSupport = nullptr;
IRecordObjectFactory* gRecordObjectFactory = nullptr;

void JD_SetHostCallBack(CallBackBlock* block) { gHostCallBack = block; }

YD_ENTRY_POINT void plugin_module_deinit() {
  ReleaseCachedInterface(&gIFCSupport);
  ReleaseCachedInterface(&gDatamarkSupport);
  ReleaseCachedInterface(&gRecordObjectFactory);
}

void ReleaseCachedServices(int action) {
  if (action != kYDActionShutDown) return;
  ReleaseCachedInterface(&gIFCSupport);
  ReleaseCachedInterface(&gDatamarkSupport);
}

// Some module entries would hand ModuleInit the call-back block, the module
// information, the class identifier and the in/out object; the link's own
// ModuleInit takes the call-back block alone, and its form holds: nothing
// here reads the other three, and every module's entry calls it the same way.
int ModuleInit(CallBackBlock* block) {
  // The services go, the link stays: the handshake below keeps and puts back
  // the block of the previous entry call.
  plugin_module_deinit();

  int32_t version = plugin_module_ver();
  // The stub keeps gHostCallBack across the call, as the handshake needs.
  JD_HostRequest(block, kHandshakeRequest, &version, &gYCOMOps);

  char identifier[16];
  std::memcpy(identifier, "YDMainPartition", 16);
  gMainPartition = YDMM::Partition::GetPartitionByIdentifier(identifier, true);

  gHostCallBack = block;

  gSDK = nullptr;
  if (gYCOMOps && gYCOMOps->queryInterface) {
    void* out = nullptr;
    if (gYCOMOps->queryInterface(IID_ISDK, &out) == 0) gSDK = static_cast<ISDK*>(out);
  }
  // Borrowed: the host keeps the object alive, the module holds no reference.
  if (gSDK) gSDK->Release();
  return 0;
}

namespace {
template <class T>
T* QueryCached(T** cache, const YDIID& id) {
  if (*cache) return *cache;
  *cache = nullptr;
  void* local = nullptr;
  if (gYCOMOps && gYCOMOps->queryInterface) {
    if (gYCOMOps->queryInterface(id, &local) == 0) *cache = static_cast<T*>(local);
  }
  return *cache;
}
}  // namespace

IIFCSupport* QueryCachedIFCSupport() { return QueryCached(&gIFCSupport, IID_IIFCSupport); }
IIFCSupport* QueryCachedInterface_E2B50992(IIFCSupport** cache) { return QueryCached(cache, IID_IIFCSupport); }
IIFCSupport* QueryCachedInterface_E2B50992_2(IIFCSupport** cache) { return QueryCached(cache, IID_IIFCSupport); }
Yardlow::Extension::IDatamarkSupport* QueryCachedInterface_94FEF6A6(Yardlow::Extension::IDatamarkSupport** cache) {
  return QueryCached(cache ? cache : &gDatamarkSupport, IID_IDatamarkSupport);
}
Yardlow::Extension::IDatamarkSupport* QueryCachedInterface_94FEF6A6_2(
    Yardlow::Extension::IDatamarkSupport** cache) {
  return QueryCached(cache, IID_IDatamarkSupport);
}
IRecordObjectFactory* GetRecordObjectFactory(IRecordObjectFactory** cache) {
  return QueryCached(cache, IID_IRecordObjectFactory);
}
IRecordObjectFactory* GetRecordObjectFactory_2(IRecordObjectFactory** cache) {
  return QueryCached(cache, IID_IRecordObjectFactory);
}

int RegisterProvider(const YDIID& classID, void* moduleInfo, bool flag) {
  if (!gYCOMOps || !gYCOMOps->registerProvider) return kYDNoOpsTable;
  return gYCOMOps->registerProvider(moduleInfo, classID, flag);
}

int JD_YDQueryInterface(const YDIID& id, void** out) {
  if (!gYCOMOps) return kYDNoOpsTable;
  if (!gYCOMOps->queryInterface) return kYDNoQuerySlot;
  return gYCOMOps->queryInterface(id, out);
}

void NotifyReleased(IYDUnknown* object) {
  if (gYCOMOps && gYCOMOps->notifyReleased) gYCOMOps->notifyReleased(object);
}

// The wrapper takes (class, kind, module information, flag) and hands the
// slot (module information, class, kind, flag). The railing's, grade's and
// plant's account, and the hyperlink's, give RegisterExtension itself the
// slot's order; the texts differ, and the host link's own text defines the wrapper's order,
// which holds.
int RegisterExtension(const YDIID& classID, const YDIID& kind, void* moduleInfo, bool flag) {
  if (!gYCOMOps || !gYCOMOps->registerExtension) return kYDNoOpsTable;
  return gYCOMOps->registerExtension(moduleInfo, classID, kind, flag);
}

bool SameClassID(const YDIID& a, const YDIID& b) {
  static_assert(sizeof(YDIID) == 16);
  uint64_t ha[2], hb[2];
  std::memcpy(ha, &a, sizeof ha);
  std::memcpy(hb, &b, sizeof hb);
  return ha[0] == hb[0] && ha[1] == hb[1];
}

namespace {

int RunFrameRules(int action, void* moduleInfo, const YDIID& iid, IYDUnknown*& inOut, CallBackBlock* block,
                  const ModuleClassRow* rows, size_t count) {
  switch (action) {
    case kYDActionRegister:
      for (size_t i = 0; i < count; ++i) {
        const ModuleClassRow& row = rows[i];
        if (row.kind)
          RegisterExtension(*row.classID, *row.kind, moduleInfo, true);
        else
          RegisterProvider(*row.classID, moduleInfo, true);
      }
      return 0;
    case kYDActionCreate:
      for (size_t i = 0; i < count; ++i) {
        if (!SameClassID(*rows[i].classID, iid)) continue;
        inOut = rows[i].create(block);
        return inOut ? 0 : kYDEntryFailed;
      }
      return 0;
    case kYDActionDelete:
      for (size_t i = 0; i < count; ++i) {
        if (!SameClassID(*rows[i].classID, iid)) continue;
        // A row without a class check cannot tell its own objects: nothing
        // is freed.
        if (!inOut || !rows[i].destroy || !rows[i].destroy(inOut)) return kYDEntryFailed;
        inOut = nullptr;
        return 0;
      }
      return 0;
    default:
      return 0;
  }
}

}  // namespace

int RunModuleClassTable(int action, void* moduleInfo, const YDIID& iid, IYDUnknown*& inOut, CallBackBlock* block,
                        const ModuleClassRow* rows, size_t count, ModuleTableRules rules, void (*afterInit)()) {
  ModuleInit(block);
  if (afterInit) afterInit();
  // A module's entry may do nothing at -2 beyond ModuleInit (the slope
  // plan's does); the link lets an entry release the two cached services at
  // -2 and has ModuleInit release every cached service at the start of each
  // entry call. The link's rule holds, and the two agree: ModuleInit has
  // just released them, so at -2 this releases only what an afterInit hook
  // queried again.
  ReleaseCachedServices(action);
  if (rules == ModuleTableRules::kFrameRules) return RunFrameRules(action, moduleInfo, iid, inOut, block, rows, count);
  switch (action) {
    case kYDActionRegister: {
      // Every row is registered even when one fails; the last failure is
      // what the host hears.
      int result = 0;
      for (size_t i = 0; i < count; ++i) {
        const ModuleClassRow& row = rows[i];
        int r = row.kind ? RegisterExtension(*row.classID, *row.kind, moduleInfo, true)
                         : RegisterProvider(*row.classID, moduleInfo, true);
        if (r != 0) result = r;
      }
      return result;
    }
    case kYDActionCreate:
      for (size_t i = 0; i < count; ++i) {
        if (*rows[i].classID != iid) continue;
        inOut = rows[i].create(block);
        return inOut ? 0 : kYDEntryFailed;
      }
      return kYDEntryFailed;
    case kYDActionDelete:
      delete inOut;
      inOut = nullptr;
      return 0;
    default:
      return 0;
  }
}

int32_t GetRegisteredClassCount(const YDIID& kind) {
  if (!gYCOMOps || !gYCOMOps->getRegisteredClassCount) return 0;
  return gYCOMOps->getRegisteredClassCount(kind);
}

YDIID GetRegisteredClassAt(const YDIID& kind, int32_t index) {
  YDIID result{};  // all zero bytes
  if (gYCOMOps && gYCOMOps->getRegisteredClassAt) gYCOMOps->getRegisteredClassAt(kind, index, &result);
  return result;
}

bool CallOpsSlot8(void* pointer, intptr_t value) {
  if (!gYCOMOps || !gYCOMOps->slot8) return true;
  return gYCOMOps->slot8(pointer, value) != 0;
}

void CallOpsSlot9(intptr_t value) {
  if (gYCOMOps && gYCOMOps->slot9) gYCOMOps->slot9(value);
}

size_t CallOpsSlot10(const YDIID& classID, char* buffer, size_t size) {
  if (!gYCOMOps || !gYCOMOps->slot10) return 0;
  return gYCOMOps->slot10(classID, buffer, size);
}

int CallOpsSlot11(void* pointer, YDFunctionObject a, YDFunctionObject b) {
  if (!gYCOMOps || !gYCOMOps->slot11) return kYDNoOpsTable;
  // The slot owns the copies it is handed.
  return gYCOMOps->slot11(pointer, new YDFunctionObject(a), new YDFunctionObject(b));
}
