// Dialogs built from the plug-in's own layout resources.
#pragma once

#include <cstdint>

#include "YDTypes.h"

// The host request by which a module names its resource folder to the host.
inline constexpr short kResourceFolderRequest = 3602;

// Builds the dialog of layout resource number `layout` of this plug-in: tells
// the host the plug-in's resource folder, then has it build the layout
// "<folder>/DialogLayout/<layout> *". Answers the new dialog's ID; 0 when the
// host cannot build it, or when the path would not fit the 128 bytes the host
// takes (a shortened path would name another resource). The block is not used.
int32_t JD_CreateLayoutFromResource(CallBackBlock* block, int16_t layout);
