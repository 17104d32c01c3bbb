// The argument table of the host's association request: an operation code,
// eleven cells each holding a value (an object handle or a 16-bit number)
// and a text, and one further text. Callers build it empty, set the cells
// the operation reads and destroy it after the call.
#pragma once

#include <cstdint>

#include "HostTypes.h"
#include "TXString.h"

struct HostArgumentTable {
  static constexpr int kCells = 11;
  struct Cell {
    uint64_t value = 0;
    TXString text;
    void SetHandle(const void* h) { value = uint64_t(uintptr_t(h)); }
    KDObjectHandle Handle() const { return reinterpret_cast<KDObjectHandle>(uintptr_t(value)); }
  };
  int16_t operation = 0;
  Cell cells[kCells];
  TXString text;
};

// The request that ties a tag label to the object it tags (operation 19)
// and unties it (20): cells tagged object, the number 17, label.
constexpr short kTagAssociationRequest = 3463;
constexpr int16_t kAssociateOperation = 19;
constexpr int16_t kDissociateOperation = 20;
constexpr int16_t kTaggedByAssociation = 17;  // held by the tagged object
constexpr int16_t kTagsAssociation = 6;       // held by the label
