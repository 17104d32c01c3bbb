// The PICT writer: a symbol list (as the WMF reader builds it) as a version 2
// picture; state opcodes only on change, the frame patched at the end.
#pragma once

#include <cstdint>

#include "ConvStream.h"
#include "Symbols.h"

namespace wmfconv {

void ResetPictWriterState();
// 0, 13, 64, a handler's status or the progress hook's status.
int16_t WritePict(ConvStream* out, ConvSymbol* list);
// The font id of a name by the picture font tables (tests read it).
int16_t PictFontId(const char* name, const char** written);

}  // namespace wmfconv
