// The service that brings a cabinet up to date after the companion modules
// changed it: the part-name to identity map stored on the cabinet, and a
// part renamed through the part-naming service. Another module calls it
// directly, so every operation runs under the call-back it was made with.
#pragma once

#include <cstdint>

#include "HostCallBackScope.h"
#include "HostTypes.h"
#include "IYDUnknown.h"

namespace Shelving {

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
  virtual void UpdatePartIdentities(KDObjectHandle object) = 0;
  virtual void RenamePart(void* part, int32_t flags) = 0;
};

class CabinetUpdater : public RJYCOMDefines<ICabinetUpdater> {
 public:
  explicit CabinetUpdater(CallBackBlock* callBack) : fCallBack(callBack) {}
  virtual ~CabinetUpdater() = default;
  void UpdatePartIdentities(KDObjectHandle object) override;
  void RenamePart(void* part, int32_t flags) override;

  static bool HasPartIdentities(KDObjectHandle object);
  uint32_t RefCount() const { return fRefCount; }

 private:
  CallBackBlock* fCallBack;
};

}  // namespace Shelving
