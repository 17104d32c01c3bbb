// Plug-in objects (host type 86) as KX code names them: by the universal
// name of their parameter format.
#pragma once

#include "TXString.h"
#include "YDTypes.h"

// out emptied; for a plug-in object its name; true when out is then not
// empty.
bool kx_get_pio_name(CallBackBlock* cb, KDObjectHandle object, TXString& out);
// A plug-in object of exactly that name (case counts).
bool kx_pio_has_name(CallBackBlock* cb, KDObjectHandle object, const TXString& name);
