// Tagged-data items on host objects.
#include "ydfc/tools/TaggedData.h"

#include <cstring>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"

namespace YDFC::Tools {

using YDFC::Math::YDTransformMatrix;

namespace {
// These types are counted and reached element by element. A matrix is not among them, so GetSize
// gives 0 for it and the single-value calls do nothing with it.
bool IsCounted(int32_t type) {
  return type == kTaggedDataByte || type == kTaggedDataReal || type == kTaggedDataInt32 ||
         type == kTaggedDataInt16 || type == kTaggedDataIntArray;
}
}  // namespace

void CTaggedDatamark::Init(KDObjectHandle object, OSType tag, int32_t dataType, int32_t id) {
  fObject = object, fTag = tag, fDataType = dataType, fID = id;
}

// Counts elements; for byte items, text included, that is the size in bytes.
int64_t CTaggedDatamark::GetSize() const {
  if (!fObject || !IsCounted(fDataType)) return 0;
  int32_t count = 0;
  if (!JD_GetTaggedDataCount(gHostCallBack, fObject, fTag, fDataType, fID, &count)) return 0;
  return count;
}

// 0.0 can be a stored zero or a failed read. Integers are read as unsigned: 16 bits of 0xFFFF give
// 65535, not -1.
double CTaggedDatamark::GetValueAt(int32_t position) const {
  if (!fObject || !IsCounted(fDataType)) return 0.0;
  void* storage = nullptr;
  if (!JD_GetTaggedDataValue(gHostCallBack, fObject, fTag, fDataType, fID, &position, &storage) || !storage)
    return 0.0;
  switch (fDataType) {
    case kTaggedDataByte:
      return *static_cast<const uint8_t*>(storage);
    case kTaggedDataReal: {
      double d;
      // Copied instead of read through a cast, so the storage need not be aligned for a double.
      std::memcpy(&d, storage, 8);
      return d;
    }
    case kTaggedDataInt32: {
      uint32_t v;
      std::memcpy(&v, storage, 4);
      return v;
    }
    default: {  // 13 and 15: 16 bits
      uint16_t v;
      std::memcpy(&v, storage, 2);
      return v;
    }
  }
}

void CTaggedDatamark::SetValueAt(int32_t position, double value) const {
  if (!fObject || !IsCounted(fDataType)) return;
  uint8_t buffer[8] = {};
  switch (fDataType) {
    case kTaggedDataByte:
      // Goes through int64_t because a double of -1 or less has no defined conversion to an
      // unsigned type. The second cast keeps the low bits: -1 is stored as 255 and 300 as 44.
      buffer[0] = uint8_t(int64_t(value));
      break;
    case kTaggedDataReal:
      std::memcpy(buffer, &value, 8);
      break;
    case kTaggedDataInt32: {
      uint32_t v = uint32_t(int64_t(value));
      std::memcpy(buffer, &v, 4);
      break;
    }
    default: {
      uint16_t v = uint16_t(int64_t(value));
      std::memcpy(buffer, &v, 2);
      break;
    }
  }
  JD_SetTaggedDataValue(gHostCallBack, fObject, fTag, fDataType, fID, &position, buffer);
}

TXString CTaggedDatamark::GetText() const {
  if (fDataType != kTaggedDataByte) return TXString();
  int64_t size = GetSize();
  void* storage = nullptr;
  if (size < 2 || !JD_GetTaggedDataValue(gHostCallBack, fObject, fTag, fDataType, fID, nullptr, &storage) ||
      !storage)
    return TXString();
  // size counts bytes, two to a unit, and the last unit is kept for the NUL. An item of 10 bytes
  // yields at most 4 units, fewer if a NUL comes sooner.
  size_t most = size_t(size / 2 - 1);
  std::u16string units;
  for (size_t i = 0; i < most; ++i) {
    char16_t u;
    std::memcpy(&u, static_cast<const uint8_t*>(storage) + 2 * i, 2);
    if (u == 0) break;
    units += u;
  }
  return TXString(units);
}

void CTaggedDatamark::SetText(const TXString& text) const {
  if (fDataType != kTaggedDataByte) return;
  int64_t size = GetSize();
  void* storage = nullptr;
  if (size < 2 || !JD_GetTaggedDataValue(gHostCallBack, fObject, fTag, fDataType, fID, nullptr, &storage) ||
      !storage)
    return;
  size_t room = size_t(size / 2);  // units, the NUL included
  // The item is not enlarged; longer text is cut, so a room of 5 takes "abcd" of "abcdef" and the
  // NUL. The size test above keeps room - 1 from wrapping below 0.
  size_t n = text.GetLength() < room - 1 ? text.GetLength() : room - 1;
  auto* out = static_cast<uint8_t*>(storage);
  if (n) std::memcpy(out, text.GetData(), 2 * n);
  // The text goes straight into the storage the host handed out; this NUL makes GetText stop here
  // even if longer text stood there before.
  std::memset(out + 2 * n, 0, 2);
}

// A wrong type, a missing object or a failed read gives a default-constructed matrix.
YDTransformMatrix CTaggedDatamark::GetMatrix() const {
  void* storage = nullptr;
  if (fDataType != kTaggedDataMatrix || !fObject ||
      !JD_GetTaggedDataValue(gHostCallBack, fObject, fTag, fDataType, fID, nullptr, &storage) || !storage)
    return YDTransformMatrix();
  TransformMatrix m;
  std::memcpy(&m, storage, sizeof m);
  return YDTransformMatrix(m);
}

void CTaggedDatamark::SetMatrix(const YDTransformMatrix& matrix) const {
  if (fDataType != kTaggedDataMatrix || !fObject) return;
  JD_SetTaggedDataValue(gHostCallBack, fObject, fTag, fDataType, fID, nullptr, matrix.GetHostMatrix());
}

// -1 marks a failed read, so a stored -1 cannot be told from it.
int32_t CTaggedDatamark::GetArrayInt(int32_t index) const {
  void* storage = nullptr;
  if (!gSDK || !gSDK->GetTaggedDataValue(fObject, fTag, kTaggedDataIntArray, fID, index, &storage) || !storage)
    return -1;
  int32_t v;
  std::memcpy(&v, storage, 4);
  return v;
}

void CTaggedDatamark::SetArrayInt(int32_t index, int32_t value) const {
  if (gSDK) gSDK->SetTaggedDataValue(fObject, fTag, kTaggedDataIntArray, fID, index, &value);
}

// The item must be prepared with its type and count before values are set. If that fails, a
// default-constructed mark comes back, which the callers below test with IsValid.
CTaggedDatamark CTaggedDataContainer::CreateTag(int32_t dataType, int32_t id, int32_t count) {
  if (!JD_PrepareTaggedData(gHostCallBack, fObject, fTag, dataType, id, count)) return CTaggedDatamark();
  return CTaggedDatamark(fObject, fTag, dataType, id);
}

CTaggedDatamark CTaggedDataContainer::CreateTextTag(int32_t id, const TXString& text) {
  // Two bytes for each unit and two for the NUL: "abc" needs 8, which SetText then fills exactly.
  CTaggedDatamark mark = CreateTag(kTaggedDataByte, id, int32_t(2 * text.GetLength() + 2));
  if (mark.IsValid()) mark.SetText(text);
  return mark;
}

CTaggedDatamark CTaggedDataContainer::CreateMatrixTag(int32_t id, const YDTransformMatrix& matrix) {
  CTaggedDatamark mark = CreateTag(kTaggedDataMatrix, id, 1);
  if (mark.IsValid()) JD_SetTaggedDataValue(gHostCallBack, fObject, fTag, kTaggedDataMatrix, id, nullptr, matrix.GetHostMatrix());
  return mark;
}

CTaggedDatamark CTaggedDataContainer::CreateArrayTag(int32_t id, int32_t count) {
  if (!gSDK || !gSDK->PrepareTaggedData(fObject, fTag, kTaggedDataIntArray, id, count)) return CTaggedDatamark();
  return CTaggedDatamark(fObject, fTag, kTaggedDataIntArray, id);
}

// The container's removal of one item would hand the routine the item's
// id; host routine 1263 takes the object and the tag alone, as the host's
// routine table gives it, and the routine's own form holds. So every item
// of the container's tag goes, whatever the id.
bool CTaggedDataContainer::RemoveTag(int32_t /*id*/) {
  return JD_RemoveTaggedData(gHostCallBack, fObject, int32_t(fTag));
}

}  // namespace YDFC::Tools
