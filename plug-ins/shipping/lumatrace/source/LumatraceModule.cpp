// lumatrace: the render bridge. The host creates the render device and the
// scene builder by class identifier; each lives until the host deletes it.
#include <new>

#include "IZentrikRender.h"
#include "LibraryHooks.h"
#include "ModuleLink.h"
#include "device/RenderDevice.h"
#include "graphicssync/SketaFrontEnd.h"
#include "materials/Materials.h"
#include "materials/TextureImport.h"
#include "scenebuilder/SceneBuilder.h"

using namespace Lumatrace;

// Serves the host's register, create and delete calls for five classes: four providers and one
// menu extension. Each call to plugin_module_main first runs the module set-up and the library
// hooks, then switches on the action. Create and delete choose the concrete class by comparing
// identifiers, and delete goes through the Delete template, which checks the object's type. A
// further class therefore needs a line in all three branches.
YD_ENTRY_POINT int32_t plugin_module_ver() { return 2500; }
const char* GetPluginResourceFolder() { return "Lumatrace"; }

namespace {

template <class T>
int32_t Delete(IYDUnknown*& inOut) {
  // A null pointer or an object of another class gives null here, so the call fails with inOut
  // untouched and nothing freed.
  T* object = dynamic_cast<T*>(inOut);
  if (!object) return kYDEntryFailed;
  delete object;
  // Clears the caller's own pointer, which is passed by reference, so that it does not keep the
  // address of the freed object.
  inOut = nullptr;
  return 0;
}

}  // namespace

YD_ENTRY_POINT int plugin_module_main(int action, void* moduleInfo, const YDIID& iid, IYDUnknown*& inOut,
                                      CallBackBlock* block) {
  // Keeps C++ exceptions from crossing the entry point into the host; one thrown during set-up or
  // in a constructor becomes kYDEntryFailed.
  try {
    // The module entry's summary passes the whole entry call on; the SDK's
    // per-call set-up, which owns ModuleInit, takes the call-back block alone,
    // and its form holds for every module.
    ModuleInit(block);
    // Comes before the switch so that the hooks are in place before an object is constructed.
    InstallLibraryHooks();
    switch (action) {
      case kYDActionRegister:
        RegisterProvider(Zentrik::kRenderDeviceClassID, moduleInfo, true);
        RegisterProvider(Zentrik::kSceneBuilderClassID, moduleInfo, true);
        RegisterProvider(Zentrik::kMaterialsClassID, moduleInfo, true);
        RegisterProvider(kSketaZenrenderClassID, moduleInfo, true);
        RegisterExtension(kZMDTextureImportClassID, IID_ExtensionKindMenu, moduleInfo, true);
        return 0;
      case kYDActionCreate:
        // Cleared first, so an unknown identifier leaves null beside the failure code.
        inOut = nullptr;
        if (SameClassID(iid, Zentrik::kRenderDeviceClassID))
          inOut = new (std::nothrow) CZentrikRenderDevice(block);
        else if (SameClassID(iid, Zentrik::kSceneBuilderClassID))
          inOut = new (std::nothrow) CZentrikSceneBuilder(block);
        else if (SameClassID(iid, Zentrik::kMaterialsClassID))
          inOut = new (std::nothrow) CZentrikMaterials(block);
        else if (SameClassID(iid, kSketaZenrenderClassID))
          inOut = new (std::nothrow) CSketa_Zenrender(block);
        else if (SameClassID(iid, kZMDTextureImportClassID))
          inOut = new (std::nothrow) CExtMenuZMDTextureImport(block);
        else
          return kYDEntryFailed;
        // The nothrow form of new yields null when memory runs out, which is reported here as a
        // failure.
        return inOut ? 0 : kYDEntryFailed;
      case kYDActionDelete:
        if (SameClassID(iid, Zentrik::kRenderDeviceClassID)) return Delete<CZentrikRenderDevice>(inOut);
        if (SameClassID(iid, Zentrik::kSceneBuilderClassID)) return Delete<CZentrikSceneBuilder>(inOut);
        if (SameClassID(iid, Zentrik::kMaterialsClassID)) return Delete<CZentrikMaterials>(inOut);
        if (SameClassID(iid, kSketaZenrenderClassID)) return Delete<CSketa_Zenrender>(inOut);
        if (SameClassID(iid, kZMDTextureImportClassID)) return Delete<CExtMenuZMDTextureImport>(inOut);
        // Unlike create, delete answers 0 for an identifier it does not know and leaves inOut as
        // it was.
        return 0;
      default:
        return 0;
    }
  } catch (...) {
    return kYDEntryFailed;
  }
}
