// A record (host type 48): an instance of a record format attached to an
// object, holding a current value for each field. The twin of
// YDRecordFormatObj, on values instead of defaults.
#pragma once

#include <vector>

#include "ydfc/objects/YDRecordFormatObj.h"

namespace YDFC::YDObjects {

class YDRecordObj : public YDObject {
 public:
  YDRecordObj(KDObjectHandle record, int32_t kind);
  // A new record of the format on the object: through the format handler,
  // or as a copy of the format's own record placed behind the object's last
  // record. No handle when the format is null or the host makes none.
  YDRecordObj(KDObjectHandle format, KDObjectHandle object, bool viaHandler, int32_t kind);
  YDRecordObj(const YDRecordObj& other) : YDObject(other), fKind(other.fKind) {}
  YDRecordObj& operator=(const YDRecordObj& other);
  ~YDRecordObj() override { fCache.clear(); }

  int32_t GetKind() const { return fKind; }
  bool IsInterfaceKind() const { return fKind >= kRecordKindIFC1 && fKind <= kRecordKindIFC3; }

  TXString GetFormatName() const;
  TXString GetFormatDisplayName() const;
  bool QueryFormatText(TXString& out) const;
  bool IsParametricFormat() const;
  void SetFormatOption(bool option);
  // The fields as the record's kind shows them.
  int64_t GetFieldCount() const;

  int64_t GetFieldIndex(const TXString& name);
  int64_t GetFieldIndexUncached(const TXString& name) const;
  TXString GetFieldName(int64_t index) const;
  int16_t GetFieldType(const TXString& name);
  int16_t GetFieldTypeByIndex(int64_t index) const;
  TXString GetFieldDisplayName(int64_t index) const;
  bool SetFieldDisplayName(int64_t index, const TXString& text);
  uint8_t GetFieldNumStyle(const TXString& name);
  uint8_t GetFieldNumStyleByIndex(int64_t index) const;
  uint8_t GetFieldAccuracy(const TXString& name);
  uint8_t GetFieldAccuracyByIndex(int64_t index) const;
  void SetFieldNumStyle(const TXString& name, uint8_t style);
  void SetFieldNumStyleByIndex(int64_t index, uint8_t style);
  void SetFieldAccuracy(const TXString& name, uint8_t accuracy);
  void SetFieldAccuracyByIndex(int64_t index, uint8_t accuracy);

  int32_t GetFieldLong(const TXString& name);
  int32_t GetFieldLongByIndex(int64_t index) const;
  void SetFieldLong(const TXString& name, int32_t value);
  void SetFieldLongByIndex(int64_t index, int32_t value);
  bool GetFieldBool(const TXString& name);
  bool GetFieldBoolByIndex(int64_t index) const;
  void SetFieldBool(const TXString& name, bool value);
  void SetFieldBoolByIndex(int64_t index, bool value);
  double GetFieldReal(const TXString& name);
  double GetFieldRealByIndex(int64_t index) const;
  void SetFieldReal(const TXString& name, double value);
  void SetFieldRealByIndex(int64_t index, double value);
  TXString GetFieldTextValue(const TXString& name);
  TXString GetFieldTextValueByIndex(int64_t index) const;
  void SetFieldTextValue(const TXString& name, const TXString& value);
  void SetFieldTextValueByIndex(int64_t index, const TXString& value);
  TXString GetFieldString(const TXString& name);
  TXString GetFieldStringByIndex(int64_t index) const;
  void SetFieldString(const TXString& name, const TXString& value);
  void SetFieldStringByIndex(int64_t index, const TXString& value);

  size_t GetFieldChoiceCount(const TXString& name);
  size_t GetFieldChoiceCountByIndex(int64_t index) const;
  void GetFieldChoice(const TXString& name, size_t i, TXString& key, TXString& text);
  void GetFieldChoiceByIndex(int64_t index, size_t i, TXString& key, TXString& text) const;
  void GetFieldChoices(const TXString& name, ChoiceList& list);
  void GetFieldChoicesByIndex(int64_t index, ChoiceList& list) const;
  void ClearFieldChoices(const TXString& name);
  void ClearFieldChoicesByIndex(int64_t index);
  void AddFieldChoice(const TXString& name, const TXString& choice, bool flag);
  void AddFieldChoiceByIndex(int64_t index, const TXString& choice, bool flag);

  // The IFC records attached to this IFC record.
  void GetAttachedIFCRecords(std::vector<KDObjectHandle>& out) const;

  static bool IsRecordObject(KDObjectHandle h);
  static bool IsRecordOfFormat(KDObjectHandle h, const TXString& name);
  static KDObjectHandle FindRecordByFormatName(KDObjectHandle object, const TXString& name);
  static bool IsIFCRecord(KDObjectHandle h);
  static bool IsIFCRecordOfEntity(KDObjectHandle h, const TXString& name, int32_t mode);
  static void GetAttachedIFCRecords(KDObjectHandle record, std::vector<KDObjectHandle>& out);

 private:
  void WriteFieldTextValue(int64_t index, const TXString& text);
  int32_t KindCode() const { return YDRecordFormatObj::GetIFCKindCode(fKind); }

  FieldNameCache fCache;
  int32_t fKind = kRecordKindOrdinary;
};

}  // namespace YDFC::YDObjects
