// A record format of the document (host type 47): the named, typed fields
// with their defaults that the host attaches to objects as records. Formats
// the host's IFC support service classifies as IFC record kinds go through
// that service; the rest through the host's format handler.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "TXString.h"
#include "TXStringArray.h"
#include "ydfc/objects/FieldNameCache.h"
#include "ydfc/objects/YDObject.h"

namespace YDFC::YDObjects {

// Pairs of a choice's key and display text.
using ChoiceList = std::vector<std::pair<TXString, TXString>>;

// 1 ordinary or parametric; 2, 3 and 4 the IFC record kinds (service codes 1
// to 3). Kind 0 at construction asks the service.
enum RecordKind : int32_t {
  kRecordKindDetermine = 0,
  kRecordKindOrdinary = 1,
  kRecordKindIFC1 = 2,
  kRecordKindIFC2 = 3,
  kRecordKindIFC3 = 4,
};

class YDRecordFormatObj : public YDObject {
 public:
  YDRecordFormatObj(KDObjectHandle format, int32_t kind);
  // The format of that name, which the host creates when none exists.
  YDRecordFormatObj(const TXString& name, int32_t kind);
  // Copies handle and kind; the copy's cache starts empty.
  YDRecordFormatObj(const YDRecordFormatObj& other) : YDObject(other), fKind(other.fKind) {}
  // Keeps this wrapper's cache.
  YDRecordFormatObj& operator=(const YDRecordFormatObj& other);
  ~YDRecordFormatObj() override { fCache.clear(); }

  int32_t GetKind() const { return fKind; }
  bool IsIFCKind() const { return fKind >= kRecordKindIFC1 && fKind <= kRecordKindIFC3; }

  TXString GetFormatName() const;
  TXString GetFormatDisplayName() const;
  bool IsParametricFormat() const;
  int64_t GetFieldCount() const;
  bool QueryFormatText(TXString& out) const;
  void SetFormatOption(bool option);
  bool GetFormatVariable900() const;
  void SetFormatVariable900(bool value);
  // The same two calls under the names the irrigation data model uses for
  // them: host format operation 9, and object variable 900 of the format.
  void SetFormatFlag9(bool option) { SetFormatOption(option); }
  void SetObjectVariable900(bool value) { SetFormatVariable900(value); }
  bool GetFormatStateFlag() const;
  // False for the formats the host keeps out of its record lists, and for
  // the IFC kinds.
  bool IsFormatVisible() const;
  int64_t AddFieldFromSpec(const TXString& spec, int32_t value, void* pointer);

  // Each answers the new field's 0-based index, -1 when it was not added.
  int64_t AddFieldInteger(const TXString& name, int32_t value, bool flag = false);
  int64_t AddFieldBoolean(const TXString& name, bool value, bool flag = false);
  int64_t AddFieldReal(const TXString& name, double value, bool flag = false);
  // A coordinate/distance field (type 7) and the angle, area and volume
  // fields (types 20, 21, 22).
  int64_t AddFieldRealKind7(const TXString& name, double value, bool flag = false);
  int64_t AddFieldRealKind20(const TXString& name, double value, bool flag = false);
  int64_t AddFieldRealKind21(const TXString& name, double value, bool flag = false);
  int64_t AddFieldRealKind22(const TXString& name, double value, bool flag = false);
  int64_t AddFieldText(const TXString& name, const TXString& value, bool flag = false);
  // A pop-up field (type 8) and a class pop-up field (type 18).
  int64_t AddFieldTextKind8(const TXString& name, const TXString& value, bool flag = false);
  int64_t AddFieldTextKind18(const TXString& name, const TXString& value, bool flag = false);
  // False when the field is absent or for the IFC kinds.
  bool DeleteFieldByName(const TXString& name);
  // The same adders and the deletion under the names of what the fields hold.
  int64_t AddFieldCoordDisp(const TXString& name, double value, bool flag = false) {
    return AddFieldRealKind7(name, value, flag);
  }
  int64_t AddFieldAngle(const TXString& name, double value, bool flag = false) {
    return AddFieldRealKind20(name, value, flag);
  }
  int64_t AddFieldArea(const TXString& name, double value, bool flag = false) {
    return AddFieldRealKind21(name, value, flag);
  }
  int64_t AddFieldVolume(const TXString& name, double value, bool flag = false) {
    return AddFieldRealKind22(name, value, flag);
  }
  int64_t AddFieldPopup(const TXString& name, const TXString& value, bool flag = false) {
    return AddFieldTextKind8(name, value, flag);
  }
  int64_t AddFieldClassPopup(const TXString& name, const TXString& value, bool flag = false) {
    return AddFieldTextKind18(name, value, flag);
  }
  bool DeleteField(const TXString& name) { return DeleteFieldByName(name); }
  void DeleteFieldByIndex(int64_t index);

