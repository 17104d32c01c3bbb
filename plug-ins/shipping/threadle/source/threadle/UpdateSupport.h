// The module's document update support: its three node kinds stay
// consistent when the host changes or pastes them. A wrapper node the host
// marked as duplicated is not recalculated again, object nodes take the
// active layer's scale, wrapper nodes are rebuilt from their inner network,
// pasted nodes follow the cursor unless the saved setting "PasteInPlace"
// asks to paste them in place, and a copied node's neighbours write their
// wires back.
#pragma once

#include <cstdint>

#include "ObjectUpdateSupport.h"
#include "YDTypes.h"

namespace Threadle {

inline constexpr YDIID kUpdateSupportClass = YDIID::FromString("{99882619-E31D-4CEF-8040-AA5E47F458AE}");
// The paste notification.
inline constexpr uint32_t kPasteNotification = 0x50737465;  // 'Pste'

class CUpdateSupport : public YCOMImmediateImpl<Yardlow::Extension::IObjUpdateSupport> {
 public:
  explicit CUpdateSupport(CallBackBlock* = nullptr) {}

  int32_t Init(Yardlow::Extension::IObjUpdateSupportInit* context) override;
  void OnObjectChange(Yardlow::Extension::IObjUpdateSupportContext* context,
                      const Yardlow::Extension::ObjUpdateChange& change) override;
  // The slot after OnObjectChange: this support would have it answer the
  // context's kind query, while the update-support interface, which owns its
  // slots and their defaults (the data-tag support follows it), makes it a
  // notice of an object's change that answers nothing. The interface
  // settles it: the notice does nothing here.
  void OnObjectNotice(Yardlow::Extension::IObjUpdateSupportContext*, const Yardlow::Extension::ObjUpdateChange&) override {}
  void OnNotification(Yardlow::Extension::IObjUpdateSupportContext* notification) override;
  // OnClipAction keeps the interface's default (answers 0, changes nothing).
  // This support would name that slot OnWeilerOperation; the update-support
  // interface, which owns its slots, names it OnClipAction, and that name
  // holds.

  int16_t GetKind(int i) const { return fKinds[i]; }

 private:
  void OnPaste();
  int16_t fKinds[3] = {0, 0, 0};
};

}  // namespace Threadle
