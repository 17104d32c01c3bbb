// The furniture kinds besides the shelf as parametric extensions of their
// own: the cabinet, the cupboard, the slim cabinet used as a preview and the
// wardrobe. Each hands its kind's parameter table to the parametric base,
// which answers the host's parameter questions from it. The module registers
// none of them, so the host never asks one for an event sink or a provider.
#pragma once

#include "FurniturePluginObject.h"
#include "TXString.h"
#include "ydfc/pluginsupport/YDExtensionParametric.h"

namespace Shelving {

template <class Kind>
class FurnitureKindExtension : public YDFC::ExtensionSupport::YDExtensionParametric {
 public:
  FurnitureKindExtension(CallBackBlock* callBack, const YDFC::ExtensionSupport::ParametricDefinitionByIndex& definition,
                         const YDFC::ExtensionSupport::ParamEntryByIndex* table)
      : YDExtensionParametric(callBack, definition, table, nullptr) {}
  const TXString& GetUniversalName() override {
    fUniversalName = TXString(Kind::Name());
    return fUniversalName;
  }
  int32_t GetFixedValue() override { return 1; }
  // Never registered: no sink of its own.
  Yardlow::Extension::IParametricEventSink* CreateEventSink(IYDUnknown*) override { return nullptr; }

 private:
  TXString fUniversalName;
};

}  // namespace Shelving

namespace Cabinet {
class CExtCabinet : public Shelving::FurnitureKindExtension<Shelving::CabinetUniversalName> {
 public:
  explicit CExtCabinet(CallBackBlock* callBack);
};
}  // namespace Cabinet

namespace Cupboard {
class CExtCupboard : public Shelving::FurnitureKindExtension<Shelving::CupboardUniversalName> {
 public:
  explicit CExtCupboard(CallBackBlock* callBack);
};
}  // namespace Cupboard

namespace SlimCabinetForPreview {
class CExtSlimCabinetForPreview
    : public Shelving::FurnitureKindExtension<Shelving::SlimCabinetForPreviewUniversalName> {
 public:
  explicit CExtSlimCabinetForPreview(CallBackBlock* callBack);
};
}  // namespace SlimCabinetForPreview

namespace Wardrobe {
class CExtWardrobe : public Shelving::FurnitureKindExtension<Shelving::WardrobeUniversalName> {
 public:
  explicit CExtWardrobe(CallBackBlock* callBack);
};
}  // namespace Wardrobe
