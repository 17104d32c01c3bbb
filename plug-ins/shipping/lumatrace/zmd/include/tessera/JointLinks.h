// Small link records of skin, joint and weight data: the keyed element link
// (a link with a 64-bit key made from the element's identifier, so entries
// match elements without following the link), the joint pointer pair and
// the joint link item of the weight tag's joint records.
#pragma once

#include <cstdint>

#include "tessera/BaseLink.h"
#include "tessera/Math.h"

namespace Tessera {

class BaseContainer;
class BaseList2D;
class BaseObject;
class JointObjectData;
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

// Stored global matrices of joints (a weight tag's joint records): a listed
// object's stored matrix stands for its live global matrix.
class StoredJointMatrices {
 public:
  virtual ~StoredJointMatrices() = default;
  virtual bool FindStoredMatrix(const BaseList2D* object, Matrix* out) const = 0;
};

// A joint's object and parameter container, and the bone routines over them:
// a bone runs along axis 3 of its frame, starting at the frame's offset.
struct JointPointerPair {
  void Init() {
    joint = nullptr;
    container = nullptr;
  }
  void Destroy() {}

  BaseObject* Object() const;
  int32_t LengthMode() const;
  int32_t Axis() const;

  // A mode or axis of -1 takes the joint's own (2008, 2002).
  void GetBoneFrame(int32_t mode, int32_t axis, Matrix* frame, double* length,
                    const StoredJointMatrices* stored = nullptr) const;
  double GetBoneLength() const;
  void SetBoneLength(double length) const;
  double GetDisplaySize(double boneLength) const;
  double GetAlternateSize(double boneLength) const;
  // Replaces the object's geometry with the bone shapes of this joint.
  bool BuildGeometry(BaseObject* target, int32_t shape) const;
  bool AddBoneShape(BaseObject* target, const Matrix& frame, double length, int32_t shape) const;
  // Turns the joint so that its axis follows its bone; children stay put.
  void AlignToBone() const;

  BaseObject* FirstChildJoint() const;
  JointObjectData* FirstChildJointData() const;
  BaseObject* ParentJoint() const;
  JointObjectData* ParentJointData() const;

  BaseList2D* joint = nullptr;
  BaseContainer* container = nullptr;
};

BaseObject* NextJoint(const BaseObject* object);
BaseObject* PreviousJoint(const BaseObject* object);
JointObjectData* NextJointData(const BaseObject* object);
JointObjectData* PreviousJointData(const BaseObject* object);
// Turns the frame's axes so that axis 3 is the unit direction; axis values
// other than 0 and 1 count as 2.
void OrientFrame(Matrix* frame, int32_t axis, const Vector& direction);
void BoneFrameToTarget(BaseObject* target, Matrix* frame, double* length, int32_t axis, const Matrix& start,
                       const StoredJointMatrices* stored = nullptr);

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
