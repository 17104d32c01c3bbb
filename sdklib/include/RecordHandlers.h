// Record and format handlers: small owners of the host objects of the record
// object factory. Every operation forwards to one slot of the held host
// object and answers its result unchanged. Field indexes are 1-based.
#pragma once

#include <cstdint>

#include "RecordObjects.h"
#include "TXStringFwd.h"

// One field value, owning its host item.
class TRecordItem {
 public:
  TRecordItem(int16_t type, bool flag1, bool flag2);
  TRecordItem(const TRecordItem& other);
  TRecordItem& operator=(const TRecordItem& other);
  virtual ~TRecordItem();

  IHostRecordItem* GetHostItem() const { return fItem; }
  int16_t GetFieldType() const;
  bool GetTextValue(TXString& out) const;
  bool GetValue(double& out) const;
  bool GetValue(bool& out) const;
  bool GetPairValue(int32_t& first, int32_t& second) const;
  bool GetValue(int32_t& out) const;
  bool GetFormattedValue(TXString& out) const;
  bool Forward10(void* a, void* b, void* c);
  bool SetTextValue(const char16_t* units, size_t count);
  bool SetTextValue(const TXString& text);
  bool SetValue(double value);
  bool SetValue(bool value);
  bool SetPairValue(int32_t first, int32_t second);
  bool SetValue(int32_t value);
  bool SetFormattedValue(const TXString& text);
  // Gives a real item its field's number style and accuracy, so that the
  // text SetFormattedValue reads is taken in that style.
  void SetNumberStyle(uint8_t style, uint8_t accuracy);
  bool Forward18(void* a, void* b, void* c);
  int32_t GetChoiceCount() const;
  bool GetChoice(int32_t index, TXString& key, TXString& text) const;
  bool ClearChoices();
  bool SetChoices(const TXStringArray& keysAndTexts, bool flag);

 private:
  IHostRecordItem* fItem = nullptr;
};

// Read access to a format or a record.
class TFormatBase {
 public:
  TFormatBase() = default;
  explicit TFormatBase(KDObjectHandle format);
  TFormatBase(const TFormatBase&) = delete;
  // Copies nothing: the target lets go of what it holds and stays unbound.
  TFormatBase& operator=(const TFormatBase& other);
  virtual ~TFormatBase();

  void SetFormatObject(IHostFormatBase* object) { fObject = object; }
  IHostFormatBase* GetFormatObject() const { return fObject; }

  TXString& GetName(TXString& out);
  int16_t GetNumFields();
  bool GetFieldName(int16_t index, TXString& out);
  int16_t GetFieldIndex(const TXString& name) const;
  int16_t GetFieldType(int16_t index);
  bool Forward6(void* a, void* b, void* c);
  bool GetFieldFlagPair(int16_t index, uint8_t& first, uint8_t& second);
  bool SetFieldFlagPair(int16_t index, uint8_t first, uint8_t second);
  bool Forward9(bool flag);
  bool Forward11(void* a, void* b, void* c);
  int16_t Forward12();
  bool Forward13(void* a, void* b, void* c);
  int32_t Forward14(void* a, void* b, void* c);
  bool Forward15(int32_t value);
  bool Forward16();
  // Slots 15 and 16: whether the format is hidden from the user's lists.
  bool SetHidden(bool hidden) { return Forward15(hidden ? 1 : 0); }
  bool IsHidden() { return Forward16(); }
  bool Forward17(void* a, void* b, void* c);
  TXString GetDisplayName();
  bool Forward19(intptr_t value);
  bool Forward20(int16_t index, TXString& out);
  bool Forward21(int16_t index, intptr_t value);

 protected:
  void Unbind();
  IHostFormatBase* fObject = nullptr;  // borrowed: the object that answers
  IHostFormat* fOwnFormat = nullptr;   // made by this base, owned
};

// The record of an object.
class TRecordHandler : public TFormatBase {
 public:
  explicit TRecordHandler(KDObjectHandle record);
  TRecordHandler(KDObjectHandle object, KDObjectHandle format);
  TRecordHandler& operator=(const TRecordHandler& other);
  ~TRecordHandler() override;

  bool GetFieldValue(int16_t index, TRecordItem& item, bool flag = false);
  bool SetFieldValue(int16_t index, TRecordItem& item, bool flag = false);
  bool Forward26(void* a, void* b, void* c);
  // Binds a temporary handler to the record and answers its slot 27.
  static int32_t Forward27(KDObjectHandle record, intptr_t value);

 private:
  IHostRecord* fRecord = nullptr;
};

// A record format with its field definitions and defaults.
class TFormatHandler : public TFormatBase {
 public:
  explicit TFormatHandler(KDObjectHandle format);
  explicit TFormatHandler(const TXString& name);
  TFormatHandler(KDObjectHandle object, bool parametricOnly);
  TFormatHandler& operator=(const TFormatHandler& other);
  ~TFormatHandler() override;

  bool IsParametricFormat();
  // Slot 12: the 16-bit value of a parametric format (the version it was
  // saved with); ask IsParametricFormat first.
  int16_t GetParametricVersion();
  bool Forward25();
  int16_t AddField(const TXString& name, TRecordItem& typeAndDefault, bool flag = false);
  bool DeleteField(int16_t index);
  bool GetFieldDefault(int16_t index, TRecordItem& out);
  bool SetFieldDefault(int16_t index, TRecordItem& value);
  bool DetachRecord(KDObjectHandle object);
  KDObjectHandle AttachRecord(KDObjectHandle object);
  // Removes the object's record of this format.
  bool RemoveFromObject(KDObjectHandle object) { return DetachRecord(object); }
  // The KX library's names for the two host operations: the record now
  // attached (null when the host refused), and the removal of the object's
  // record of this format.
  KDObjectHandle AttachToObject(KDObjectHandle object) { return AttachRecord(object); }
  bool DetachFromObject(KDObjectHandle object) { return DetachRecord(object); }
  bool Forward32(void* a, void* b, void* c);
  bool Forward34();
  // The KX library's name for slot 34: a boolean state of the format that
  // the host keeps.
  bool GetFormatFlag() { return Forward34(); }
  int16_t Forward35(intptr_t a, intptr_t b, intptr_t c);
  int16_t Forward36(int16_t index);
  bool Forward37(int16_t index);

 private:
  IHostFormat* fFormat = nullptr;
};
