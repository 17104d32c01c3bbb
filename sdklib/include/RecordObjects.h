// The host's record object factory and the host objects it makes: record
// formats, records and field values (record items). Operations are listed in
// slot order; slot 0 of each host object is its destructor. Field indexes
// are 1-based. Operations the SDK only passes through keep neutral names.
#pragma once

#include <cstddef>
#include <cstdint>

#include "IYDUnknown.h"
#include "TXStringFwd.h"
#include "YDTypes.h"

class IHostRecordItem;
class IHostFormat;
class IHostRecord;

// Record field type codes.
enum RecordFieldType : int16_t {
  kFieldInteger = 1,
  kFieldBoolean = 2,
  kFieldReal = 3,
  kFieldText = 4,
  kFieldCalculation = 5,
  kFieldHandle = 6,
  kFieldCoordDisp = 7,
  kFieldPopup = 8,
  kFieldRadio = 9,
  kFieldCoordX = 10,
  kFieldCoordY = 11,
  kFieldStaticText = 14,
  kFieldControlPoint = 15,
  kFieldDimStdPopup = 16,
  kFieldPrecisionPopup = 17,
  kFieldClassPopup = 18,
  kFieldLayerPopup = 19,
  kFieldAngle = 20,
  kFieldArea = 21,
  kFieldVolume = 22,
};

// One field value.
class YD_EXPORT_TYPE IHostRecordItem {
 public:
  virtual ~IHostRecordItem() = default;                                        // 0
  virtual void Init(int16_t type, bool flag1, bool flag2) = 0;                 // 1
  virtual void CopyFrom(const IHostRecordItem* other) = 0;                     // 2
  virtual int16_t GetFieldType() const = 0;                                    // 3
  virtual bool GetTextValue(TXString& out) const = 0;                          // 4
  virtual bool GetReal(double& out) const = 0;                                 // 5
  virtual bool GetBool(bool& out) const = 0;                                   // 6
  virtual bool GetPair(int32_t& first, int32_t& second) const = 0;             // 7
  virtual bool GetLong(int32_t& out) const = 0;                                // 8
  virtual bool GetFormattedValue(TXString& out) const = 0;                     // 9
  virtual bool Forward10(void* a, void* b, void* c) = 0;                       // 10
  virtual bool SetTextUnits(const char16_t* units, size_t count) = 0;          // 11
  virtual bool SetTextValue(const TXString& text) = 0;                         // 12
  virtual bool SetReal(double value) = 0;                                      // 13
  virtual bool SetBool(bool value) = 0;                                        // 14
  virtual bool SetPair(int32_t first, int32_t second) = 0;                     // 15
  virtual bool SetLong(int32_t value) = 0;                                     // 16
  virtual bool SetFormattedValue(const TXString& text) = 0;                    // 17
  virtual bool Forward18(void* a, void* b, void* c) = 0;                       // 18
  virtual int32_t GetChoiceCount() const = 0;                                  // 19
  virtual bool GetChoice(int32_t index, TXString& key, TXString& text) const = 0;  // 20
  virtual bool ClearChoices() = 0;                                             // 21
  virtual bool SetChoices(const TXStringArray& keysAndTexts, bool flag) = 0;   // 22
  // A real item's number style and accuracy (the codes of a record field's
  // style): a formatted value given to it is then read in that style's unit
  // and form, as the document shows such numbers.
  virtual void SetNumberStyle(uint8_t style, uint8_t accuracy) = 0;            // 23
};

