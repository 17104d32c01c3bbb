// The typed value: built-in kinds, custom data types by type id, and custom
// data of unknown types kept raw so that it is written back unchanged.
#include <cmath>
#include <cstring>

#include "tessera/BaseContainer.h"
#include "tessera/BaseLink.h"
#include "tessera/DebugStop.h"
#include "tessera/FilePath.h"
#include "tessera/GeData.h"
#include "tessera/GeListNode.h"
#include "tessera/HyperFile.h"
#include "zmd_numeric.h"
#include "zmd_customdata.h"

namespace Tessera {
namespace {

const char kSource[] = "source/zmd_gedata";

// ---------------------------------------------------------------------------
// Custom data type registry

constexpr int32_t kMaxCustomTypes = 128;

// The table of known custom types, filled on first use. Lookup takes the first row with a matching
// id, so an earlier row hides a later one with the same id.
struct Registry {
  CustomDataType types[kMaxCustomTypes];
  int32_t count = 0;
  Registry() {
    int32_t n = 0;
    const CustomDataType* builtins = BuiltinCustomDataTypes(&n);
    for (int32_t i = 0; i < n && count < kMaxCustomTypes; ++i) types[count++] = builtins[i];
    types[count++] = GradientCustomType();
    types[count++] = ReflectionLayersCustomType();
    types[count++] = BlendLayersCustomType();
    types[count++] = SplineCustomType();
    types[count++] = NodePreviewCustomType();
    types[count++] = LightEffectCustomType();
    types[count++] = UnitScaleDataTypeClass::Record();
    types[count++] = LinkListCustomType();
    types[count++] = SkyObjectsCustomType();
    for (auto rows : {RangeCustomDataTypes, CellTableCustomDataTypes, ItemListCustomDataTypes,
                      ItemTreeCustomDataTypes, FieldListCustomDataTypes}) {
      const CustomDataType* more = rows(&n);
      // Rows that find the table full are left out without an error.
      for (int32_t i = 0; i < n && count < kMaxCustomTypes; ++i) types[count++] = more[i];
    }
  }
};

Registry& GetRegistry() {
  // Built at the first call, so static objects in other source files can use it whatever their
  // order of construction.
  static Registry r;
  return r;
}

// Type ids whose data GeData::Read keeps even from files before version 11600 when the type is not
// registered.
const int32_t kKeepsRaw[] = {1000486,  1001053,   1009372,   1009617,   1011188,   1011190,   1019870,   1019918,
                             1020497,  180000106, 200000027, 200000044, 200000157, 200000266, 465001521, 465001527};

template <typename T>
T* Payload(void* p) {
  return static_cast<T*>(p);
}

// The bytes are a separate allocation and have to go before the record that points to them.
void FreeRaw(RawCustomData*& r) {
  if (!r) return;
  if (r->bytes) FreeMem(r->bytes);
  HeapDelete(r);
}

// Makes a deep copy that shares no memory with the source. A source without bytes gives a copy
// that has its type and level but no count.
RawCustomData* CloneRaw(const RawCustomData* src) {
  auto* r = HeapNew<RawCustomData>();
  if (!r) return nullptr;
  r->type = src->type;
  r->level = src->level;
  if (src->count > 0 && src->bytes) {
    r->bytes = static_cast<uint8_t*>(AllocMem(src->count));
    if (!r->bytes) {
      HeapDelete(r);
      return nullptr;
    }
    std::memcpy(r->bytes, src->bytes, static_cast<size_t>(src->count));
    r->count = src->count;
  }
  return r;
}

// Replaces the contents of a block with a copy. Null bytes with a positive size give a block of
// zeros, and a size of 0 or less empties it.
bool SetBlock(ByteBlock* b, const void* bytes, int64_t size) {
  uint8_t* copy = nullptr;
  if (size > 0) {
    copy = static_cast<uint8_t*>(AllocMem(size));
    if (!copy) return false;
    if (bytes) std::memcpy(copy, bytes, static_cast<size_t>(size));
    else std::memset(copy, 0, static_cast<size_t>(size));
  }
  // The old bytes are freed only after the copy exists. The source may therefore lie inside this
  // block, and a failed allocation leaves the block as it was.
  if (b->bytes) FreeMem(b->bytes);
  b->bytes = copy;
  b->size = size > 0 ? size : 0;
  return true;
}

void FreeBlock(ByteBlock*& b) {
  if (!b) return;
  if (b->bytes) FreeMem(b->bytes);
  HeapDelete(b);
}

}  // namespace

// Returns a pointer into the registry, null for an unknown id. Registering the same id again
// changes the row it points to.
const CustomDataType* FindCustomDataType(int32_t id) {
  Registry& r = GetRegistry();
  for (int32_t i = 0; i < r.count; ++i)
    if (r.types[i].id == id) return &r.types[i];
  return nullptr;
}

bool RegisterCustomDataType(const CustomDataType& type) {
  // The six basic functions are called without a test elsewhere, so a row must bring them all.
  // getSub and setSub may be missing and are tested where they are used.
  if (type.id < kDataCustomFirst || !type.create || !type.free || !type.copy || !type.compare || !type.write ||
      !type.read)
    return false;
  Registry& r = GetRegistry();
  for (int32_t i = 0; i < r.count; ++i) {
    if (r.types[i].id == type.id) {
      // A second registration replaces the first. Values already made by the former row are from
      // then on copied, compared and freed by the new one.
      r.types[i] = type;
      return true;
    }
  }
  if (r.count >= kMaxCustomTypes) return false;
  r.types[r.count++] = type;
  return true;
}

bool KeepsRawData(int32_t id) {
  for (int32_t k : kKeepsRaw)
    if (k == id) return true;
  return false;
}

const GeData& EmptyGeData() {
  // One shared object, so a reference to it stays valid after the call.
  static const GeData empty;
  return empty;
}

// ---------------------------------------------------------------------------

bool GeData::MakePayload(int32_t code) {
  // Whatever the payload held is overwritten, not freed: callers must have called Free first. With
  // null set up front, a failure leaves no stale pointer behind.
  payload_.p = nullptr;
  switch (code) {
    case kDataEmpty:
    case kDataPointer:
    case kDataInt:
    case kDataFloat:
    case kDataInt64:
      type_ = code;
      // These kinds live in the union itself and need no allocation.
      payload_.l = 0;
      return true;
    case kDataTime:
      payload_.p = HeapNew<BaseTime>();
      break;
    case kDataVector:
      payload_.p = HeapNew<Vector>();
      break;
    case kDataMatrix:
      payload_.p = HeapNew<Matrix>();
      break;
    case kDataMemory:
      payload_.p = HeapNew<ByteBlock>();
      break;
    case kDataString:
      payload_.p = HeapNew<String>();
      break;
    case kDataFilePath:
      payload_.p = HeapNew<FilePath>();
      break;
    case kDataContainer:
      payload_.p = HeapNew<BaseContainer>(-1);
      break;
    case kDataLink:
      payload_.p = HeapNew<BaseLink>();
      break;
    case kDataRecord16:
      payload_.p = AllocMemClear(16);
      break;
    case kDataRawCustom:
      payload_.p = HeapNew<RawCustomData>();
      break;
    default:
      if (code >= kDataCustomFirst) {
        const CustomDataType* t = FindCustomDataType(code);
        // An unregistered type leaves an empty value and returns false without a debug stop, as
        // this depends on which types are registered.
        if (!t) {
          type_ = kDataEmpty;
          return false;
        }
        payload_.p = t->create();
        break;
      }
      // A code the value does not know keeps no payload.
      DebugStop(__LINE__, kSource);
      type_ = code;
      return false;
  }
  // Reached when an allocation failed or a custom type's create returned null.
  if (!payload_.p) {
    DebugStop(__LINE__, kSource);
    type_ = kDataEmpty;
    return false;
  }
  type_ = code;
  return true;
}

// The type decides how the payload is released, so type_ and payload_ must change together. The
// value ends up empty, which makes a second call do nothing.
void GeData::Free() {
  void* p = payload_.p;
  switch (type_) {
    case kDataTime: {
      auto* t = Payload<BaseTime>(p);
      HeapDelete(t);
      break;
    }
    case kDataVector: {
      auto* v = Payload<Vector>(p);
      HeapDelete(v);
      break;
    }
    case kDataMatrix: {
      auto* m = Payload<Matrix>(p);
      HeapDelete(m);
      break;
    }
    case kDataMemory: {
      auto* b = Payload<ByteBlock>(p);
      FreeBlock(b);
      break;
    }
    case kDataString: {
      auto* s = Payload<String>(p);
      HeapDelete(s);
      break;
    }
    case kDataFilePath: {
      auto* f = Payload<FilePath>(p);
      HeapDelete(f);
      break;
    }
    case kDataContainer: {
      auto* c = Payload<BaseContainer>(p);
      HeapDelete(c);
      break;
    }
    case kDataLink: {
      auto* l = Payload<BaseLink>(p);
      HeapDelete(l);
      break;
    }
    // Made by AllocMemClear, not HeapNew, hence FreeMem.
    case kDataRecord16:
      if (p) FreeMem(p);
      break;
    case kDataRawCustom: {
      auto* r = Payload<RawCustomData>(p);
      FreeRaw(r);
      break;
    }
    default:
      if (type_ >= kDataCustomFirst && p) {
        if (const CustomDataType* t = FindCustomDataType(type_)) t->free(p);
      }
      break;
  }
  type_ = kDataEmpty;
  payload_.p = nullptr;
}

// Drops the current value and makes a default one of the given type.
bool GeData::SetType(int32_t code) {
  Free();
  // These codes stand for other kinds and are mapped before MakePayload, which would not treat
  // them as such: 7 and 12 both give a string, for example.
  if (code == 3) code = kDataVector;
  if (code == 7 || code == 12) code = kDataString;
  if (code == 400006001) code = kDataInt;
  return MakePayload(code);
}

// The value is freed before the copy, so other must be a different object. If the copy fails the
// value is left empty, and the caller is not told.
void GeData::InitCopy(const GeData& other) {
  Free();
  CopyData(this, &other, nullptr);
}

void GeData::InitInt(int32_t v) {
  Free();
  type_ = kDataInt;
  // Clears the full width first, because the integer fills only part of the union and copies take
  // the whole of it.
  payload_.l = 0;
  payload_.i = v;
}
void GeData::InitFloat(double v) {
  Free();
  type_ = kDataFloat;
  payload_.f = v;
}
void GeData::InitInt64(int64_t v) {
  Free();
  type_ = kDataInt64;
  payload_.l = v;
}
void GeData::InitPointer(void* p) {
  Free();
  type_ = kDataPointer;
  payload_.p = p;
}
void GeData::SetVectorValue(const Vector& v) {
  Free();
  SetVector(v);
}
void GeData::InitMatrix(const Matrix& m) {
  Free();
  SetMatrix(m);
}
void GeData::InitCString(const char* text) {
  Free();
  SetString(String(text, CodePage));
}
void GeData::InitString(const String& s) {
  Free();
  SetString(s);
}
void GeData::InitFilePath(const FilePath& f) {
  Free();
  SetFilePath(f);
}
void GeData::InitTime(const BaseTime& t) {
  Free();
  SetTime(t);
}
void GeData::InitContainer(const BaseContainer& c) {
  Free();
  SetContainer(c);
}
void GeData::InitMemory(const void* bytes, int64_t size) {
  Free();
  SetMemory(bytes, size);
}
void GeData::SetLinkValue(const BaseLink& link) {
  Free();
  SetLink(link);
}

// Makes a custom value and, if source is given, copies it in. The source must be a payload of the
// same type, since the type's copy function gets it as a bare pointer. Any failure leaves the
// value empty.
bool GeData::InitCustom(int32_t type, const void* source) {
  Free();
  const CustomDataType* t = FindCustomDataType(type);
  if (!t || !MakePayload(type)) {
    Free();
    return false;
  }
  if (source && !t->copy(source, payload_.p, nullptr)) {
    Free();
    return false;
  }
  return true;
}

bool GeData::InitCustomEmpty(int32_t type) {
  Free();
  if (type < kDataCustomFirst) return false;
  return MakePayload(type);
}

// Setters: in place when the type matches, else a new payload.
#define TESSERA_ENSURE_TYPE(code)                      \
  if (type_ != (code)) {                               \
    Free();                                            \
    if (!MakePayload(code)) return;                    \
  }

// Numbers and pointers have no payload to reuse, so setting them is the same as starting anew.
void GeData::SetInt(int32_t v) { InitInt(v); }
void GeData::SetFloat(double v) { InitFloat(v); }
void GeData::SetInt64(int64_t v) { InitInt64(v); }
void GeData::SetPointer(void* p) { InitPointer(p); }
void GeData::SetVector(const Vector& v) {
  // When no payload can be made, the macro returns from the setter with the value empty. Past it,
  // the payload exists and has the right type.
  TESSERA_ENSURE_TYPE(kDataVector);
  *Payload<Vector>(payload_.p) = v;
}
void GeData::SetMatrix(const Matrix& m) {
  TESSERA_ENSURE_TYPE(kDataMatrix);
  *Payload<Matrix>(payload_.p) = m;
}
void GeData::SetString(const String& s) {
  TESSERA_ENSURE_TYPE(kDataString);
  Payload<String>(payload_.p)->Assign(s);
}
void GeData::SetFilePath(const FilePath& f) {
  TESSERA_ENSURE_TYPE(kDataFilePath);
  *Payload<FilePath>(payload_.p) = f;
}
void GeData::SetRecord16(const uint8_t bytes[16]) {
  TESSERA_ENSURE_TYPE(kDataRecord16);
  // Copies exactly 16 bytes, so the caller's array must hold that many.
  std::memcpy(payload_.p, bytes, 16);
}
void GeData::SetTime(const BaseTime& t) {
  TESSERA_ENSURE_TYPE(kDataTime);
  *Payload<BaseTime>(payload_.p) = t;
}
void GeData::SetContainer(const BaseContainer& c) {
  TESSERA_ENSURE_TYPE(kDataContainer);
  // The argument may be this value's own container, as handed out by GetContainer; assigning it to
  // itself is skipped.
  if (&c != payload_.p) *Payload<BaseContainer>(payload_.p) = c;
}
void GeData::SetMemory(const void* bytes, int64_t size) {
  TESSERA_ENSURE_TYPE(kDataMemory);
  // SetBlock leaves the old bytes in place when it fails. Freeing here makes the value empty, so
  // it does not pass for the new contents.
  if (!SetBlock(Payload<ByteBlock>(payload_.p), bytes, size)) Free();
}
// An existing link is overwritten in place. Otherwise a clone becomes the payload directly,
// without MakePayload; if cloning fails the value stays empty.
void GeData::SetLink(const BaseLink& link) {
  if (type_ == kDataLink) {
    link.CopyTo(Payload<BaseLink>(payload_.p), nullptr);
    return;
  }
  Free();
  BaseLink* clone = link.GetClone(nullptr);
  if (!clone) return;
  type_ = kDataLink;
  payload_.p = clone;
}

#undef TESSERA_ENSURE_TYPE

// ---------------------------------------------------------------------------
// Getters

namespace {
// The getters return references, so their fallbacks have to outlive the call.
const Vector kZeroVector;
const Matrix kIdentity;
const String kEmptyString;
const BaseTime kZeroTime;
const ByteBlock kEmptyBlock;
const FilePath& EmptyPath() {
  static const FilePath p;
  return p;
}
}  // namespace

// Asking an empty value is normal and passes quietly; asking a value of another type triggers the
// debug stop. The getter returns its fallback in both cases.
#define TESSERA_MISMATCH() \
  if (type_ != kDataEmpty) DebugStop(__LINE__, kSource)

// Only an integer can be true. A float gives false even when it is not zero, and no debug stop
// follows.
bool GeData::GetBool() const { return type_ == kDataInt && payload_.i != 0; }

int32_t GeData::GetIntValue() const {
  if (type_ == kDataInt) return payload_.i;
  // Cuts toward zero, so 2.9 gives 2 and -2.9 gives -2. SaturatingInt does the narrowing because a
  // plain cast of a double outside the int32 range is undefined.
  if (type_ == kDataFloat) return SaturatingInt(std::trunc(payload_.f));
  TESSERA_MISMATCH();
  return 0;
}

double GeData::GetFloat() const {
  if (type_ == kDataFloat) return payload_.f;
  if (type_ == kDataInt) return payload_.i;
  TESSERA_MISMATCH();
  return 0.0;
}

// Takes 64-bit values only; a plain integer counts as a mismatch and gives 0.
int64_t GeData::GetInt64() const {
  if (type_ == kDataInt64) return payload_.l;
  TESSERA_MISMATCH();
  return 0;
}

void* GeData::GetPointer() const {
  if (type_ == kDataPointer) return payload_.p;
  TESSERA_MISMATCH();
  return nullptr;
}

const Vector& GeData::GetVector() const {
  if (type_ == kDataVector) return *Payload<Vector>(payload_.p);
  TESSERA_MISMATCH();
  return kZeroVector;
}

const Matrix& GeData::GetMatrix() const {
  if (type_ == kDataMatrix) return *Payload<Matrix>(payload_.p);
  TESSERA_MISMATCH();
  return kIdentity;
}

const String& GeData::GetString() const {
  if (type_ == kDataString) return *Payload<String>(payload_.p);
  TESSERA_MISMATCH();
  return kEmptyString;
}

const FilePath& GeData::GetFilePath() const {
  if (type_ == kDataFilePath) return *Payload<FilePath>(payload_.p);
  TESSERA_MISMATCH();
  return EmptyPath();
}

const BaseTime& GeData::GetTime() const {
  if (type_ == kDataTime) return *Payload<BaseTime>(payload_.p);
  TESSERA_MISMATCH();
  return kZeroTime;
}

const ByteBlock& GeData::GetMemory() const {
  if (type_ == kDataMemory) return *Payload<ByteBlock>(payload_.p);
  TESSERA_MISMATCH();
  return kEmptyBlock;
}

// Returns the payload itself, so changes go into this value. The pointer dies when the value is
// freed, changes type or receives a container through CopyData.
BaseContainer* GeData::GetContainer() const {
  if (type_ == kDataContainer) return Payload<BaseContainer>(payload_.p);
  TESSERA_MISMATCH();
  return nullptr;
}

#undef TESSERA_MISMATCH

BaseLink* GeData::GetLink() const { return type_ == kDataLink ? Payload<BaseLink>(payload_.p) : nullptr; }

// Null can mean two things: the value is no link, or its link has no target.
GeListNode* GeData::GetLinkTarget() const {
  BaseLink* l = GetLink();
  return l ? l->GetTarget() : nullptr;
}

// Numbers live in the union, so for them the address of the union is returned; other kinds return
// the payload pointer. The code must match the type exactly, and the pointer must not be used
// after the value changes type or is gone.
void* GeData::GetTypedPointer(int32_t code) const {
  if (code != type_) return nullptr;
  switch (type_) {
    case kDataInt:
    case kDataFloat:
    case kDataInt64:
      return const_cast<void*>(static_cast<const void*>(&payload_));
    case kDataEmpty:
      return nullptr;
    default:
      return payload_.p;
  }
}

// ---------------------------------------------------------------------------
// Comparing and copying

bool GeData::IsEqual(const GeData& o) const {
  const int32_t a = type_, b = o.type_;
  // Integers and floats compare by number, so integer 2 equals float 2.0. Any other pair of
  // different types is unequal.
  if ((a == kDataInt || a == kDataFloat) && (b == kDataInt || b == kDataFloat)) {
    if (a == kDataInt && b == kDataInt) return payload_.i == o.payload_.i;
    double x = a == kDataInt ? payload_.i : payload_.f;
    double y = b == kDataInt ? o.payload_.i : o.payload_.f;
    return x == y;
  }
  if (a != b) return false;
  switch (a) {
    case kDataPointer:
      return payload_.p == o.payload_.p;
    case kDataInt64:
      return payload_.l == o.payload_.l;
    case kDataTime:
      return GetTime().Compare(o.GetTime()) == 0;
    case kDataVector:
      return GetVector() == o.GetVector();
    case kDataMatrix:
      return GetMatrix() == o.GetMatrix();
    case kDataMemory:
      return GetMemory().size == o.GetMemory().size;
    case kDataString:
      return GetString().Compare(o.GetString()) == 0;
    case kDataFilePath:
      return GetFilePath() == o.GetFilePath();
    case kDataContainer:
      return GetContainer()->IsEqual(*o.GetContainer());
    case kDataLink:
      // Compares where the links lead, so two links without a target are equal.
      return GetLinkTarget() == o.GetLinkTarget();
    default:
      if (a >= kDataCustomFirst) {
        const CustomDataType* t = FindCustomDataType(a);
        // A type that is not registered cannot be compared and counts as unequal.
        return t && t->compare(payload_.p, o.payload_.p) == 0;
      }
      return false;
  }
}

// Both values must already have the same type, with their payloads present. Links are not handled
// here: CopyData deals with them before this is called.
bool GeData::CopyPayloadInPlace(const GeData& src, TransArray* trans) {
  void* d = payload_.p;
  void* s = src.payload_.p;
  switch (type_) {
    case kDataEmpty:
      return true;
    case kDataPointer:
    case kDataInt:
    case kDataFloat:
    case kDataInt64:
      payload_ = src.payload_;
      return true;
    case kDataTime:
      *Payload<BaseTime>(d) = *Payload<BaseTime>(s);
      return true;
    case kDataVector:
      *Payload<Vector>(d) = *Payload<Vector>(s);
      return true;
    case kDataMatrix:
      *Payload<Matrix>(d) = *Payload<Matrix>(s);
      return true;
    case kDataRecord16:
      std::memcpy(d, s, 16);
      return true;
    case kDataMemory: {
      const ByteBlock* sb = Payload<ByteBlock>(s);
      if (!SetBlock(Payload<ByteBlock>(d), sb->bytes, sb->size)) {
        Free();
        return false;
      }
      return true;
    }
    case kDataString:
      Payload<String>(d)->Assign(*Payload<String>(s));
      return true;
    case kDataFilePath:
      *Payload<FilePath>(d) = *Payload<FilePath>(s);
      return true;
    case kDataContainer: {
      auto* old = Payload<BaseContainer>(d);
      // The container is replaced by a clone, not assigned, so that trans reaches the cloning. A
      // pointer obtained earlier from GetContainer is invalid after this.
      HeapDelete(old);
      payload_.p = Payload<BaseContainer>(s)->GetClone(0, trans);
      if (!payload_.p) {
        type_ = kDataEmpty;
        return false;
      }
      return true;
    }
    case kDataRawCustom: {
      // Cloned before the old data goes, so the new payload is complete when it is swapped in.
      RawCustomData* copy = CloneRaw(Payload<RawCustomData>(s));
      if (!copy) {
        Free();
        return false;
      }
      auto* old = Payload<RawCustomData>(d);
      FreeRaw(old);
      payload_.p = copy;
      return true;
    }
    default:
      if (type_ >= kDataCustomFirst) {
        const CustomDataType* t = FindCustomDataType(type_);
        if (!t || !t->copy(s, d, trans)) {
          // A failed copy may have changed part of the payload, so it is given up altogether.
          Free();
          return false;
        }
        return true;
      }
      Free();
      return false;
  }
}

// Copies any value into dest, reusing its payload when the types match. A failed copy returns
// false, in most cases with dest left empty. trans is handed to the copies and clones that may
// need it.
bool GeData::CopyData(GeData* dest, const GeData* src, TransArray* trans) {
  if (!dest || !src) return false;
  // Copying a value onto itself must stop here, since the steps below free or replace the target's
  // payload while reading the source.
  if (dest == src) return true;
  // Links are left out even when both sides are links, so that they go through the clone below
  // with trans.
  if (dest->type_ == src->type_ && src->type_ != kDataLink) return dest->CopyPayloadInPlace(*src, trans);
  dest->Free();
  switch (src->type_) {
    case kDataEmpty:
      return true;
    case kDataLink: {
      BaseLink* clone = Payload<BaseLink>(src->payload_.p)->GetClone(&trans);
      if (!clone) return false;
      dest->type_ = kDataLink;
      dest->payload_.p = clone;
      return true;
    }
    case kDataRawCustom: {
      RawCustomData* copy = CloneRaw(Payload<RawCustomData>(src->payload_.p));
      if (!copy) return false;
      dest->type_ = kDataRawCustom;
      dest->payload_.p = copy;
      return true;
    }
    default:
      break;
  }
  if (!dest->MakePayload(src->type_)) {
    // MakePayload can fail with the unknown code still set as the type; Free turns that into a
    // plain empty value.
    dest->Free();
    return false;
  }
  // The types now match, which is what the in-place copy requires.
  return dest->CopyPayloadInPlace(*src, trans);
}

// ---------------------------------------------------------------------------
// Stream forms

bool GeData::Write(HyperFile* hf) const {
  if (type_ == kDataRawCustom) {
    const RawCustomData* r = Payload<RawCustomData>(payload_.p);
    // Writes the type and level the data was read with, not the raw kind, so a program that has
    // the type registered can read it as usual.
    if (!hf->WriteInt32(r->type) || !hf->WriteChunkStart(0, r->level)) return false;
    // Level -1 marks data that Read dropped. What goes out is an empty chunk that still names the
    // type.
    if (r->level == -1 || r->count <= 0) return hf->WriteChunkEnd();
    return hf->WriteRawBytes(r->bytes, r->count, true);
  }
  // The code comes first because Read chooses the form of what follows by it.
  if (!hf->WriteInt32(type_)) return false;
  switch (type_) {
    case kDataInt:
      return hf->WriteInt32(payload_.i);
    case kDataFloat:
      return hf->WriteFloat(payload_.f);
    case kDataTime:
      return hf->WriteTime(GetTime());
    case kDataVector:
      return hf->WriteVector(GetVector());
    case kDataMatrix:
      return hf->WriteMatrix(GetMatrix());
    case kDataInt64:
      return hf->WriteInt64(payload_.l);
    case kDataMemory:
      return hf->WriteMemory(GetMemory().bytes, GetMemory().size);
    case kDataString:
      return hf->WriteString(GetString());
    case kDataFilePath:
      return hf->WriteFilename(GetFilePath());
    case kDataContainer:
      return hf->WriteContainer(*GetContainer());
    case kDataLink:
      return GetLink()->Write(hf);
    default:
      break;
  }
  if (type_ >= kDataCustomFirst) {
    const CustomDataType* t = FindCustomDataType(type_);
    if (!t) return false;
    // The chunk carries the type's level, which Read hands back to the type's read function. It
    // also gives the data an end, so a reader without the type can pass over it or keep it raw.
    return hf->WriteChunkStart(0, t->level) && t->write(payload_.p, hf) && hf->WriteChunkEnd();
  }
  // A pointer is written as its code alone, since an address means nothing in another run; Read
  // gives null for it.
  return true;
}

bool GeData::Read(HyperFile* hf) {
  // Freed before anything is read, so the former value is gone even if reading fails.
  Free();
  int32_t code = 0;
  if (!hf->ReadInt32(&code)) return false;
  switch (code) {
    case kDataEmpty:
      return true;
    case kDataPointer:
      InitPointer(nullptr);
      return true;
    case kDataInt: {
      int32_t v = 0;
      if (!hf->ReadInt32(&v)) return false;
      InitInt(v);
      return true;
    }
    case kDataFloat: {
      double v = 0;
      if (!hf->ReadFloat(&v)) return false;
      InitFloat(v);
      return true;
    }
    case kDataInt64: {
      int64_t v = 0;
      if (!hf->ReadInt64(&v)) return false;
      InitInt64(v);
      return true;
    }
    case kDataTime: {
      BaseTime t;
      if (!hf->ReadTime(&t)) return false;
      SetTime(t);
      // The setter returns nothing, so the type shows whether its payload could be made.
      return type_ == kDataTime;
    }
    case kDataVector: {
      Vector v;
      if (!hf->ReadVector(&v)) return false;
      SetVector(v);
      return type_ == kDataVector;
    }
    case kDataMatrix: {
      Matrix m;
      if (!hf->ReadMatrix(&m)) return false;
      SetMatrix(m);
      return type_ == kDataMatrix;
    }
    case kDataString: {
      if (!SetType(kDataString)) return false;
      // Read straight into the payload, which spares a copy but means a failed read has to be
      // freed here.
      if (!hf->ReadString(Payload<String>(payload_.p))) {
        Free();
        return false;
      }
      return true;
    }
    case kDataFilePath: {
      if (!SetType(kDataFilePath)) return false;
      if (!hf->ReadFilename(Payload<FilePath>(payload_.p))) {
        Free();
        return false;
      }
      return true;
    }
    case kDataContainer: {
      if (!SetType(kDataContainer)) {
        hf->SetError(kFileErrMemory);
        return false;
      }
      // Unlike a string or path, a container whose read fails is not freed: what it holds by then
      // stays in the value.
      return hf->ReadContainer(Payload<BaseContainer>(payload_.p), true);
    }
    case kDataMemory: {
      void* d = nullptr;
      int64_t n = 0;
      if (!hf->ReadMemory(&d, &n)) return false;
      if (!SetType(kDataMemory)) {
        // The buffer from ReadMemory has no owner yet.
        if (d) FreeMem(d);
        hf->SetError(kFileErrMemory);
        return false;
      }
      auto* b = Payload<ByteBlock>(payload_.p);
      // The block takes over the buffer without copying it, and Free releases it later.
      b->bytes = static_cast<uint8_t*>(d);
      b->size = n;
      return true;
    }
    case kDataLink: {
      if (!SetType(kDataLink)) {
        hf->SetError(kFileErrMemory);
        return false;
      }
      if (!GetLink()->Read(hf)) {
        Free();
        return false;
      }
      return true;
    }
    default:
      break;
  }
  // Below the custom range, a code without a case above has no readable form.
  if (code < kDataCustomFirst) return false;
  uint8_t tag = 0;
  if (!hf->ReadChunkStart(&tag)) return false;
  // Custom data must sit in a chunk. Its level is needed by the type, and its end lets data of
  // unknown types be handled without knowing their layout.
  if (tag != kTagChunkStart) {
    hf->SetError(kHyperErrFormat);
    return false;
  }
  int32_t id = 0, level = 0;
  if (!hf->ReadChunkIds(&id, &level)) return false;
  if (const CustomDataType* t = FindCustomDataType(code)) {
    if (!MakePayload(code)) {
      hf->SetError(kFileErrMemory);
      return false;
    }
    // Custom values hold typed values of their own (a table's rows, a
    // list's items): the nesting a file gives them is bounded like that of
    // containers, so a crafted file cannot exhaust the stack.
    if (!hf->EnterNesting()) {
      Free();
      return false;
    }
    const bool read = t->read(payload_.p, hf, level);
    // Called before the result is looked at, so the nesting count is right after a failed read
    // too.
    hf->LeaveNesting();
    if (!read) {
      Free();
      return false;
    }
    // Passes over anything the type's read function left in the chunk, so the next value starts in
    // the right place.
    return hf->SkipChunk();
  }
  // The type is not registered: its bytes are kept with their type and level, for Write to put
  // back.
  auto* raw = HeapNew<RawCustomData>();
  if (!raw) {
    hf->SetError(kFileErrMemory);
    return false;
  }
  raw->type = code;
  raw->level = level;
  // From a file before version 11600 the data is kept only for the ids in kKeepsRaw. For others
  // the chunk is skipped, and level -1 tells Write that there is nothing but the type.
  if (hf->IsVersionBefore11600() && !KeepsRawData(code)) {
    raw->level = -1;
    if (!hf->SkipChunk()) {
      FreeRaw(raw);
      return false;
    }
  } else {
    void* bytes = nullptr;
    int64_t n = 0;
    if (!hf->ReadRestOfChunk(&bytes, &n, false)) {
      FreeRaw(raw);
      return false;
    }
    // The record owns the buffer from here on, and FreeRaw releases it.
    raw->bytes = static_cast<uint8_t*>(bytes);
    raw->count = n;
  }
  // Set only now that the record is complete, so each failure above leaves the value empty. The
  // original type id is kept in raw->type.
  type_ = kDataRawCustom;
  payload_.p = raw;
  return true;
}

// Reads a part of a custom value through its type's getSub. Returns false for built-in kinds, for
// types without that function and when out is null.
bool GeData::GetSubParameter(const ParamPath& sub, GeData* out, int32_t* flags) const {
  const CustomDataType* t = type_ >= kDataCustomFirst ? FindCustomDataType(type_) : nullptr;
  if (!t || !t->getSub || !payload_.p || !out) return false;
  int32_t ignored = 0;
  // flags may be null; a local takes its place, so the type's function gets a valid pointer in
  // either case.
  return t->getSub(payload_.p, sub, out, flags ? flags : &ignored);
}

bool GeData::SetSubParameter(const ParamPath& sub, const GeData& value, int32_t* flags) {
  const CustomDataType* t = type_ >= kDataCustomFirst ? FindCustomDataType(type_) : nullptr;
  if (!t || !t->setSub || !payload_.p) return false;
  int32_t ignored = 0;
  return t->setSub(payload_.p, sub, value, flags ? flags : &ignored);
}

}  // namespace Tessera
