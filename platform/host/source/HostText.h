// The host's side of TXString: it reads the units of the texts plug-ins pass
// and fills the texts they hand over, with buffers of the same string
// partition, so that either side may grow or free them.
#pragma once

#include <string>

#include "TXString.h"

namespace ydhost {

inline std::u16string Text(const TXString& text) { return std::u16string(text.GetData(), text.GetLength()); }
inline void SetText(TXString& target, const std::u16string& text) {
  target.GetStdWStringRef().assign(text.data(), text.size());
}

}  // namespace ydhost
