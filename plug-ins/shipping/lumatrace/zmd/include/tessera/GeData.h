// The typed value of the scene-file library: a type code and its payload,
// open for custom data types reached through their type id.
#pragma once

#include <cstdint>

#include "tessera/BaseTime.h"
#include "tessera/Math.h"
#include "tessera/Memory.h"
#include "tessera/String.h"

namespace Tessera {

class HyperFile;
class TransArray;
class BaseContainer;
class BaseLink;
class FilePath;
class GeListNode;
class ParamPath;

enum GeDataType : int32_t {
  kDataEmpty = 0,
  kDataPointer = 14,
  kDataInt = 15,
  kDataFloat = 19,
  kDataTime = 22,
  kDataVector = 23,
  kDataMatrix = 25,
  kDataInt64 = 26,
  kDataMemory = 128,
  kDataString = 130,
  kDataFilePath = 131,
  kDataContainer = 132,
  kDataLink = 133,
  kDataRecord16 = 256,
  kDataRawCustom = 257,
  kDataCustomFirst = 1000000,
};

struct ByteBlock {
  int64_t size = 0;
  uint8_t* bytes = nullptr;
};

// Custom data of a type this library does not know, kept byte for byte.
struct RawCustomData {
  int32_t type = 0;
  int32_t level = 0;
  int64_t count = 0;
  uint8_t* bytes = nullptr;
};

// The six operations of a custom data type (and two optional ones for
// sub-parameters addressed by the second level of a parameter path).
struct CustomDataType {
  int32_t id = 0;
  int32_t level = 0;  // the level of the chunk around its data
  void* (*create)() = nullptr;
  void (*free)(void* payload) = nullptr;
  bool (*copy)(const void* src, void* dst, TransArray* trans) = nullptr;
  int32_t (*compare)(const void* a, const void* b) = nullptr;  // 0 = equal
  bool (*write)(const void* payload, HyperFile* hf) = nullptr;
  bool (*read)(void* payload, HyperFile* hf, int32_t level) = nullptr;
  bool (*getSub)(const void* payload, const ParamPath& sub, class GeData* out, int32_t* flags) = nullptr;
  bool (*setSub)(void* payload, const ParamPath& sub, const class GeData& value, int32_t* flags) = nullptr;
};

// The types known to the typed value; one registered later replaces a row of
// the same id.
const CustomDataType* FindCustomDataType(int32_t id);
bool RegisterCustomDataType(const CustomDataType& type);
// Custom types whose data old files (before version 11600) keep raw.
bool KeepsRawData(int32_t id);

class GeData : public LibraryObject {
 public:
  GeData() = default;
  GeData(const GeData& other) { InitCopy(other); }
  GeData(GeData&& other) noexcept : type_(other.type_), payload_(other.payload_) {
    other.type_ = kDataEmpty;
    other.payload_.p = nullptr;
  }
  explicit GeData(int32_t v) { InitInt(v); }
  explicit GeData(double v) { InitFloat(v); }
  explicit GeData(const String& s) { InitString(s); }
  explicit GeData(const Vector& v) { SetVectorValue(v); }
  explicit GeData(const BaseTime& t) { InitTime(t); }
  GeData& operator=(const GeData& other) {
    if (this != &other) Assign(other);
    return *this;
  }
  ~GeData() { Free(); }

  void InitEmpty() {
    type_ = kDataEmpty;
    payload_.p = nullptr;
  }
  void InitCopy(const GeData& other);
  void InitInt(int32_t v);
  void InitFloat(double v);
  void InitSingle(float v) { InitFloat(v); }
  void InitInt64(int64_t v);
  void InitPointer(void* p);
  void SetVectorValue(const Vector& v);
  void InitMatrix(const Matrix& m);
  void InitCString(const char* text);
  void InitString(const String& s);
  void InitFilePath(const FilePath& f);
  void InitTime(const BaseTime& t);
  void InitContainer(const BaseContainer& c);
  void InitMemory(const void* bytes, int64_t size);
  void SetLinkValue(const BaseLink& link);
  bool InitCustom(int32_t type, const void* source);
  bool SetCustom(int32_t type, const void* source) { return InitCustom(type, source); }
  bool InitCustomEmpty(int32_t type);

  bool SetType(int32_t code);
  void Free();

  void SetInt(int32_t v);
  void SetFloat(double v);
  void SetInt64(int64_t v);
  void SetPointer(void* p);
  void SetVector(const Vector& v);
  void SetMatrix(const Matrix& m);
  void SetString(const String& s);
  void SetFilePath(const FilePath& f);
  void SetRecord16(const uint8_t bytes[16]);
  void SetTime(const BaseTime& t);
  void SetContainer(const BaseContainer& c);
  void SetMemory(const void* bytes, int64_t size);
  void SetLink(const BaseLink& link);

  int32_t GetType() const { return type_ == kDataRawCustom ? kDataEmpty : type_; }
  int32_t GetStoredType() const { return type_; }
  bool GetBool() const;
  int32_t GetIntValue() const;
  double GetFloat() const;
  int64_t GetInt64() const;
  void* GetPointer() const;
  const Vector& GetVector() const;
  const Matrix& GetMatrix() const;
  const String& GetString() const;
  const FilePath& GetFilePath() const;
  const BaseTime& GetTime() const;
  const ByteBlock& GetMemory() const;
  BaseContainer* GetContainer() const;
  BaseLink* GetLink() const;
  GeListNode* GetLinkTarget() const;
  void* GetTypedPointer(int32_t code) const;
  void* GetCustomData() const { return type_ >= kDataCustomFirst ? payload_.p : nullptr; }
  // A sub-parameter of a custom value, addressed by the path below the
  // value's own id: the value type's entries decide; false for other values
  // and for types without such entries.
  bool GetSubParameter(const ParamPath& sub, GeData* out, int32_t* flags) const;
  bool SetSubParameter(const ParamPath& sub, const GeData& value, int32_t* flags);
  const RawCustomData* GetRawCustom() const {
    return type_ == kDataRawCustom ? static_cast<const RawCustomData*>(payload_.p) : nullptr;
  }

  void Assign(const GeData& other) { CopyData(this, &other, nullptr); }
  // Takes the other's value over as it is (no copy: values holding elements
  // keep their identities); the other becomes empty.
  void TakeFrom(GeData& other) {
    if (this == &other) return;
    Free();
    type_ = other.type_;
    payload_ = other.payload_;
    other.type_ = kDataEmpty;
    other.payload_.p = nullptr;
  }
  static bool CopyData(GeData* dest, const GeData* src, TransArray* trans);
  bool IsEqual(const GeData& other) const;
  bool IsNotEqual(const GeData& other) const { return !IsEqual(other); }
  bool operator==(const GeData& o) const { return IsEqual(o); }
  bool operator!=(const GeData& o) const { return !IsEqual(o); }

  bool Read(HyperFile* hf);
  bool Write(HyperFile* hf) const;

 private:
  bool MakePayload(int32_t code);
  bool CopyPayloadInPlace(const GeData& src, TransArray* trans);

  int32_t type_ = kDataEmpty;
  union {
    int32_t i;
    double f;
    int64_t l;
    void* p;
  } payload_{};
};

// The shared empty value.
const GeData& EmptyGeData();

}  // namespace Tessera
