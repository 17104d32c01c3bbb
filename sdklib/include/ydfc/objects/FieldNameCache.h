// The per-wrapper cache from a field or parameter name to its 0-based
// position. The hash is FNV-1a over the name's UTF-16 units (low byte
// first), so it respects case, while keys compare ignoring case: names that
// differ only in case are cached as separate entries.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "TXString.h"

namespace YDFC::YDObjects {

struct FieldNameHash {
  size_t operator()(const TXString& name) const;
};
struct FieldNameEqual {
  bool operator()(const TXString& a, const TXString& b) const { return a.EqualNoCase(b); }
};
using FieldNameCache = std::unordered_map<TXString, int64_t, FieldNameHash, FieldNameEqual>;
using ParamNameCache = FieldNameCache;

// 64-bit FNV-1a over the bytes of the UTF-16 units, low byte first.
uint64_t HashFieldName(const TXString& name);

}  // namespace YDFC::YDObjects
