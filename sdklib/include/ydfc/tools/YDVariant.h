// A self-describing value: a type code, a byte buffer and conversions between
// the kinds it can hold, including a text form. Integers keep the width they
// were created with; a value of another kind is converted through the text
// form. Every buffer comes from the host's allocator, so a variant's bytes can
// be handed to the host; an array holds further variants.
#pragma once

#include <cstddef>
#include <cstdint>

#include "TXString.h"

class YDVariant {
 public:
  enum EKind : int32_t {
    kEmpty = 0,
    kSigned = 1,
    kUnsigned = 2,
    kReal = 3,
    kFloat = 4,
    kBool = 5,
    kText = 6,
    kTagged = 7,
    kArray = 8,
    kUInt64 = 9,
    kInt16 = 10,
    kText2 = 11,
  };

  YDVariant();
  explicit YDVariant(EKind kind);  // the kind alone, no data
  YDVariant(int8_t v);
  YDVariant(int16_t v);
  YDVariant(int32_t v);
  YDVariant(uint8_t v);
  YDVariant(uint16_t v);
  YDVariant(uint32_t v);
  YDVariant(double v);
  YDVariant(float v);
  YDVariant(bool v);
  YDVariant(const void* bytes, size_t length);                // text bytes (UTF-8)
  explicit YDVariant(const unsigned char* lengthPrefixed);    // first byte = length
  YDVariant(const TXString& text);
  YDVariant(const void* bytes, size_t length, uint32_t tag);  // tagged data
  YDVariant(uint64_t v);
  YDVariant(const YDVariant& other);
  virtual ~YDVariant();

  YDVariant& operator=(const YDVariant& other);
  YDVariant& operator=(int8_t v);
  YDVariant& operator=(int16_t v);
  YDVariant& operator=(int32_t v);
  YDVariant& operator=(uint8_t v);
  YDVariant& operator=(uint16_t v);
  YDVariant& operator=(uint32_t v);
  YDVariant& operator=(double v);
  YDVariant& operator=(float v);
  YDVariant& operator=(bool v);
  YDVariant& operator=(const TXString& text);
  YDVariant& operator=(const char* text);
  YDVariant& operator=(const unsigned char* lengthPrefixed);
  YDVariant& operator=(uint64_t v);

  int32_t GetType() const { return fType; }
  uint64_t GetSize() const { return fSize; }
  uint64_t GetCapacity() const { return fCapacity; }
  const void* GetData() const { return fData; }

  // Readings; a kind that does not fit is read through the text form.
  int8_t GetAsInt8() const;
  uint8_t GetAsUInt8() const;
  int16_t GetAsInt16() const;
  uint16_t GetAsUInt16() const;
  int32_t GetAsInteger() const;
  uint32_t GetAsUInt32() const;
  // The same pairs; the flag picks the signed or the unsigned form.
  int32_t GetAsInt8(bool isSigned) const;
  int32_t GetAsInt16(bool isSigned) const;
  int64_t GetAsInteger(bool isSigned) const;
  int32_t GetAsExactInt32() const;
  double GetAsReal() const;
  float GetAsFloat() const;
  bool GetAsBool() const;
  int64_t GetAsInt64() const;
  TXString GetAsString() const;
  // The text form; secondKind tells whether the kind is the second text kind.
  TXString GetText(bool* secondKind = nullptr) const;
  uint64_t GetTaggedData(void* destination, uint64_t maximum) const;
  uint64_t GetTaggedDataAndTag(void* destination, uint64_t maximum, int64_t* tag) const;
  bool IsEqual(const YDVariant& other) const;

  // Stores by the variant's current kind, keeping its width.
  void SetFromString(const TXString& text);
  void SetInt8(int8_t v);
  void SetUInt8(uint8_t v);
  void SetInt16(int16_t v);
  void SetUInt16(uint16_t v);
  void SetInt32(int32_t v);
  void SetUInt32(uint32_t v);
  void SetReal(double v);
  void SetFloat(float v);
  void SetBool(bool v);
  // The value replaced by one of kind 1, 3 or 5, whatever it held before.
  void SetAsInteger(int32_t v) { *this = YDVariant(v); }
  void SetAsReal(double v) { *this = YDVariant(v); }
  void SetAsBool(bool v) { *this = YDVariant(v); }

  // Arrays.
  void AppendElement(const YDVariant& element);
  size_t GetElementCount() const;
  const YDVariant& GetElement(size_t index) const;
  void RemoveElement(size_t index);
  void RemoveAllElements();

  // Buffers.
  void Reserve(uint64_t count, uint64_t elementSize);
  void Clear(bool freeBuffer);
  void Reset() { Clear(true); }

  // The shared empty variant answered for elements that do not exist.
  static const YDVariant& Empty();

 private:
  struct ElementList;
  ElementList* List() const;
  void FreeList();
  bool HoldsList() const;
  void ReleaseBuffer();
  bool Grow(uint64_t bytes);
  void StoreFixed(int32_t kind, const void* bytes, uint64_t width);
  void StoreText(const char* bytes, uint64_t length);
  void CopyFrom(const YDVariant& other);
  void SetKeepingWidth(int32_t requested, const void* value, uint64_t width, const YDVariant& asText);
  void StoreKeepingWidth(const void* value, uint64_t width);
  uint32_t LowBytes32() const;

  int32_t fType = 0;
  uint64_t fSize = 0;
  void* fData = nullptr;
  uint64_t fCapacity = 0;
};

TXString FormatIntText(const TXString& format, uint32_t value);
TXString FormatFloatText(const TXString& format, float value);
