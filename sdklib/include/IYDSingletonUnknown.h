// Base of the singleton services that plug-ins register with the host for
// other modules (one object per module, created when first asked for).
#pragma once

#include "IYDUnknown.h"

class YD_EXPORT_TYPE IYDSingletonUnknown : public IYDUnknown {};
