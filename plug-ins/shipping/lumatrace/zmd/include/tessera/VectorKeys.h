// The three component tracks of one vector parameter treated together:
// keys at common times, continuous rotation keys and the combined-rotation
// flag of objects.
#pragma once

#include <cstdint>

#include "tessera/BaseTime.h"
#include "tessera/ParamPath.h"

namespace Tessera {

class BaseDocument;
class BaseList2D;
class BaseObject;
class CCurve;
class CTrack;

// An ascending array of distinct times.
class TimeArray {
 public:
  TimeArray() = default;
  TimeArray(const TimeArray&) = delete;
  TimeArray& operator=(const TimeArray&) = delete;
  ~TimeArray();
  int32_t FindInsertIndex(const BaseTime& t) const;
  // Inserts a zero time at the index.
  bool InsertAt(int32_t index);
  // Inserts the time unless an equal one is there.
  bool Add(const BaseTime& t);
  int32_t GetCount() const { return count_; }
  int32_t GetCapacity() const { return capacity_; }
  const BaseTime& Get(int32_t i) const { return items_[i]; }

 private:
  BaseTime* items_ = nullptr;
  int32_t count_ = 0;
  int32_t capacity_ = 0;
};

// A growable array of pointers; the pointed-to items are not owned.
class PointerArray {
 public:
  PointerArray() = default;
  PointerArray(const PointerArray&) = delete;
  PointerArray& operator=(const PointerArray&) = delete;
  ~PointerArray();
  // Room for n more entries: the capacity becomes (n + capacity) * 3 / 2
  // rounded up to a multiple of 16. Answers the new block, or null with the
  // array unchanged when it cannot be reallocated.
  void** Grow(int32_t n);
  bool Append(void* item);
  int32_t GetCount() const { return used_; }
  int32_t GetCapacity() const { return capacity_; }
  void* Get(int32_t i) const { return i >= 0 && i < used_ ? begin_[i] : nullptr; }

 private:
  void** begin_ = nullptr;
  int32_t used_ = 0;
  int32_t capacity_ = 0;
};

// The three component tracks of the vector parameter `id` (level 0 of type
// 23); null where a component has none. False for any other id.
bool FindVectorTracks(const BaseList2D* element, const ParamPath& id, CTrack** outX, CTrack** outY, CTrack** outZ);
bool SetVectorTracksFlag(BaseList2D* element, int32_t parameterId, uint8_t flag);
bool SyncVectorKeys(BaseDocument* doc, BaseList2D* element, int32_t parameterId, const BaseTime& from,
                    const BaseTime& to);
bool SyncVectorKeys(BaseList2D* element, int32_t parameterId, const BaseTime& from, const BaseTime& to);
bool UnwrapRotationKeys(BaseDocument* doc, BaseList2D* element, int32_t parameterId, int32_t mode,
                        const BaseTime& from, const BaseTime& to);
bool UnwrapRotationKeys(BaseList2D* element, int32_t parameterId, int32_t mode, const BaseTime& from,
                        const BaseTime& to);
bool FindPreviousKeyTime(const BaseTime& t, const CCurve* cx, const CCurve* cy, const CCurve* cz, BaseTime* out);
bool SetKeyValueKeepTangents(BaseDocument* doc, CCurve* curve, int32_t index, double value);
bool GetCombinedRotation(BaseObject* object);
void SetCombinedRotation(BaseObject* object, bool on);

}  // namespace Tessera