  // Cached by name; a name once answered -1 keeps answering -1.
  int64_t GetFieldIndex(const TXString& name);
  int64_t GetFieldIndexUncached(const TXString& name) const;
  TXString GetFieldName(int64_t index) const;
  int16_t GetFieldType(const TXString& name);
  int16_t GetFieldTypeByIndex(int64_t index) const;
  TXString GetFieldDisplayName(int64_t index) const;
  // The field's label under the name the data tag's rows ask it by.
  TXString GetFieldLabel(int64_t index) const { return GetFieldDisplayName(index); }
  bool SetFieldDisplayName(int64_t index, const TXString& text);
  int64_t GetLinkedFieldIndex(const TXString& name);
  int64_t GetLinkedFieldIndexByIndex(int64_t index) const;
  bool GetFieldStateFlag(int64_t index) const;
  // The host's field editor on field i; true when the user confirmed.
  bool EditFieldDefinition(int64_t index) { return GetFieldStateFlag(index); }

  // Defaults.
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

  // Pop-up choices of a default; localized choices of a parametric format
  // come from the defining plug-in's parameters provider.
  size_t GetFieldChoiceCount(const TXString& name, bool localized);
  size_t GetFieldChoiceCountByIndex(int64_t index, bool localized) const;
  void GetFieldChoice(const TXString& name, size_t i, TXString& key, TXString& text, bool localized);
  void GetFieldChoiceByIndex(int64_t index, size_t i, TXString& key, TXString& text, bool localized) const;
  void GetFieldChoices(const TXString& name, ChoiceList& list, bool localized);
  void GetFieldChoicesByIndex(int64_t index, ChoiceList& list, bool localized) const;
  // The display text of the first choice whose key equals the key, case
  // ignored; empty when none.
  TXString GetFieldChoiceText(const TXString& name, const TXString& key);
  void ClearFieldChoices(const TXString& name);
  void ClearFieldChoicesByIndex(int64_t index);
  void AddFieldChoice(const TXString& name, const TXString& choice, bool flag);
  void AddFieldChoiceByIndex(int64_t index, const TXString& choice, bool flag);
  // Replaces the field's choices: key, display text, key, display text, ...
  void SetFieldChoices(const TXString& name, const TXStringArray& keysAndTexts, bool flag);
  void SetFieldChoicesByIndex(int64_t index, const TXStringArray& keysAndTexts, bool flag);

  uint8_t GetFieldNumStyle(const TXString& name);
  // The field's two flags, by index: the first is how its numbers show
  // (the number style), the second their accuracy. Index -1 does nothing;
  // setting one keeps the other.
  uint8_t GetFieldFirstFlagByIndex(int64_t index) const;
  uint8_t GetFieldSecondFlagByIndex(int64_t index) const;
  void SetFieldFirstFlagByIndex(int64_t index, uint8_t style);
  void SetFieldSecondFlagByIndex(int64_t index, uint8_t accuracy);
  uint8_t GetFieldNumStyleByIndex(int64_t index) const { return GetFieldFirstFlagByIndex(index); }
  uint8_t GetFieldAccuracy(const TXString& name);
  // The number style and the precision of a field under the names the data
  // tag's rows ask them by.
  uint8_t GetFieldNumberStyle(const TXString& name) { return GetFieldNumStyle(name); }
  uint8_t GetFieldPrecision(const TXString& name) { return GetFieldAccuracy(name); }
  uint8_t GetFieldAccuracyByIndex(int64_t index) const { return GetFieldSecondFlagByIndex(index); }
  void SetFieldNumStyle(const TXString& name, uint8_t style);
  void SetFieldNumStyleByIndex(int64_t index, uint8_t style) { SetFieldFirstFlagByIndex(index, style); }
  void SetFieldAccuracy(const TXString& name, uint8_t accuracy);
  void SetFieldAccuracyByIndex(int64_t index, uint8_t accuracy) { SetFieldSecondFlagByIndex(index, accuracy); }

  static bool IsRecordFormatObject(KDObjectHandle h);
  static bool IsRecordFormatNamed(KDObjectHandle h, const TXString& name);
  static KDObjectHandle GetRecordFormatHandle(const TXString& name);
  // Has the host delete a record format; false when the handle is none.
  static bool DeleteRecordFormat(KDObjectHandle h);
  static void ApplyFormatUpdate(KDObjectHandle h);
  static bool IsIFCFormatName(const TXString& name);
  static bool IsIFCFormatObject(KDObjectHandle h);
  static bool IsIFCFormatOfEntity(KDObjectHandle h, const TXString& name, int32_t mode);
  static int32_t GetIFCKindCode(int32_t kind);
  // Kind 1, or the IFC kind the service gives the format's name.
  static int32_t DetermineKind(const TXString& formatName);

 private:
  void WriteFieldTextValue(int64_t index, const TXString& text);
  int32_t KindCode() const { return GetIFCKindCode(fKind); }

  FieldNameCache fCache;
  int32_t fKind = kRecordKindOrdinary;
};

}  // namespace YDFC::YDObjects
