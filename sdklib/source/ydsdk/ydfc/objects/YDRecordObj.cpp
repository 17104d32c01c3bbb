// Records: field values through the host's record handler, IFC record kinds
// through the IFC support service.
#include "ydfc/objects/YDRecordObj.h"

#include "IIFCSupport.h"
#include "ObjectsHost.h"
#include "RecordShared.h"

namespace YDFC::YDObjects {
using namespace detail;

namespace {
int16_t Field(int64_t index) { return int16_t(uint16_t(index + 1)); }

// The record object answers the format's question itself.
bool IsParametric(TRecordHandler& handler) {
  return handler.GetFormatObject() && handler.GetFormatObject()->IsParametricFormat();
}
TXString FormatNameOf(KDObjectHandle record) {
  TXString name;
  TRecordHandler(record).GetName(name);
  return name;
}
KDObjectHandle NewRecord(KDObjectHandle format, KDObjectHandle object, bool viaHandler) {
  if (!format) return nullptr;
  if (viaHandler) return TFormatHandler(format).AttachRecord(object);
  KDObjectHandle own = JD_FindAuxObject(gHostCallBack, format, kTypeRecord);
  KDObjectHandle copy = JD_DuplicateObject(gHostCallBack, own);
  if (!copy) return nullptr;
  JD_AttachAuxObject(gHostCallBack, copy, object);
  KDObjectHandle last = nullptr;
  for (KDObjectHandle r = JD_FindNextAuxObject(gHostCallBack, JD_NextObject(gHostCallBack, copy), kTypeRecord); r;
       r = JD_FindNextAuxObject(gHostCallBack, JD_NextObject(gHostCallBack, r), kTypeRecord))
    last = r;
  if (last) JD_Routine111(gHostCallBack, copy, last);
  return copy;
}
}  // namespace

struct RecordAccess {
  static void WriteText(YDRecordObj& r, int64_t i, const TXString& t) { r.WriteFieldTextValue(i, t); }
};

YDRecordObj::YDRecordObj(KDObjectHandle record, int32_t kind) : YDObject(record), fKind(kind) {
  if (kind == kRecordKindDetermine)
    fKind = fHandle ? YDRecordFormatObj::DetermineKind(FormatNameOf(fHandle)) : kRecordKindOrdinary;
}
YDRecordObj::YDRecordObj(KDObjectHandle format, KDObjectHandle object, bool viaHandler, int32_t kind)
    : fKind(kind == kRecordKindDetermine ? kRecordKindOrdinary : kind) {
  if (!format) return;
  fHandle = NewRecord(format, object, viaHandler);
  if (kind == kRecordKindDetermine && fHandle) fKind = YDRecordFormatObj::DetermineKind(FormatNameOf(fHandle));
}
YDRecordObj& YDRecordObj::operator=(const YDRecordObj& other) {
  YDObject::operator=(other);
  fKind = other.fKind;
  return *this;
}

// Format level, asked through the record handler.
TXString YDRecordObj::GetFormatName() const { return FormatNameOf(fHandle); }
TXString YDRecordObj::GetFormatDisplayName() const {
  if (IsInterfaceKind()) {
    TXString text;
    ServiceRef<IIFCSupport> ifc(IID_IIFCSupport);
    if (ifc) ifc->GetFormatDisplayName(fHandle, text, KindCode());
    return text;
  }
  TRecordHandler handler(fHandle);
  if (IsParametric(handler)) {
    TaggedValueRecord v;
    TXString text;
    if (ReadProperty(fHandle, 1166, v) && v.GetText(text)) return text;
  }
  return handler.GetDisplayName();
}
bool YDRecordObj::QueryFormatText(TXString& out) const {
  if (IsInterfaceKind()) return false;
  TRecordHandler handler(fHandle);
  if (IsParametric(handler)) return false;
  return handler.Forward6(&out, nullptr, nullptr);
}
bool YDRecordObj::IsParametricFormat() const { return !IsInterfaceKind() && [&] { TRecordHandler h(fHandle); return IsParametric(h); }(); }
void YDRecordObj::SetFormatOption(bool option) {
  if (!IsInterfaceKind()) TRecordHandler(fHandle).Forward9(option);
}
int64_t YDRecordObj::GetFieldCount() const {
  uint64_t n = uint64_t(int64_t(TRecordHandler(fHandle).GetNumFields()));
  switch (fKind) {
    case kRecordKindIFC1:
      return int64_t((n - 2) / 3 + 2);
    case kRecordKindIFC2:
      return int64_t(n / 3);
    case kRecordKindIFC3:
      return 2;
    default:
      return int64_t(n);
  }
}

int64_t YDRecordObj::GetFieldIndex(const TXString& name) {
  auto hit = fCache.find(name);
  if (hit != fCache.end()) return hit->second;
  int16_t b = TRecordHandler(fHandle).GetFieldIndex(name);
  int64_t answer = -1;
  if (IsInterfaceKind()) {
    int32_t mapped = -1;
    ServiceRef<IIFCSupport> ifc(IID_IIFCSupport);
    if (ifc) ifc->MapFieldIndex(fHandle, b, mapped, KindCode());
    answer = mapped;
  } else if (b != 0) {
    answer = int64_t(b) - 1;
  }
  fCache.emplace(name, answer);
  return answer;
}
int64_t YDRecordObj::GetFieldIndexUncached(const TXString& name) const {
  if (IsInterfaceKind()) {
    ServiceRef<IIFCSupport> ifc(IID_IIFCSupport);
    return ifc ? ifc->GetFieldIndex(fHandle, name, KindCode()) : -1;
  }
  return int64_t(TRecordHandler(fHandle).GetFieldIndex(name)) - 1;
}
TXString YDRecordObj::GetFieldName(int64_t index) const {
  TXString name;
  if (IsInterfaceKind()) {
    ServiceRef<IIFCSupport> ifc(IID_IIFCSupport);
    if (ifc) ifc->GetFieldName(fHandle, int32_t(index), name, KindCode());
  } else {
    TRecordHandler(fHandle).GetFieldName(Field(index), name);
  }
  return name;
}
int16_t YDRecordObj::GetFieldType(const TXString& name) { return GetFieldTypeByIndex(GetFieldIndex(name)); }
int16_t YDRecordObj::GetFieldTypeByIndex(int64_t index) const {
  if (IsInterfaceKind()) {
    ServiceRef<IIFCSupport> ifc(IID_IIFCSupport);
    return ifc ? ifc->GetFieldType(fHandle, int32_t(index), KindCode()) : 0;
  }
  return TRecordHandler(fHandle).GetFieldType(Field(index));
}
TXString YDRecordObj::GetFieldDisplayName(int64_t index) const {
  if (IsInterfaceKind()) return GetFieldName(index);
  KDObjectHandle format = YD_SDK(KDObjectHandle(nullptr), GetObjectDefinition(fHandle));
  return YDRecordFormatObj(format, kRecordKindOrdinary).GetFieldDisplayName(index);
}
bool YDRecordObj::SetFieldDisplayName(int64_t index, const TXString& text) {
  if (IsInterfaceKind()) return false;
  TRecordHandler handler(fHandle);
  if (IsParametric(handler)) return false;
  return handler.Forward21(Field(index), intptr_t(&text));
}

namespace {
uint8_t StylePart(KDObjectHandle h, int64_t index, bool accuracy) {
  bool s = false, a = false;
  TRecordHandler(h).GetFieldFlagPair(Field(index), s, a);
  return uint8_t(accuracy ? a : s);
}
void SetStylePart(KDObjectHandle h, int64_t index, bool accuracy, uint8_t value) {
  if (index == -1) return;
  bool s = false, a = false;
  TRecordHandler handler(h);
  handler.GetFieldFlagPair(Field(index), s, a);
  (accuracy ? a : s) = value != 0;
  handler.SetFieldFlagPair(Field(index), s, a);
}
}  // namespace
uint8_t YDRecordObj::GetFieldNumStyle(const TXString& name) { return GetFieldNumStyleByIndex(GetFieldIndex(name)); }
uint8_t YDRecordObj::GetFieldNumStyleByIndex(int64_t index) const {
  return IsInterfaceKind() ? 0 : StylePart(fHandle, index, false);
}
uint8_t YDRecordObj::GetFieldAccuracy(const TXString& name) { return GetFieldAccuracyByIndex(GetFieldIndex(name)); }
uint8_t YDRecordObj::GetFieldAccuracyByIndex(int64_t index) const {
  return IsInterfaceKind() ? 0 : StylePart(fHandle, index, true);
}
void YDRecordObj::SetFieldNumStyle(const TXString& name, uint8_t style) { SetFieldNumStyleByIndex(GetFieldIndex(name), style); }
void YDRecordObj::SetFieldNumStyleByIndex(int64_t index, uint8_t style) {
  if (!IsInterfaceKind()) SetStylePart(fHandle, index, false, style);
}
void YDRecordObj::SetFieldAccuracy(const TXString& name, uint8_t accuracy) {
  SetFieldAccuracyByIndex(GetFieldIndex(name), accuracy);
}
void YDRecordObj::SetFieldAccuracyByIndex(int64_t index, uint8_t accuracy) {
  if (!IsInterfaceKind()) SetStylePart(fHandle, index, true, accuracy);
}

// Values.
namespace {
bool ReadIFCText(const YDRecordObj& r, int64_t index, TXString& text) {
  ServiceRef<IIFCSupport> ifc(IID_IIFCSupport);
  return ifc && ifc->GetFieldValueText(r.GetHandle(), int32_t(index), text,
                                       YDRecordFormatObj::GetIFCKindCode(r.GetKind())) == 0;
}
template <class Read>
void ReadValue(const YDRecordObj& r, int64_t index, Read read) {
  if (index == -1) return;
  TRecordHandler handler(r.GetHandle());
  TRecordItem item(handler.GetFieldType(Field(index)), false, false);
  if (handler.GetFieldValue(Field(index), item, false)) read(item);
}
template <class Set>
void WriteValue(const YDRecordObj& r, int64_t index, Set set) {
  if (index == -1) return;
  TRecordHandler handler(r.GetHandle());
  TRecordItem item(handler.GetFieldType(Field(index)), false, false);
  if (handler.GetFieldValue(Field(index), item, false) && set(item)) handler.SetFieldValue(Field(index), item, false);
}
template <class T>
void WriteIFC(YDRecordObj& r, int64_t index, const T& value) {
  ServiceRef<IIFCSupport> ifc(IID_IIFCSupport);
  int32_t mapped = -1;
  if (ifc && ifc->MapFieldIndex(r.GetHandle(), int32_t(index), mapped,
                                YDRecordFormatObj::GetIFCKindCode(r.GetKind())) == 0)
    RecordAccess::WriteText(r, mapped, TextOf(value));
}
}  // namespace

void YDRecordObj::WriteFieldTextValue(int64_t index, const TXString& text) {
  WriteValue(*this, index, [&](TRecordItem& item) { return item.SetTextValue(text.GetData(), text.GetLength()); });
}

int32_t YDRecordObj::GetFieldLong(const TXString& name) { return GetFieldLongByIndex(GetFieldIndex(name)); }
int32_t YDRecordObj::GetFieldLongByIndex(int64_t index) const {
  if (IsInterfaceKind()) {
    TXString text;
    return ReadIFCText(*this, index, text) ? text.atoi() : 0;
  }
  int32_t v = 0;
  ReadValue(*this, index, [&](TRecordItem& item) { item.GetValue(v); });
  return v;
}
void YDRecordObj::SetFieldLong(const TXString& name, int32_t value) { SetFieldLongByIndex(GetFieldIndex(name), value); }
void YDRecordObj::SetFieldLongByIndex(int64_t index, int32_t value) {
  if (IsInterfaceKind()) return WriteIFC(*this, index, value);
  WriteValue(*this, index, [&](TRecordItem& item) { return item.SetValue(value); });
}
bool YDRecordObj::GetFieldBool(const TXString& name) { return GetFieldBoolByIndex(GetFieldIndex(name)); }
bool YDRecordObj::GetFieldBoolByIndex(int64_t index) const {
  if (IsInterfaceKind()) {
    TXString text;
    return ReadIFCText(*this, index, text) && BoolFromText(text);
  }
  bool v = false;
  ReadValue(*this, index, [&](TRecordItem& item) { item.GetValue(v); });
  return v;
}
void YDRecordObj::SetFieldBool(const TXString& name, bool value) { SetFieldBoolByIndex(GetFieldIndex(name), value); }
void YDRecordObj::SetFieldBoolByIndex(int64_t index, bool value) {
  if (IsInterfaceKind()) return WriteIFC(*this, index, value);
  WriteValue(*this, index, [&](TRecordItem& item) { return item.SetValue(value); });
}
double YDRecordObj::GetFieldReal(const TXString& name) { return GetFieldRealByIndex(GetFieldIndex(name)); }
double YDRecordObj::GetFieldRealByIndex(int64_t index) const {
  if (IsInterfaceKind()) {
    TXString text;
    return ReadIFCText(*this, index, text) ? text.atof() : 0.0;
  }
  double v = 0;
  ReadValue(*this, index, [&](TRecordItem& item) { item.GetValue(v); });
  return v;
}
void YDRecordObj::SetFieldReal(const TXString& name, double value) { SetFieldRealByIndex(GetFieldIndex(name), value); }
void YDRecordObj::SetFieldRealByIndex(int64_t index, double value) {
  if (IsInterfaceKind()) return WriteIFC(*this, index, value);
  WriteValue(*this, index, [&](TRecordItem& item) { return item.SetValue(value); });
}
TXString YDRecordObj::GetFieldTextValue(const TXString& name) { return GetFieldTextValueByIndex(GetFieldIndex(name)); }
TXString YDRecordObj::GetFieldTextValueByIndex(int64_t index) const {
  TXString text;
  if (IsInterfaceKind()) return ReadIFCText(*this, index, text) ? text : TXString();
  ReadValue(*this, index, [&](TRecordItem& item) {
    if (!item.GetTextValue(text)) text.Clear();
  });
  return text;
}
void YDRecordObj::SetFieldTextValue(const TXString& name, const TXString& value) {
  SetFieldTextValueByIndex(GetFieldIndex(name), value);
}
void YDRecordObj::SetFieldTextValueByIndex(int64_t index, const TXString& value) {
  if (IsInterfaceKind()) return WriteIFC(*this, index, value);
  WriteValue(*this, index, [&](TRecordItem& item) { return item.SetTextValue(value); });
}
TXString YDRecordObj::GetFieldString(const TXString& name) { return GetFieldStringByIndex(GetFieldIndex(name)); }
TXString YDRecordObj::GetFieldStringByIndex(int64_t index) const {
  TXString text;
  if (IsInterfaceKind()) return ReadIFCText(*this, index, text) ? text : TXString();
  if (index == -1) return text;
  TRecordHandler handler(fHandle);
  int16_t type = handler.GetFieldType(Field(index));
  TRecordItem item(type, false, false);
  bool read = handler.GetFieldValue(Field(index), item, false);
  if (type == kFieldText) {
    if (!read || !item.GetTextValue(text)) text.Clear();
  } else if (!item.GetFormattedValue(text)) {
    text.Clear();
  }
  return text;
}
void YDRecordObj::SetFieldString(const TXString& name, const TXString& value) {
  SetFieldStringByIndex(GetFieldIndex(name), value);
}
void YDRecordObj::SetFieldStringByIndex(int64_t index, const TXString& value) {
  if (IsInterfaceKind()) {
    ServiceRef<IIFCSupport> ifc(IID_IIFCSupport);
    int32_t mapped = -1;
    if (!ifc || ifc->MapFieldIndex(fHandle, int32_t(index), mapped, KindCode()) != 0) mapped = -1;
    index = mapped;
  }
  if (index == -1) return;
  int16_t type = TRecordHandler(fHandle).GetFieldType(Field(index));
  WriteValue(*this, index, [&](TRecordItem& item) {
    return type == kFieldText ? item.SetTextValue(value.GetData(), value.GetLength()) : item.SetFormattedValue(value);
  });
}

// Choices of a value.
size_t YDRecordObj::GetFieldChoiceCount(const TXString& name) { return GetFieldChoiceCountByIndex(GetFieldIndex(name)); }
size_t YDRecordObj::GetFieldChoiceCountByIndex(int64_t index) const {
  size_t count = 0;
  if (IsInterfaceKind()) return 0;
  ReadValue(*this, index, [&](TRecordItem& item) { count = size_t(std::max(0, item.GetChoiceCount())); });
  return count;
}
void YDRecordObj::GetFieldChoice(const TXString& name, size_t i, TXString& key, TXString& text) {
  GetFieldChoiceByIndex(GetFieldIndex(name), i, key, text);
}
void YDRecordObj::GetFieldChoiceByIndex(int64_t index, size_t i, TXString& key, TXString& text) const {
  if (IsInterfaceKind()) return;
  ReadValue(*this, index, [&](TRecordItem& item) { item.GetChoice(int32_t(i), key, text); });
}
void YDRecordObj::GetFieldChoices(const TXString& name, ChoiceList& list) { GetFieldChoicesByIndex(GetFieldIndex(name), list); }
void YDRecordObj::GetFieldChoicesByIndex(int64_t index, ChoiceList& list) const {
  list.clear();
  if (IsInterfaceKind()) return;
  ReadValue(*this, index, [&](TRecordItem& item) {
    for (int32_t k = 0, n = item.GetChoiceCount(); k < n; ++k) {
      TXString key, text;
      item.GetChoice(k, key, text);
      list.emplace_back(key, text);
    }
  });
}
void YDRecordObj::ClearFieldChoices(const TXString& name) { ClearFieldChoicesByIndex(GetFieldIndex(name)); }
void YDRecordObj::ClearFieldChoicesByIndex(int64_t index) {
  if (!IsInterfaceKind()) WriteValue(*this, index, [](TRecordItem& item) { return item.ClearChoices(); });
}
void YDRecordObj::AddFieldChoice(const TXString& name, const TXString& choice, bool flag) {
  AddFieldChoiceByIndex(GetFieldIndex(name), choice, flag);
}
void YDRecordObj::AddFieldChoiceByIndex(int64_t index, const TXString& choice, bool flag) {
  if (!IsInterfaceKind())
    WriteValue(*this, index, [&](TRecordItem& item) { return AddChoice(item, choice, flag); });
}

// Static forms.
bool YDRecordObj::IsRecordObject(KDObjectHandle h) { return TypeOf(h) == kTypeRecord; }
bool YDRecordObj::IsRecordOfFormat(KDObjectHandle h, const TXString& name) {
  return IsRecordObject(h) && FormatNameOf(h).EqualNoCase(name);
}
KDObjectHandle YDRecordObj::FindRecordByFormatName(KDObjectHandle object, const TXString& name) {
  if (!object) return nullptr;
  YDObject owner(object);
  for (KDObjectHandle r = owner.FindAuxObjectOfType(kTypeRecord); r; r = owner.FindAuxObjectOfType(kTypeRecord, r)) {
    if (TypeOf(r) != kTypeRecord) return nullptr;
    if (FormatNameOf(r).EqualNoCase(name)) return r;
  }
  return nullptr;
}
bool YDRecordObj::IsIFCRecord(KDObjectHandle h) {
  if (!IsRecordObject(h)) return false;
  TXString name;
  YD_SDK_DO(GetObjectName(gSDK->GetObjectDefinition(h), name));
  return YDRecordFormatObj::IsIFCFormatName(name);
}
bool YDRecordObj::IsIFCRecordOfEntity(KDObjectHandle h, const TXString& name, int32_t mode) {
  return IsRecordObject(h) &&
         YDRecordFormatObj::IsIFCFormatOfEntity(YD_SDK(KDObjectHandle(nullptr), GetObjectDefinition(h)), name, mode);
}
void YDRecordObj::GetAttachedIFCRecords(std::vector<KDObjectHandle>& out) const { GetAttachedIFCRecords(fHandle, out); }
void YDRecordObj::GetAttachedIFCRecords(KDObjectHandle record, std::vector<KDObjectHandle>& out) {
  out.clear();
  IIFCSupport* ifc = QueryCachedInterface_E2B50992_2(&gIFCSupport);
  auto isIFC = [&](KDObjectHandle r) {
    int32_t kind = 0;
    return ifc->GetFormatKind(FormatNameOf(r), kind) == 0 && kind != 0;
  };
  if (!ifc || !IsRecordObject(record) || !isIFC(record)) return;
  YDObject owner(record);
  for (KDObjectHandle r = owner.FindAuxObjectOfType(kTypeRecord); r; r = owner.FindAuxObjectOfType(kTypeRecord, r))
    if (isIFC(r)) out.push_back(r);
}

}  // namespace YDFC::YDObjects
