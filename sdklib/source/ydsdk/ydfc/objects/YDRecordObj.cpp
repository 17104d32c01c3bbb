// Records: field values through the host's record handler, IFC record kinds
// through the IFC support service.
#include "ydfc/objects/YDRecordObj.h"

#include "IIFCSupport.h"
#include "ObjectsHost.h"
#include "RecordShared.h"
#include "ydfc/objects/ParamsProviderAccess.h"

namespace YDFC::YDObjects {
using namespace detail;

namespace {
// Callers count fields from zero in 64 bits, while the handler's field calls take this 16-bit
// number, so an index goes through here on its way to the handler. The IFC service calls below
// take the caller's index directly.
int16_t Field(int64_t index) { return FieldOf(index); }
// Built afresh for each call from the current handle and kind, so a record that has been assigned
// over is read through its new handle. The by-index value, style and choice methods below all go
// through it.
FieldValues<RecordStore> Values(const YDRecordObj& r) {
  return FieldValues<RecordStore>(r.GetHandle(), YDRecordFormatObj::GetIFCKindCode(r.GetKind()));
}

// The record object answers the format's question itself.
bool IsParametric(TRecordHandler& handler) {
  // A record whose handler has no format object counts as not parametric.
  return handler.GetFormatObject() && handler.GetFormatObject()->IsParametricFormat();
}
TXString FormatNameOf(KDObjectHandle record) {
  TXString name;
  TRecordHandler(record).GetName(name);
  return name;
}
// With viaHandler the format's handler makes and attaches the record. Otherwise the format's own
// record is found, duplicated and attached to the object, so the new record starts with the values
// held there.
KDObjectHandle NewRecord(KDObjectHandle format, KDObjectHandle object, bool viaHandler) {
  if (!format) return nullptr;
  if (viaHandler) return TFormatHandler(format).AttachRecord(object);
  KDObjectHandle own = JD_FindAuxObject(gHostCallBack, format, kTypeRecord);
  KDObjectHandle copy = JD_DuplicateObject(gHostCallBack, own);
  // Without a copy there is nothing to attach, and the null tells the constructor that no record
  // was made.
  if (!copy) return nullptr;
  JD_AttachAuxObject(gHostCallBack, copy, object);
  KDObjectHandle last = nullptr;
  // Walks the records that follow the copy in the object's list and keeps the last one. With copy,
  // R1, another object and R2 in that order, last ends as R2.
  for (KDObjectHandle r = JD_FindNextAuxObject(gHostCallBack, JD_NextObject(gHostCallBack, copy), kTypeRecord); r;
       r = JD_FindNextAuxObject(gHostCallBack, JD_NextObject(gHostCallBack, r), kTypeRecord))
    last = r;
  // When no record follows the copy, last is still null and the call is skipped.
  if (last) JD_Routine111(gHostCallBack, copy, last);
  return copy;
}
}  // namespace

YDRecordObj::YDRecordObj(KDObjectHandle record, int32_t kind) : YDObject(record), fKind(kind) {
  // An undetermined kind is worked out from the format's name. A null handle has no name to ask
  // for, so it becomes ordinary.
  if (kind == kRecordKindDetermine)
    fKind = fHandle ? YDRecordFormatObj::DetermineKind(FormatNameOf(fHandle)) : kRecordKindOrdinary;
}
// Two texts differ on this constructor: the data tool's callers read it as
// (object, format, attach = true, kind 0) finding the object's record of
// that format or attaching one, the record wrapper's own text gives it as
// (format, object, viaHandler, kind) always making a new record. The
// wrapper's text defines it; callers find an existing record first.
YDRecordObj::YDRecordObj(KDObjectHandle format, KDObjectHandle object, bool viaHandler, int32_t kind)
    : fKind(kind == kRecordKindDetermine ? kRecordKindOrdinary : kind) {
  // Without a format the object stays empty, with the kind set by the initializer.
  if (!format) return;
  fHandle = NewRecord(format, object, viaHandler);
  // The kind can be worked out only now, because the name is read from the record just made. If
  // none was made, the ordinary kind from the initializer stands.
  if (kind == kRecordKindDetermine && fHandle) fKind = YDRecordFormatObj::DetermineKind(FormatNameOf(fHandle));
}
YDRecordObj& YDRecordObj::operator=(const YDRecordObj& other) {
  YDObject::operator=(other);
  fKind = other.fKind;
  return *this;
}

// Format level, asked through the record handler.
TXString YDRecordObj::GetFormatName() const { return FormatNameOf(fHandle); }
// Three sources are tried by kind: the IFC service for interface kinds, a property for parametric
// formats, and the handler for the rest. An interface kind returns at once, with an empty text
// when the service is missing.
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
    // A property that can't be read or doesn't give text is no error; the handler's display name
    // below answers instead.
    if (ReadProperty(fHandle, 1166, v) && v.GetText(text)) return text;
  }
  return handler.GetDisplayName();
}
// False for interface kinds and parametric formats, and out is then left as the caller passed it.
bool YDRecordObj::QueryFormatText(TXString& out) const {
  if (IsInterfaceKind()) return false;
  TRecordHandler handler(fHandle);
  if (IsParametric(handler)) return false;
  return handler.Forward6(&out, nullptr, nullptr);
}
// The lambda gives the handler a name, since IsParametric takes it by non-const reference and a
// temporary would not bind. It runs only when the kind is not an interface kind.
bool YDRecordObj::IsParametricFormat() const { return !IsInterfaceKind() && [&] { TRecordHandler h(fHandle); return IsParametric(h); }(); }
void YDRecordObj::SetFormatOption(bool option) {
  if (!IsInterfaceKind()) TRecordHandler(fHandle).Forward9(option);
}
// Starts from the handler's raw field count, which for the IFC kinds is larger than the count
// callers should loop over.
int64_t YDRecordObj::GetFieldCount() const {
  uint64_t n = uint64_t(int64_t(TRecordHandler(fHandle).GetNumFields()));
  switch (fKind) {
    case kRecordKindIFC1:
      // Two fields count singly and the rest in groups of three: 11 raw fields give (11 - 2) / 3 +
      // 2 = 5.
      return int64_t((n - 2) / 3 + 2);
    case kRecordKindIFC2:
      // All fields come in groups of three here, so 9 raw fields give 3.
      return int64_t(n / 3);
    case kRecordKindIFC3:
      // Fixed at two, whatever the handler counted.
      return 2;
    default:
      return int64_t(n);
  }
}

