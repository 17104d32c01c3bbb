// The host's content and catalogue service as the irrigation objects reach
// it: one service under one identifier ({A87F8AD1-B2DD-454B-BB2E-D3F29A8CF2BE},
// may be absent), the catalogue operations and the content's symbol look-ups
// (a symbol's own arc as text, definitions by name, by arc or by pattern
// inside a content folder) together.
#pragma once

#include "HostServices.h"
#include "IDataCatalog.h"

using IIrrigationContentHost = IDataCatalog;
inline constexpr YDIID IID_IIrrigationContentHost = IID_IDataCatalog;
