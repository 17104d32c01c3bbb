// The host's lookup of a document object by its stored identity text (a
// UUID in braces): the object whose identity record ('RJID') holds the text,
// compared without case.
#pragma once

#include <cstdint>
#include <vector>

#include "IYDUnknown.h"
#include "TXString.h"
#include "TXStringArray.h"
#include "YDTypes.h"

class YD_EXPORT_TYPE IUUIDLookup : public IYDUnknown {
 public:
  // Fills handle with the object that carries the text, or null; answers 0
  // when an object was found.
  virtual uint32_t FindObjectByUUID(const TXString& uuid, KDObjectHandle* handle) = 0;  // 3
  // Every object that carries the text, in document order (a copied object
  // carries its original's text until it is given one of its own); answers
  // 0 when at least one was found.
  virtual uint32_t FindObjectsByUUID(const TXString& uuid, std::vector<KDObjectHandle>& objects) = 0;  // 4
};

// The host's selection as identity texts, for modules that keep objects by
// their identity: list 0 the selected objects, 1 the members of the active
// layer, 2 every object of the document, each in document order and only
// the objects that carry an identity record.
class YD_EXPORT_TYPE ISelectionIdentities : public IYDUnknown {
 public:
  virtual uint32_t GetIdentities(int32_t list, TXStringArray& identities) = 0;  // 3
};
