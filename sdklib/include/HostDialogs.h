// Dialogs built from the plug-in's own layout resources.
#pragma once

#include <cstdint>

#include "YDTypes.h"

// Builds the dialog of layout resource number `layout` of this plug-in: the
// layout path of that number (DialogLayoutPath, which tells the host the
// plug-in's resource folder), built by the host. Answers the new dialog's ID; 0 when the
// host cannot build it, or when the path would not fit the 128 bytes the host
// takes (a shortened path would name another resource). The block is not used.
int32_t JD_CreateLayoutFromResource(CallBackBlock* block, int16_t layout);
