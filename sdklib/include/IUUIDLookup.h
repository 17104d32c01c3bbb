// The host's lookup of a document object by its stored identity text (a
// UUID in braces): the object whose identity record ('RJID') holds the text,
// compared without case.
#pragma once

#include <cstdint>

#include "IYDUnknown.h"
#include "TXString.h"
#include "YDTypes.h"

class YD_EXPORT_TYPE IUUIDLookup : public IYDUnknown {
 public:
  // Fills handle with the object that carries the text, or null; answers 0
  // when an object was found.
  virtual uint32_t FindObjectByUUID(const TXString& uuid, KDObjectHandle* handle) = 0;  // 3
};
