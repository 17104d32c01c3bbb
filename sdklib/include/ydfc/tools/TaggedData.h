// Private plug-in data on any document object: under a four-character tag an
// object carries items, each an id and an array of elements of one host data
// type. The container stands for one object and tag; a datamark is the key
// of one item and reads and writes its elements, texts and matrices.
#pragma once

#include <cstdint>

#include "TXString.h"
#include "YDTypes.h"
#include "ydfc/math/YDTransformMatrix.h"

namespace YDFC::Tools {

// Host data types of tagged-data items.
enum ETaggedDataType : int32_t {
  kTaggedDataByte = 1,    // also texts: UTF-16 units and a NUL
  kTaggedDataReal = 6,
  kTaggedDataMatrix = 7,  // one host transform matrix, 96 bytes
  kTaggedDataInt32 = 8,
  kTaggedDataInt16 = 13,
  kTaggedDataIntArray = 15,  // 32-bit elements through the wide interface
};

class CTaggedDatamark {
 public:
  CTaggedDatamark() = default;
  CTaggedDatamark(KDObjectHandle object, OSType tag, int32_t dataType, int32_t id) { Init(object, tag, dataType, id); }
  CTaggedDatamark(const CTaggedDatamark&) = default;
  CTaggedDatamark& operator=(const CTaggedDatamark&) = default;
  virtual ~CTaggedDatamark() = default;

  void Init(KDObjectHandle object, OSType tag, int32_t dataType, int32_t id);
  bool IsValid() const { return fObject != nullptr; }
  int32_t GetID() const { return fID; }
  int32_t GetDataType() const { return fDataType; }
  KDObjectHandle GetObject() const { return fObject; }
  OSType GetTag() const { return fTag; }

  // Elements (bytes for type 1); 0 for other types or a missing item.
  int64_t GetSize() const;
  // The element read by the item's type, as a double; 0 when missing.
  double GetValueAt(int32_t position) const;
  // Stored by the item's type (truncated, low bits kept).
  void SetValueAt(int32_t position, double value) const;

  uint8_t GetUInt8At(int32_t p) const { return uint8_t(int64_t(GetValueAt(p))); }
  void SetUInt8At(int32_t p, uint8_t v) const { SetValueAt(p, v); }
  int8_t GetInt8At(int32_t p) const { return int8_t(int64_t(GetValueAt(p))); }
  void SetInt8At(int32_t p, int8_t v) const { SetValueAt(p, v); }
  uint16_t GetUInt16At(int32_t p) const { return uint16_t(int64_t(GetValueAt(p))); }
  void SetUInt16At(int32_t p, uint16_t v) const { SetValueAt(p, v); }
  uint16_t GetUInt16AtAlt(int32_t p) const { return GetUInt16At(p); }
  void SetUInt16AtAlt(int32_t p, uint16_t v) const { SetUInt16At(p, v); }
  int16_t GetInt16At(int32_t p) const { return int16_t(int64_t(GetValueAt(p))); }
  void SetInt16At(int32_t p, int16_t v) const { SetValueAt(p, v); }
  uint32_t GetUInt32At(int32_t p) const { return uint32_t(int64_t(GetValueAt(p))); }
  void SetUInt32At(int32_t p, uint32_t v) const { SetValueAt(p, v); }
  int32_t GetInt32At(int32_t p) const { return int32_t(int64_t(GetValueAt(p))); }
  void SetInt32At(int32_t p, int32_t v) const { SetValueAt(p, v); }
  double GetDoubleAt(int32_t p) const { return GetValueAt(p); }
  void SetDoubleAt(int32_t p, double v) const { SetValueAt(p, v); }

  // Type 1: UTF-16 units up to a NUL within the item.
  TXString GetText() const;
  // Type 1: cut to the item's size, never resized.
  void SetText(const TXString& text) const;
  // Type 7; the identity otherwise.
  YDFC::Math::YDTransformMatrix GetMatrix() const;
  void SetMatrix(const YDFC::Math::YDTransformMatrix& matrix) const;
  // Type 15 elements through the wide interface; -1 when refused.
  int32_t GetArrayInt(int32_t index) const;
  void SetArrayInt(int32_t index, int32_t value) const;

 private:
  KDObjectHandle fObject = nullptr;
  OSType fTag = 0;
  int32_t fDataType = 0;
  int32_t fID = 0;
};

class CTaggedDataContainer {
 public:
  CTaggedDataContainer(KDObjectHandle object, OSType tag) : fObject(object), fTag(tag) {}
  CTaggedDataContainer(const CTaggedDataContainer&) = default;
  CTaggedDataContainer& operator=(const CTaggedDataContainer&) = default;
  virtual ~CTaggedDataContainer() = default;

  // A new item of a type with room for count elements; empty when refused.
  CTaggedDatamark CreateTag(int32_t dataType, int32_t id, int32_t count);
  CTaggedDatamark CreateByteTag(int32_t id, int32_t count) { return CreateTag(kTaggedDataByte, id, count); }
  CTaggedDatamark CreateInt32Tag(int32_t id, int32_t count) { return CreateTag(kTaggedDataInt32, id, count); }
  CTaggedDatamark CreateRealTag(int32_t id, int32_t count) { return CreateTag(kTaggedDataReal, id, count); }
  CTaggedDatamark CreateInt16Tag(int32_t id, int32_t count) { return CreateTag(kTaggedDataInt16, id, count); }
  CTaggedDatamark CreateTextTag(int32_t id, const TXString& text);
  CTaggedDatamark CreateMatrixTag(int32_t id, const YDFC::Math::YDTransformMatrix& matrix);
  CTaggedDatamark CreateArrayTag(int32_t id, int32_t count);
  // A key only: whether the item exists shows in the readings.
  CTaggedDatamark GetTag(int32_t dataType, int32_t id) const { return CTaggedDatamark(fObject, fTag, dataType, id); }
  // Removes every item of the container's tag from the object (the id is
  // not the host's to use); false when the object holds none.
  bool RemoveTag(int32_t id = 0);

 private:
  KDObjectHandle fObject;
  OSType fTag;
};

}  // namespace YDFC::Tools
