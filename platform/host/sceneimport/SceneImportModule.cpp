// The host stand-in's scene import: a module of the stand-in, beside the
// exchange module, whose one class reads scene archives back for the
// host's sessions. It holds an archive driver of its own, built from the
// exchange module's archive code, and reads with the exchange module's
// texts and saved settings: its resource folder is the exchange module's.
#include <new>

#include "Brol.h"
#include "ExchangeOptions.h"
#include "ModuleLink.h"
#include "ydhost/SceneImport.h"

const char* GetPluginResourceFolder() { return "Sceneexchange"; }

namespace {

class SceneImport : public YCOMImpl<ydhost::ISceneImport> {
 public:
  void SetOptions(bool prepareTextures, bool allObjectsDirty) override {
    Quorv::Options().prepareTextures = prepareTextures;
    Quorv::Options().allObjectsDirty = allObjectsDirty;
  }
  int32_t Import(const char* target, Quorv::ISceneImportHandler* handler) override {
    return fDriver.Import(target ? target : "", handler);
  }
  int32_t ImportWithLimit(const char* target, Quorv::ISceneImportHandler* handler, int32_t objectLimit) override {
    return fDriver.Import(target ? target : "", handler, objectLimit);
  }
  int32_t ImportCustomStreams(const char* target, Quorv::ISceneImportHandler* handler,
                              int32_t customLimit) override {
    return fDriver.ImportCustomStreams(target ? target : "", handler, customLimit);
  }

 private:
  Quorv::Brol fDriver;
};

}  // namespace

YD_ENTRY_POINT int32_t plugin_module_ver() { return kYDSDKVersion; }

YD_ENTRY_POINT int plugin_module_main(int action, void* moduleInfo, const YDIID& iid, IYDUnknown*& inOut,
                                      CallBackBlock* block) {
  ModuleInit(block);
  switch (action) {
    case kYDActionRegister:
      RegisterProvider(ydhost::kSceneImportClassID, moduleInfo, true);
      return 0;
    case kYDActionCreate:
      if (iid == ydhost::kSceneImportClassID) {
        inOut = new (std::nothrow) SceneImport();
        return inOut ? 0 : kYDEntryFailed;
      }
      return inOut ? 0 : kYDEntryFailed;
    case kYDActionDelete:
      if (iid == ydhost::kSceneImportClassID) {
        auto* object = dynamic_cast<SceneImport*>(inOut);
        if (!object) return kYDEntryFailed;
        delete object;
      }
      return 0;
    default:
      return 0;
  }
}
