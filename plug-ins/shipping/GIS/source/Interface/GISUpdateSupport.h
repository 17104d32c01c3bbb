// Transform on paste: objects copied from one layer and pasted into a
// georeferenced layer of another georeferencing are offered a reprojection
// into the target layer's coordinate system.
#pragma once

#include <vector>

#include "ObjectUpdateSupport.h"
#include "TXString.h"

namespace Interface {

class CGISUpdateSupport : public YCOMImmediateImpl<Yardlow::Extension::IObjUpdateSupport> {
 public:
  static constexpr uint32_t kCopied = 0x43794374;  // 'CyCt'
  static constexpr uint32_t kPasted = 0x50737465;  // 'Pste'
  // The host variable that holds the GeoRef XML of the copied objects.
  static constexpr int16_t kCopiedGeoRefVariable = 6705;

  explicit CGISUpdateSupport(CallBackBlock* block = nullptr);
  ~CGISUpdateSupport() override = default;

  int32_t Init(Yardlow::Extension::IObjUpdateSupportInit* context) override;
  void OnObjectChange(Yardlow::Extension::IObjUpdateSupportContext*, const Yardlow::Extension::ObjUpdateChange&) override {}
  void OnObjectNotice(Yardlow::Extension::IObjUpdateSupportContext*, const Yardlow::Extension::ObjUpdateChange&) override {}
  void OnNotification(Yardlow::Extension::IObjUpdateSupportContext* notification) override;

  KDObjectHandle GetCopySourceLayer() const { return fCopySourceLayer; }
  void Transfer(const std::vector<KDObjectHandle>& pasted);

 private:
  void OnPasted(KDObjectHandle first);

  TXString fQuestion, fAdvice, fFirstButton, fSecondButton, fOverride;
  KDObjectHandle fCopySourceLayer = nullptr;
};

}  // namespace Interface
