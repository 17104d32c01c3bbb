#include "FurnitureKindExtensions.h"

#include "KindParameters.h"

using YDFC::ExtensionSupport::ParametricDefinitionByIndex;

namespace {
// Named from the furniture objects' string list, as the shelf is (item 1):
// the cabinet's text is item 2, the others follow it.
ParametricDefinitionByIndex Definition(int16_t index) { return {11000, index, 0, false, false, false, false, false, false}; }
}  // namespace

namespace Cabinet {
CExtCabinet::CExtCabinet(CallBackBlock* callBack)
    : FurnitureKindExtension(callBack, Definition(2), Shelving::CabinetParameters()) {}
}  // namespace Cabinet

namespace Cupboard {
CExtCupboard::CExtCupboard(CallBackBlock* callBack)
    : FurnitureKindExtension(callBack, Definition(3), Shelving::CupboardParameters()) {}
}  // namespace Cupboard

namespace SlimCabinetForPreview {
CExtSlimCabinetForPreview::CExtSlimCabinetForPreview(CallBackBlock* callBack)
    : FurnitureKindExtension(callBack, Definition(4), Shelving::SlimCabinetForPreviewParameters()) {}
}  // namespace SlimCabinetForPreview

namespace Wardrobe {
CExtWardrobe::CExtWardrobe(CallBackBlock* callBack)
    : FurnitureKindExtension(callBack, Definition(5), Shelving::WardrobeParameters()) {}
}  // namespace Wardrobe
