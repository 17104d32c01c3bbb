// The module entry of the furniture module: registration of the shelf tool,
// the shelf object and the availability service at -3, their creation at -4
// and deletion at -5. The string-loader cache never outlives one call.
#include "ISDK.h"
#include "ModuleLink.h"
#include "ShelfExtensions.h"
#include "StringResLoader.h"

namespace {

constexpr int kEntryFailed = 12;

template <class T>
int DeleteAs(IYDUnknown* object) {
  T* typed = dynamic_cast<T*>(object);
  if (!typed) return kEntryFailed;
  delete typed;
  return 0;
}

int Dispatch(int action, void* moduleInfo, const YDIID& iid, IYDUnknown*& inOut, CallBackBlock* block) {
  const YDIID& toolID = *ShelfTool::CExtShelfTool::ClassID();
  const YDIID& objectID = *Shelf::CExtShelf::ClassID();
  switch (action) {
    case kYDActionRegister:
      RegisterExtension(toolID, IID_ExtensionKindTool, moduleInfo, true);
      RegisterExtension(objectID, IID_ExtensionKindParametric, moduleInfo, true);
      RegisterProvider(IID_IShelfPluginIsAvailable, moduleInfo, true);
      return 0;
    case kYDActionCreate:
      if (iid == toolID)
        inOut = new ShelfTool::CExtShelfTool(block);
      else if (iid == objectID)
        inOut = new Shelf::CExtShelf(block);
      else if (iid == IID_IShelfPluginIsAvailable)
        inOut = new ShelfPluginIsAvailable(block);
      return inOut ? 0 : kEntryFailed;
    case kYDActionDelete:
      if (iid == toolID) return DeleteAs<ShelfTool::CExtShelfTool>(inOut);
      if (iid == objectID) return DeleteAs<Shelf::CExtShelf>(inOut);
      if (iid == IID_IShelfPluginIsAvailable) return DeleteAs<ShelfPluginIsAvailable>(inOut);
      return 0;
    default:
      return 0;
  }
}

}  // namespace

YD_ENTRY_POINT int32_t plugin_module_ver() { return kYDSDKVersion; }
const char* GetPluginResourceFolder() { return "shelving"; }

YD_ENTRY_POINT int plugin_module_main(int action, void* moduleInfo, const YDIID& iid, IYDUnknown*& inOut,
                                      CallBackBlock* block) {
  ModuleInit(block);
  // The wide interface looked up once more for this call, borrowed as the
  // start-up does it.
  void* sdk = nullptr;
  gSDK = JD_YDQueryInterface(IID_ISDK, &sdk) == 0 ? static_cast<ISDK*>(sdk) : nullptr;
  if (gSDK) gSDK->Release();
  ReleaseCachedServices(action);
  int reply = 0;
  try {
    reply = Dispatch(action, moduleInfo, iid, inOut, block);
  } catch (...) {
    // An extension object that cannot be created leaves the host none.
    if (action == kYDActionCreate) inOut = nullptr;
    reply = kEntryFailed;
  }
  Shelving::StringResLoaderFactory::Release();
  return reply;
}
