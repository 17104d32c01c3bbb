// What one category of the purge found in use: distinct handles or distinct
// internal indexes, unordered, membership by a linear scan. A list that
// could not record a use (full, or out of memory) says so, and its category
// then deletes nothing: a resource in use is never deleted because its use
// went unrecorded.
#pragma once

#include <cstdint>
#include <vector>

#include "YDTypes.h"

namespace Purge {

class CHandleList {
 public:
  static constexpr int16_t kMaxCount = 32767;
  // Appends a handle that is not yet in the list; a null handle is not
  // recorded.
  void Add(KDObjectHandle h);
  bool Contains(KDObjectHandle h) const;
  int16_t Count() const { return int16_t(fItems.size()); }
  bool Failed() const { return fFailed; }

 private:
  std::vector<KDObjectHandle> fItems;
  bool fFailed = false;
};

class CIndexList {
 public:
  void Add(int32_t index);
  bool Contains(int32_t index) const;
  int32_t Count() const { return int32_t(fItems.size()); }
  bool Failed() const { return fFailed; }

 private:
  std::vector<int32_t> fItems;
  bool fFailed = false;
};

}  // namespace Purge