// Goes through the record's fCache. The accessors that take a name call this first and then their
// by-index form, so a caller with many reads of one field can look the index up once and use the
// by-index forms.
int64_t YDRecordObj::GetFieldIndex(const TXString& name) { return Values(*this).CachedIndex(fCache, name); }
int64_t YDRecordObj::GetFieldIndexUncached(const TXString& name) const {
  if (IsInterfaceKind()) {
    ServiceRef<IIFCSupport> ifc(IID_IIFCSupport);
    // A missing service gives -1, the same value the handler path gives for a handler result of 0.
    return ifc ? ifc->GetFieldIndex(fHandle, name, KindCode()) : -1;
  }
  // The handler's number less one makes the index zero-based: its field 1 is index 0 here, and a
  // result of 0 becomes -1.
  return int64_t(TRecordHandler(fHandle).GetFieldIndex(name)) - 1;
}
TXString YDRecordObj::GetFieldName(int64_t index) const {
  TXString name;
  if (IsInterfaceKind()) {
    ServiceRef<IIFCSupport> ifc(IID_IIFCSupport);
    // Without the service the name stays empty.
    if (ifc) ifc->GetFieldName(fHandle, int32_t(index), name, KindCode());
  } else {
    TRecordHandler(fHandle).GetFieldName(Field(index), name);
  }
  return name;
}
// What an unknown name yields is decided by the by-index form, which gets the looked-up index as
// it is.
int16_t YDRecordObj::GetFieldType(const TXString& name) { return GetFieldTypeByIndex(GetFieldIndex(name)); }
int16_t YDRecordObj::GetFieldTypeByIndex(int64_t index) const {
  if (IsInterfaceKind()) {
    ServiceRef<IIFCSupport> ifc(IID_IIFCSupport);
    // Type 0 stands for the answer when the service is missing.
    return ifc ? ifc->GetFieldType(fHandle, int32_t(index), KindCode()) : 0;
  }
  return TRecordHandler(fHandle).GetFieldType(Field(index));
}
TXString YDRecordObj::GetFieldDisplayName(int64_t index) const {
  if (IsInterfaceKind()) return GetFieldName(index);
  TRecordHandler handler(fHandle);
  if (IsParametric(handler)) {
    TXString localized;
    // The provider's localized name wins for a parametric format; without one the field's plain
    // name is shown, so the caller still gets a usable label.
    if (ParamsProviderAccess::LocalizedName(fHandle, size_t(index), localized)) return localized;
    return GetFieldName(index);
  }
  TXString text;
  handler.Forward20(Field(index), text);
  return text;
}
// Refused with false for interface kinds and parametric formats, the two cases whose display names
// GetFieldDisplayName takes from elsewhere than the handler.
bool YDRecordObj::SetFieldDisplayName(int64_t index, const TXString& text) {
  if (IsInterfaceKind()) return false;
  TRecordHandler handler(fHandle);
  if (IsParametric(handler)) return false;
  // The handler receives the address of the text as an integer, so the text must outlive the call.
  return handler.Forward21(Field(index), intptr_t(&text));
}

