// The host parameters of each furniture kind: only the outer size (and the
// cabinet's 3D-detail switch) is a parameter of the host object; the rest
// lives in the furniture's records. One table per kind, each ending with a
// row of an empty name.
#pragma once

#include <cstdint>

#include "TXString.h"
#include "ydfc/pluginsupport/YDExtensionParametric.h"

namespace Shelving {

using YDFC::ExtensionSupport::ParamEntryByIndex;

const ParamEntryByIndex* CabinetParameters();
const ParamEntryByIndex* CupboardParameters();
const ParamEntryByIndex* ShelfParameters();
const ParamEntryByIndex* SlimCabinetForPreviewParameters();
const ParamEntryByIndex* WardrobeParameters();

// The rows before the first one without a name.
int32_t CountParameters(const ParamEntryByIndex* table);
// The universal name of row index; empty outside the counted rows.
TXString ParameterName(const ParamEntryByIndex* table, int32_t index);

}  // namespace Shelving
