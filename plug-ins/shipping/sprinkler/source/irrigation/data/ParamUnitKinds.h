// The unit kind of each hydraulic or geometric parameter of the irrigation
// object kinds, by (object kind code, universal name); names compare
// ignoring case.
#pragma once

#include <cstdint>
#include <map>
#include <utility>

#include "TXString.h"

namespace Irrigation::Data {

using ParamUnitKindKey = std::pair<int16_t, TXString>;
using ParamUnitKindTable = std::map<ParamUnitKindKey, int32_t>;

// Filled on first use; read-only afterwards.
const ParamUnitKindTable& GetParamUnitKindTable();

}  // namespace Irrigation::Data
