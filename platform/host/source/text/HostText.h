// The host's side of TXString: it reads the units of the texts plug-ins pass
// and fills the texts they hand over, with buffers of the same string
// partition, so that either side may grow or free them.
#pragma once

#include <string>
#include <vector>

#include "TXString.h"
#include "TXStringArray.h"

namespace ydhost {

inline std::u16string Text(const TXString& text) { return std::u16string(text.GetData(), text.GetLength()); }
inline void SetText(TXString& target, const std::u16string& text) {
  target.GetStdWStringRef().assign(text.data(), text.size());
}
inline std::vector<std::u16string> Texts(const TXStringArray& array) {
  std::vector<std::u16string> out;
  for (size_t i = 0; i < array.GetSize(); ++i) out.push_back(Text(array.GetAt(i)));
  return out;
}

}  // namespace ydhost