uint8_t YDRecordObj::GetFieldNumStyle(const TXString& name) { return GetFieldNumStyleByIndex(GetFieldIndex(name)); }
// Style and accuracy share one accessor: false picks the number style, true the accuracy. The
// setters below use the same flag, and swapping it would exchange the two.
uint8_t YDRecordObj::GetFieldNumStyleByIndex(int64_t index) const { return Values(*this).StylePart(index, false); }
uint8_t YDRecordObj::GetFieldAccuracy(const TXString& name) { return GetFieldAccuracyByIndex(GetFieldIndex(name)); }
uint8_t YDRecordObj::GetFieldAccuracyByIndex(int64_t index) const { return Values(*this).StylePart(index, true); }
void YDRecordObj::SetFieldNumStyle(const TXString& name, uint8_t style) { SetFieldNumStyleByIndex(GetFieldIndex(name), style); }
void YDRecordObj::SetFieldNumStyleByIndex(int64_t index, uint8_t style) { Values(*this).SetStylePart(index, false, style); }
void YDRecordObj::SetFieldAccuracy(const TXString& name, uint8_t accuracy) {
  SetFieldAccuracyByIndex(GetFieldIndex(name), accuracy);
}
void YDRecordObj::SetFieldAccuracyByIndex(int64_t index, uint8_t accuracy) {
  Values(*this).SetStylePart(index, true, accuracy);
}

// Values.
void YDRecordObj::WriteFieldTextValue(int64_t index, const TXString& text) { Values(*this).WriteText(index, text); }

int32_t YDRecordObj::GetFieldLong(const TXString& name) { return GetFieldLongByIndex(GetFieldIndex(name)); }
int32_t YDRecordObj::GetFieldLongByIndex(int64_t index) const { return Values(*this).Long(index); }
void YDRecordObj::SetFieldLong(const TXString& name, int32_t value) { SetFieldLongByIndex(GetFieldIndex(name), value); }
// The value reaches SetTyped in its own C++ type, as in the bool and real setters; converting it
// beforehand would change which type is stored.
void YDRecordObj::SetFieldLongByIndex(int64_t index, int32_t value) { Values(*this).SetTyped(index, value); }
bool YDRecordObj::GetFieldBool(const TXString& name) { return GetFieldBoolByIndex(GetFieldIndex(name)); }
bool YDRecordObj::GetFieldBoolByIndex(int64_t index) const { return Values(*this).Bool(index); }
void YDRecordObj::SetFieldBool(const TXString& name, bool value) { SetFieldBoolByIndex(GetFieldIndex(name), value); }
void YDRecordObj::SetFieldBoolByIndex(int64_t index, bool value) { Values(*this).SetTyped(index, value); }
double YDRecordObj::GetFieldReal(const TXString& name) { return GetFieldRealByIndex(GetFieldIndex(name)); }
double YDRecordObj::GetFieldRealByIndex(int64_t index) const { return Values(*this).Real(index); }
void YDRecordObj::SetFieldReal(const TXString& name, double value) { SetFieldRealByIndex(GetFieldIndex(name), value); }
void YDRecordObj::SetFieldRealByIndex(int64_t index, double value) { Values(*this).SetTyped(index, value); }
TXString YDRecordObj::GetFieldTextValue(const TXString& name) { return GetFieldTextValueByIndex(GetFieldIndex(name)); }
TXString YDRecordObj::GetFieldTextValueByIndex(int64_t index) const { return Values(*this).TextValue(index); }
void YDRecordObj::SetFieldTextValue(const TXString& name, const TXString& value) {
  SetFieldTextValueByIndex(GetFieldIndex(name), value);
}
void YDRecordObj::SetFieldTextValueByIndex(int64_t index, const TXString& value) { Values(*this).SetTextValue(index, value); }
TXString YDRecordObj::GetFieldString(const TXString& name) { return GetFieldStringByIndex(GetFieldIndex(name)); }
// String and SetString are a separate pair from TextValue and SetTextValue above, so a value
// should be read back through the pair that wrote it.
TXString YDRecordObj::GetFieldStringByIndex(int64_t index) const { return Values(*this).String(index); }
void YDRecordObj::SetFieldString(const TXString& name, const TXString& value) {
  SetFieldStringByIndex(GetFieldIndex(name), value);
}
void YDRecordObj::SetFieldStringByIndex(int64_t index, const TXString& value) { Values(*this).SetString(index, value); }

