// The unregistered kinds' extensions, built into the plug-in.
#include "FurnitureKindExtensions.h"

// Explicit instantiation emits the template's members here even if nothing calls them. The
// arguments match those of the kind's alias in the header; a different number would name a
// separate type.
template class Shelving::FurnitureKindExtension<Shelving::CabinetUniversalName, &Shelving::CabinetParameters, 2>;
template class Shelving::FurnitureKindExtension<Shelving::CupboardUniversalName, &Shelving::CupboardParameters, 3>;
template class Shelving::FurnitureKindExtension<Shelving::SlimCabinetForPreviewUniversalName,
                                                &Shelving::SlimCabinetForPreviewParameters, 4>;
template class Shelving::FurnitureKindExtension<Shelving::WardrobeUniversalName, &Shelving::WardrobeParameters, 5>;
