/*
 * Records distinct handles or indexes by searching the whole list before each append; when one
 * cannot be stored, a failed flag is set and nothing here clears it.
 */
#include "UsedLists.h"

#include <algorithm>
#include <cstdint>
#include <new>

namespace Purge {

void CHandleList::Add(KDObjectHandle h) {
  if (!h || Contains(h)) return;
  // Duplicates have already returned, so a full list still accepts a repeat without failing.
  if (fItems.size() >= size_t(kMaxCount)) {
    fFailed = true;
    return;
  }
  try {
    fItems.push_back(h);
  } catch (const std::bad_alloc&) {
    fFailed = true;
  }
}
bool CHandleList::Contains(KDObjectHandle h) const { return std::find(fItems.begin(), fItems.end(), h) != fItems.end(); }

void CIndexList::Add(int32_t index) {
  if (Contains(index)) return;
  if (fItems.size() >= size_t(INT32_MAX)) {
    fFailed = true;
    return;
  }
  try {
    fItems.push_back(index);
  } catch (const std::bad_alloc&) {
    fFailed = true;
  }
}
bool CIndexList::Contains(int32_t index) const {
  return std::find(fItems.begin(), fItems.end(), index) != fItems.end();
}

}  // namespace Purge
