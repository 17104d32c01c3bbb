// The object inspector's name tables: node types by number and by name, and
// the names of tag codes. One instance, built at first use.
#pragma once

#include <cstdint>
#include <map>

#include "TXString.h"

namespace DebugListView::Data {

class CUtils {
 public:
  static CUtils& Instance();
  // Empty for numbers without an entry (below 0, above 127).
  TXString GetNodeTypeName(int16_t type) const;
  // Case ignored, nothing trimmed; 0 when no name matches.
  int16_t GetNodeTypeByName(const TXString& name) const;
  // True with the name set when the code is in the table; the name is left
  // as it was otherwise.
  bool GetTagName(uint32_t code, TXString& name) const;

 private:
  CUtils();
  struct NoCaseLess {
    bool operator()(const TXString& a, const TXString& b) const { return a.CompareNoCase(b) < 0; }
  };
  std::map<int16_t, TXString> fTypeNames;
  std::map<TXString, int16_t, NoCaseLess> fTypesByName;
  std::map<uint32_t, TXString> fTagNames;
};

}  // namespace DebugListView::Data
