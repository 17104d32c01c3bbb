// The host's side of tagged value records and of stored typed values.
#pragma once

#include <cstring>

#include "RecordObjects.h"
#include "TaggedValueRecord.h"
#include "ydhost/Document.h"

namespace ydhost::values {

// Which member of a field value holds the value of a record field type.
enum class Kind { Long, Bool, Real, Text, Pair, Formatted };
inline Kind KindOf(int16_t type) {
  switch (type) {
    case kFieldInteger:
      return Kind::Long;
    case kFieldBoolean:
      return Kind::Bool;
    case kFieldReal:
    case kFieldCoordDisp:
    case kFieldCoordX:
    case kFieldCoordY:
    case kFieldAngle:
    case kFieldArea:
    case kFieldVolume:
      return Kind::Real;
    case kFieldText:
    case kFieldPopup:
    case kFieldRadio:
    case kFieldStaticText:
    case kFieldDimStdPopup:
    case kFieldClassPopup:
    case kFieldLayerPopup:
      return Kind::Text;
    case kFieldPrecisionPopup:
      return Kind::Pair;
    default:
      return Kind::Formatted;
  }
}

// Bytes of the value area that a type code uses; 0 for an unknown code.
inline size_t WidthOf(int32_t code) {
  switch (code) {
    case kTaggedBool:
    case kTaggedByte:
    case kTaggedOneByte:
      return 1;
    case kTaggedShort:
      return 2;
    case kTaggedLong:
    case kTaggedWord32:
      return 4;
    case kTaggedReal:
    case kTaggedHandle:
      return 8;
    case kTaggedPoint:
      return 16;
    case kTaggedPoint3:
      return 24;
    case kTaggedRect:
      return 32;
    case kTaggedMatrix:
      return 96;
    default:
      return 0;
  }
}

inline bool Store(const TaggedValueRecord& record, Value& out) {
  out.code = record.type;
  if (record.type == kTaggedText) {
    size_t units = 0;
    while (units < size_t(TaggedValueRecord::kMaxTextUnits) &&
           (record.value[2 * units] || record.value[2 * units + 1]))
      ++units;
    out.bytes.assign(record.value, record.value + 2 * units);
    return true;
  }
  size_t width = WidthOf(record.type);
  if (!width) return false;
  out.bytes.assign(record.value, record.value + width);
  return true;
}

inline void Load(TaggedValueRecord& record, const Value& value) {
  std::memset(record.value, 0, sizeof(record.value));
  std::memcpy(record.value, value.bytes.data(), std::min(value.bytes.size(), sizeof(record.value) - 2));
  record.type = value.code;
}

template <class T>
bool Set(TaggedValueRecord& record, int32_t code, const T& v) {
  std::memset(record.value, 0, sizeof(record.value));
  std::memcpy(record.value, &v, sizeof(T));
  record.type = code;
  return true;
}
template <class T>
T Raw(const TaggedValueRecord& record) {
  T v;
  std::memcpy(&v, record.value, sizeof(T));
  return v;
}

// Numeric reads accept the integer codes and, for reals, the real code.
inline bool GetLong(const TaggedValueRecord& r, int32_t& out) {
  switch (r.type) {
    case kTaggedBool:
    case kTaggedByte:
    case kTaggedOneByte:
      out = Raw<uint8_t>(r);
      return true;
    case kTaggedShort:
      out = Raw<int16_t>(r);
      return true;
    case kTaggedLong:
    case kTaggedWord32:
      out = Raw<int32_t>(r);
      return true;
    default:
      return false;
  }
}
inline bool GetShort(const TaggedValueRecord& r, int16_t& out) {
  int32_t v;
  if (!GetLong(r, v) || v < INT16_MIN || v > INT16_MAX) return false;
  out = int16_t(v);
  return true;
}
inline bool GetByte(const TaggedValueRecord& r, uint8_t& out) {
  int32_t v;
  if (!GetLong(r, v) || v < 0 || v > 255) return false;
  out = uint8_t(v);
  return true;
}
inline bool GetReal(const TaggedValueRecord& r, double& out) {
  int32_t v;
  if (r.type == kTaggedReal) {
    out = Raw<double>(r);
    return true;
  }
  if (!GetLong(r, v)) return false;
  out = v;
  return true;
}

// A fixed-size record kept as one item of an object's tagged data (so undo
// and copies carry it); false when the item is missing or of another size.
template <class T>
bool ReadTaggedRecord(const Object& o, OSType tag, int32_t item, T& out) {
  auto tagged = o.tagged.find(tag);
  if (tagged == o.tagged.end()) return false;
  auto it = tagged->second.items.find(item);
  if (it == tagged->second.items.end() || it->second.bytes.size() != sizeof(T)) return false;
  std::memcpy(&out, it->second.bytes.data(), sizeof out);
  return true;
}
template <class T>
void WriteTaggedRecord(Document& doc, ObjectId id, OSType tag, int32_t item, const T& value) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(&value);
  doc.Change(id).tagged[tag].items[item].bytes.assign(bytes, bytes + sizeof value);
}

}  // namespace ydhost::values