// Choices of a value; there is no localized variant.
size_t YDRecordObj::GetFieldChoiceCount(const TXString& name) { return GetFieldChoiceCountByIndex(GetFieldIndex(name)); }
size_t YDRecordObj::GetFieldChoiceCountByIndex(int64_t index) const { return Values(*this).ChoiceCount(index); }
void YDRecordObj::GetFieldChoice(const TXString& name, size_t i, TXString& key, TXString& text) {
  GetFieldChoiceByIndex(GetFieldIndex(name), i, key, text);
}
void YDRecordObj::GetFieldChoiceByIndex(int64_t index, size_t i, TXString& key, TXString& text) const {
  Values(*this).Choice(index, i, key, text);
}
void YDRecordObj::GetFieldChoices(const TXString& name, ChoiceList& list) { GetFieldChoicesByIndex(GetFieldIndex(name), list); }
// Replaces the caller's list, so earlier entries don't survive even when the field has no choices.
// The count is read once before the loop.
void YDRecordObj::GetFieldChoicesByIndex(int64_t index, ChoiceList& list) const {
  list.clear();
  for (size_t i = 0, n = GetFieldChoiceCountByIndex(index); i < n; ++i) {
    // Fresh strings for each choice keep one entry's text from carrying over into the next.
    TXString key, text;
    GetFieldChoiceByIndex(index, i, key, text);
    list.emplace_back(key, text);
  }
}
void YDRecordObj::ClearFieldChoices(const TXString& name) { ClearFieldChoicesByIndex(GetFieldIndex(name)); }
void YDRecordObj::ClearFieldChoicesByIndex(int64_t index) { Values(*this).ClearChoices(index); }
void YDRecordObj::AddFieldChoice(const TXString& name, const TXString& choice, bool flag) {
  AddFieldChoiceByIndex(GetFieldIndex(name), choice, flag);
}
void YDRecordObj::AddFieldChoiceByIndex(int64_t index, const TXString& choice, bool flag) {
  Values(*this).AddChoiceTo(index, choice, flag);
}

// Static forms.
bool YDRecordObj::IsRecordObject(KDObjectHandle h) { return TypeOf(h) == kTypeRecord; }
// The type is tested first, so the record handler is not built on some other object. Names compare
// without regard to case.
bool YDRecordObj::IsRecordOfFormat(KDObjectHandle h, const TXString& name) {
  return IsRecordObject(h) && FormatNameOf(h).EqualNoCase(name);
}
KDObjectHandle YDRecordObj::FindRecordByFormatName(KDObjectHandle object, const TXString& name) {
  if (!object) return nullptr;
  YDObject owner(object);
  // Each record found is the starting point for the next search. If several records share the
  // format name, the first one is returned.
  for (KDObjectHandle r = owner.FindAuxObjectOfType(kTypeRecord); r; r = owner.FindAuxObjectOfType(kTypeRecord, r)) {
    // A result of another type ends the search as not found.
    if (TypeOf(r) != kTypeRecord) return nullptr;
    if (FormatNameOf(r).EqualNoCase(name)) return r;
  }
  return nullptr;
}
bool YDRecordObj::IsIFCRecord(KDObjectHandle h) {
  if (!IsRecordObject(h)) return false;
  TXString name;
  // The name judged is that of the record's definition object, fetched through the SDK and not
  // through the record handler.
  YD_SDK_DO(GetObjectName(gSDK->GetObjectDefinition(h), name));
  return YDRecordFormatObj::IsIFCFormatName(name);
}
bool YDRecordObj::IsIFCRecordOfEntity(KDObjectHandle h, const TXString& name, int32_t mode) {
  return IsRecordObject(h) &&
         YDRecordFormatObj::IsIFCFormatOfEntity(YD_SDK(KDObjectHandle(nullptr), GetObjectDefinition(h)), name, mode);
}
void YDRecordObj::GetAttachedIFCRecords(std::vector<KDObjectHandle>& out) const { GetAttachedIFCRecords(fHandle, out); }
void YDRecordObj::GetAttachedIFCRecords(KDObjectHandle record, std::vector<KDObjectHandle>& out) {
  // Cleared before the tests below, so a refusal gives the caller an empty list and not old
  // handles.
  out.clear();
  IIFCSupport* ifc = QueryCachedIFCSupport();
  // Uses ifc without testing it, so it may be called only after the null test below has passed.
  auto isIFC = [&](KDObjectHandle r) {
    int32_t kind = 0;
    // A format counts as IFC when the service reports 0 and also sets a kind other than 0; the
    // kind starts at 0 so that an unset one fails.
    return ifc->GetFormatKind(FormatNameOf(r), kind) == 0 && kind != 0;
  };
  // The order matters: isIFC comes last because it needs both the service and a record. The
  // starting record must itself be IFC before the records attached to it are looked at.
  if (!ifc || !IsRecordObject(record) || !isIFC(record)) return;
  YDObject owner(record);
  for (KDObjectHandle r = owner.FindAuxObjectOfType(kTypeRecord); r; r = owner.FindAuxObjectOfType(kTypeRecord, r))
    if (isIFC(r)) out.push_back(r);
}

}  // namespace YDFC::YDObjects
