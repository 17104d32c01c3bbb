// Small link records of skin, joint and weight data: the keyed element link
// (a link with a 64-bit key made from the element's identifier, so entries
// match elements without following the link), the joint pointer pair and
// the joint link item of the weight tag's joint records.
#pragma once

#include <cstdint>

#include "tessera/BaseLink.h"

namespace Tessera {

class BaseContainer;
class BaseList2D;
class HyperFile;
class TransArray;

// The CRC-64 of a 16-byte element identifier.
uint64_t ElementIdentifierKey(const uint8_t id[16]);

struct KeyedElementLink {
  KeyedElementLink() = default;
  KeyedElementLink(const KeyedElementLink&) = delete;
  KeyedElementLink& operator=(const KeyedElementLink&) = delete;
  ~KeyedElementLink() { BaseLink::Free(link); }

  // Points the link at the element (null clears it) and keys it.
  bool Set(BaseList2D* element);
  // False when there is no link or it resolves to nothing (the key stays).
  bool RefreshKey();

  BaseLink* link = nullptr;
  void* reserved = nullptr;
  uint64_t key = 0;
  int32_t extra = 0;
};

struct JointPointerPair {
  void Init() {
    joint = nullptr;
    container = nullptr;
  }
  void Destroy() {}

  BaseList2D* joint = nullptr;
  BaseContainer* container = nullptr;
};

class JointLinkItem {
 public:
  JointLinkItem() = default;
  JointLinkItem(const JointLinkItem&) = delete;
  JointLinkItem& operator=(const JointLinkItem&) = delete;
  ~JointLinkItem() { BaseLink::Free(link); }

  void Init();
  bool InitCopy(const JointLinkItem& source);
  bool Assign(const JointLinkItem& source) { return CopyFrom(source, nullptr); }
  bool CopyFrom(const JointLinkItem& source, TransArray* trans);
  // False without a link.
  bool Write(HyperFile* hf) const;
  bool Read(HyperFile* hf);

  BaseLink* link = nullptr;
  int32_t id = -1;
  int64_t value64 = 0;
  int32_t value32 = 0;
  int32_t value = 0;

 private:
  bool CopyLinkedId(const JointLinkItem& source, TransArray* trans);
};

}  // namespace Tessera
