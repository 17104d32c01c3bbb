// The service that brings a cabinet up to date after the companion modules
// changed it: the part-name to identity map stored on the cabinet, and a
// part renamed through the part-naming service. Another module calls it
// directly, so every operation runs under the call-back it was made with.
#pragma once

#include <cstdint>

#include "HostCallBackScope.h"
#include "HostTypes.h"
#include "IYDUnknown.h"
#include "ModelsUpdater.h"

namespace Shelving {

class FurnitureModel;

// The reference count of the cabinet services: never below 0, and the
// object is deleted by its owner, not by the last release.
template <class I>
class RJYCOMDefines : public I {
 public:
  uint32_t AddRef() override { return ++fRefCount; }
  uint32_t Release() override {
    if (fRefCount > 0) --fRefCount;
    return fRefCount;
  }

 protected:
  uint32_t fRefCount = 0;
};

class ICabinetUpdater : public IYDUnknown {
 public:
  virtual void UpdateMaterialFromCustomPart(KDObjectHandle object) = 0;
  virtual void UpdatePartIdentities(KDObjectHandle object) = 0;
  virtual void RenamePart(void* part, int32_t flags) = 0;
};

// Keeps a cabinet's custom parts named after its regenerated model: the
// rebuild registers the names of the regenerated parts in the updater's new
// table.
class CabinetModelsUpdater : public ModelsUpdater {
 public:
  using ModelsUpdater::ModelsUpdater;

 protected:
  void RebuildModels() override;
};

class CabinetUpdater : public RJYCOMDefines<ICabinetUpdater> {
 public:
  explicit CabinetUpdater(CallBackBlock* callBack) : fCallBack(callBack) {}
  virtual ~CabinetUpdater() = default;
  // A cabinet that carries its own material record takes the textures of
  // the classes its custom part names into the board and covering slots
  // still following their class (mode 1), then stores model and record.
  void UpdateMaterialFromCustomPart(KDObjectHandle object) override;
  // A map stored in the first format (version 1) is dropped and the cabinet
  // regenerated, which stores it afresh; a cabinet without one gets a map
  // of its custom parts' names.
  void UpdatePartIdentities(KDObjectHandle object) override;
  void RenamePart(void* part, int32_t flags) override;

  static bool HasMaterialAttributes(KDObjectHandle object);
  static bool HasPartIdentities(KDObjectHandle object);
  // The material steps over a model already loaded from the object.
  static void UpdateMaterialFromCustomPartWithModel(KDObjectHandle object, FurnitureModel& model);
  static void ResetPartIdentities(KDObjectHandle object);
  uint32_t RefCount() const { return fRefCount; }

 private:
  CallBackBlock* fCallBack;
};

}  // namespace Shelving
