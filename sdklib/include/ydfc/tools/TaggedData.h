// Private plug-in data on any document object: under a four-character tag an
// object carries items, each an id and an array of elements of one host data
// type. The container stands for one object and tag; a datamark is the key
// of one item and reads and writes its elements, texts and matrices.
#pragma once

#include <cstdint>
#include <type_traits>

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

// The item type of an element kind, for the per-kind forms of CreateTag and
// GetTag: bytes and characters (1), 32-bit integers in four spellings (8),
// reals (6), 16-bit integers (13); for GetTag also texts (1), matrices (7) and
// the wide interface's integer arrays (15).
struct TaggedIntArray {};
template <class Element>
struct TaggedDataTypeOf;
#define YD_TAGGED_TYPE(Element, type)                                \
  template <>                                                        \
  struct TaggedDataTypeOf<Element> {                                 \
    static constexpr int32_t value = type;                           \
  };
YD_TAGGED_TYPE(uint8_t, kTaggedDataByte)
YD_TAGGED_TYPE(char, kTaggedDataByte)
YD_TAGGED_TYPE(TXString, kTaggedDataByte)
YD_TAGGED_TYPE(int32_t, kTaggedDataInt32)
YD_TAGGED_TYPE(uint32_t, kTaggedDataInt32)
YD_TAGGED_TYPE(int64_t, kTaggedDataInt32)
YD_TAGGED_TYPE(uint64_t, kTaggedDataInt32)
YD_TAGGED_TYPE(double, kTaggedDataReal)
YD_TAGGED_TYPE(uint16_t, kTaggedDataInt16)
YD_TAGGED_TYPE(YDFC::Math::YDTransformMatrix, kTaggedDataMatrix)
YD_TAGGED_TYPE(TaggedIntArray, kTaggedDataIntArray)
#undef YD_TAGGED_TYPE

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
  // The same, one form per element kind: CreateTag<double>(id, count).
  template <class Element>
  CTaggedDatamark CreateTag(int32_t id, int32_t count) {
    constexpr int32_t type = TaggedDataTypeOf<Element>::value;
    static_assert(type == kTaggedDataByte || type == kTaggedDataInt32 || type == kTaggedDataReal ||
                      type == kTaggedDataInt16,
                  "texts, matrices and integer arrays have their own Create forms");
    static_assert(!std::is_same_v<Element, TXString>, "a text item is made by CreateTextTag");
    return CreateTag(type, id, count);
  }
  CTaggedDatamark CreateByteTag(int32_t id, int32_t count) { return CreateTag(kTaggedDataByte, id, count); }
  CTaggedDatamark CreateInt32Tag(int32_t id, int32_t count) { return CreateTag(kTaggedDataInt32, id, count); }
  CTaggedDatamark CreateRealTag(int32_t id, int32_t count) { return CreateTag(kTaggedDataReal, id, count); }
  CTaggedDatamark CreateInt16Tag(int32_t id, int32_t count) { return CreateTag(kTaggedDataInt16, id, count); }
  CTaggedDatamark CreateTextTag(int32_t id, const TXString& text);
  CTaggedDatamark CreateMatrixTag(int32_t id, const YDFC::Math::YDTransformMatrix& matrix);
  CTaggedDatamark CreateArrayTag(int32_t id, int32_t count);
  // A key only: whether the item exists shows in the readings.
  CTaggedDatamark GetTag(int32_t dataType, int32_t id) const { return CTaggedDatamark(fObject, fTag, dataType, id); }
  // The same, one form per element kind: GetTag<double>(id).
  template <class Element>
  CTaggedDatamark GetTag(int32_t id) const {
    return GetTag(TaggedDataTypeOf<Element>::value, id);
  }
  // Removes every item of the container's tag from the object (see the
  // definition); false when the object holds none.
  bool RemoveTag(int32_t id = 0);

 private:
  KDObjectHandle fObject;
  OSType fTag;
};

}  // namespace YDFC::Tools
