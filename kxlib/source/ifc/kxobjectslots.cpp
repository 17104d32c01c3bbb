// The two blocks of numbers a KX object keeps in its tagged data.
#include <cstring>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxifc.h"

namespace {

// Reads and writes numbered entries in two tagged data blocks of an object, one of 32-bit integers
// and one of doubles, both under this tag. The four public functions pick the block and leave the
// work to Get and Set.
constexpr OSType kSlotTag = OSType('K') << 24 | OSType('X') << 16 | OSType('q') << 8 | OSType('2');

struct Block {
  int32_t type, id;
};
constexpr Block kInts{8, 1};
constexpr Block kReals{6, 2};

// Answers -9876 when the object, the host interface or the entry is missing; a stored -9876 looks
// the same to the caller.
template <class T>
T Get(KDObjectHandle obj, const Block& b, int32_t index) {
  void* storage = nullptr;
  if (!obj || !gSDK || !gSDK->GetTaggedDataValue(obj, kSlotTag, b.type, b.id, index, &storage) || !storage)
    return T(-9876);
  T value;
  std::memcpy(&value, storage, sizeof value);
  return value;
}

template <class T>
void Set(KDObjectHandle obj, const Block& b, int32_t index, T value) {
  if (!obj || !gSDK) return;
  int32_t count = 0;
  // The block is created at full size on the first write, so later writes to other indices find
  // their place. One that is already long enough is kept with its entries.
  if (!gSDK->GetTaggedDataCount(obj, kSlotTag, b.type, b.id, count) || count < kKXNumberSlots) {
    // A shorter block of another version is replaced, its entries lost.
    gSDK->DeleteTaggedData(obj, kSlotTag, b.type, b.id);
    gSDK->PrepareTaggedData(obj, kSlotTag, b.type, b.id, kKXNumberSlots);
  }
  gSDK->SetTaggedDataValue(obj, kSlotTag, b.type, b.id, index, &value);
}

}  // namespace

int32_t kx_get_object_int_slot(KDObjectHandle obj, int32_t index) { return Get<int32_t>(obj, kInts, index); }
void kx_set_object_int_slot(KDObjectHandle obj, int32_t index, int32_t value) { Set(obj, kInts, index, value); }
double kx_get_object_real_slot(KDObjectHandle obj, int32_t index) { return Get<double>(obj, kReals, index); }
void kx_set_object_real_slot(KDObjectHandle obj, int32_t index, double value) { Set(obj, kReals, index, value); }
