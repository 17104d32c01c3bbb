// The furniture kinds besides the shelf as parametric extensions of their
// own: the cabinet, the cupboard, the slim cabinet used as a preview and the
// wardrobe. Each hands its kind's parameter table to the parametric base,
// which answers the host's parameter questions from it. The module registers
// none of them, so the host never asks one for an event sink or a provider.
#pragma once

#include "FurniturePluginObject.h"
#include "KindParameters.h"
#include "TXString.h"
#include "ydfc/pluginsupport/YDExtensionParametric.h"

namespace Shelving {

// Kind: the universal name; Table: the kind's parameter table; Name: its item
// in the furniture objects' string list (the shelf's is item 1).
template <class Kind, const ParamEntryByIndex* (*Table)(), int16_t Name>
class FurnitureKindExtension : public YDFC::ExtensionSupport::YDExtensionParametric {
 public:
  explicit FurnitureKindExtension(CallBackBlock* callBack)
      : YDExtensionParametric(callBack, {11000, Name, 0, false, false, false, false, false, false}, Table(), nullptr) {}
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

// The cabinet's text is item 2 of the list; the others follow it.
namespace Cabinet {
using CExtCabinet = Shelving::FurnitureKindExtension<Shelving::CabinetUniversalName, &Shelving::CabinetParameters, 2>;
}
namespace Cupboard {
using CExtCupboard =
    Shelving::FurnitureKindExtension<Shelving::CupboardUniversalName, &Shelving::CupboardParameters, 3>;
}
namespace SlimCabinetForPreview {
using CExtSlimCabinetForPreview = Shelving::FurnitureKindExtension<Shelving::SlimCabinetForPreviewUniversalName,
                                                                   &Shelving::SlimCabinetForPreviewParameters, 4>;
}
namespace Wardrobe {
using CExtWardrobe =
    Shelving::FurnitureKindExtension<Shelving::WardrobeUniversalName, &Shelving::WardrobeParameters, 5>;
}
