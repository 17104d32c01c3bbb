// The custom data types this library builds in (internal).
#pragma once

#include "tessera/GeData.h"

namespace Tessera {

const CustomDataType* BuiltinCustomDataTypes(int32_t* count);

}  // namespace Tessera