// What record formats and records both answer.
class YD_EXPORT_TYPE IHostFormatBase {
 public:
  virtual ~IHostFormatBase() = default;                                        // 0
  virtual TXString& GetName(TXString& out) = 0;                                // 1
  virtual int16_t GetNumFields() = 0;                                          // 2
  virtual bool GetFieldName(int16_t index, TXString& out) = 0;                 // 3
  virtual int16_t GetFieldIndex(const TXString& name) = 0;                     // 4
  virtual int16_t GetFieldType(int16_t index) = 0;                             // 5
  virtual bool Forward6(void* a, void* b, void* c) = 0;                        // 6
  // The field's two style bytes: number style and accuracy.
  virtual bool GetFieldFlagPair(int16_t index, uint8_t& first, uint8_t& second) = 0;  // 7
  virtual bool SetFieldFlagPair(int16_t index, uint8_t first, uint8_t second) = 0;    // 8
  virtual bool Forward9(bool flag) = 0;                                        // 9
  virtual bool IsParametricFormat() = 0;                                       // 10
  virtual bool Forward11(void* a, void* b, void* c) = 0;                       // 11
  virtual int16_t Forward12() = 0;                                             // 12
  // Three arguments each; a format's numeric setting is written through 13
  // (the value in the first) and answered by 14.
  virtual bool Forward13(void* a, void* b, void* c) = 0;                       // 13
  virtual int32_t Forward14(void* a, void* b, void* c) = 0;                    // 14
  virtual bool Forward15(int32_t value) = 0;                                   // 15
  virtual bool Forward16() = 0;                                                // 16
  virtual bool Forward17(void* a, void* b, void* c) = 0;                       // 17
  virtual TXString GetDisplayName() = 0;                                       // 18
  virtual bool Forward19(intptr_t value) = 0;                                  // 19
  virtual bool Forward20(int16_t index, TXString& out) = 0;                    // 20
  virtual bool Forward21(int16_t index, intptr_t value) = 0;                   // 21
};

class YD_EXPORT_TYPE IHostFormat : public IHostFormatBase {
 public:
  virtual bool BindToObject(KDObjectHandle object, bool parametricOnly) = 0;   // 22
  virtual bool BindByName(const TXString& name) = 0;                           // 23
  virtual bool BindByHandle(KDObjectHandle format) = 0;                        // 24
  virtual bool Forward25() = 0;                                                // 25
  virtual int16_t AddField(const TXString& name, IHostRecordItem* typeAndDefault, bool flag) = 0;  // 26
  virtual bool DeleteField(int16_t index) = 0;                                 // 27
  virtual bool GetFieldDefault(int16_t index, IHostRecordItem* out) = 0;       // 28
  virtual bool SetFieldDefault(int16_t index, IHostRecordItem* value) = 0;     // 29
  virtual bool DetachRecord(KDObjectHandle object) = 0;                        // 30
  virtual KDObjectHandle AttachRecord(KDObjectHandle object) = 0;              // 31
  virtual bool Forward32(void* a, void* b, void* c) = 0;                       // 32
  virtual bool Forward33() = 0;                                                // 33, not asked by the SDK
  virtual bool Forward34() = 0;                                                // 34
  virtual int16_t Forward35(intptr_t a, intptr_t b, intptr_t c) = 0;          // 35
  virtual int16_t Forward36(int16_t index) = 0;                                // 36
  virtual bool Forward37(int16_t index) = 0;                                   // 37
};

class YD_EXPORT_TYPE IHostRecord : public IHostFormatBase {
 public:
  // The record of a format on an object.
  virtual bool BindToRecordOf(KDObjectHandle object, KDObjectHandle format) = 0;      // 22
  virtual bool BindByHandle(KDObjectHandle record) = 0;                              // 23
  virtual bool GetFieldValue(int16_t index, IHostRecordItem* out, bool flag) = 0;    // 24
  virtual bool SetFieldValue(int16_t index, IHostRecordItem* value, bool flag) = 0;  // 25
  virtual bool Forward26(void* a, void* b, void* c) = 0;                             // 26
  virtual int32_t Forward27(intptr_t value) = 0;                                     // 27
};

// The factory service {197ACAC7-FC81-425B-8D1C-C4EE59E72DF5}: each creation
// fills the null pointer it is given, each release frees the object and
// clears the pointer.
class YD_EXPORT_TYPE IRecordObjectFactory : public IYDUnknown {
 public:
  virtual bool CreateFormat(IHostFormat** out) = 0;          // 3
  virtual bool CreateRecord(IHostRecord** out) = 0;          // 4
  virtual bool CreateItem(IHostRecordItem** out) = 0;        // 5
  virtual void ReleaseFormat(IHostFormat** object) = 0;      // 6
  virtual void ReleaseRecord(IHostRecord** object) = 0;      // 7
  virtual void ReleaseItem(IHostRecordItem** object) = 0;    // 8
};
