// Record formats: fields and their defaults through the host's format
// handler, IFC record kinds through the IFC support service.
#include "ydfc/objects/YDRecordFormatObj.h"

#include "IExtendedProps.h"
#include "IIFCSupport.h"
#include "ObjectsHost.h"
#include "RecordShared.h"
#include "TXStringArray.h"
#include "ydfc/objects/ParamsProviderAccess.h"

namespace YDFC::YDObjects {
using namespace detail;

// Lets field names serve as keys in hashed containers. Where size_t has 32 bits, the upper half of
// the hash is cut off.
size_t FieldNameHash::operator()(const TXString& name) const { return size_t(HashFieldName(name)); }

// A 64-bit FNV-1a hash over the name's UTF-16 units. Overflow in the multiplication is intended
// and well defined for unsigned numbers. An empty name returns the starting value. Letter case
// counts, since the units are hashed as they stand.
uint64_t HashFieldName(const TXString& name) {
  uint64_t hash = 14695981039346656037ull;
  const char16_t* units = name.GetData();
  for (size_t i = 0, n = name.GetLength(); i < n; ++i) {
    uint16_t unit = uint16_t(units[i]);
    // The low byte is mixed in before the high one, by arithmetic and not by reading memory, so
    // the result is the same on machines of either byte order. The unit 0x0141 contributes 0x41
    // and then 0x01.
    hash = (hash ^ (unit & 0xFFu)) * 1099511628211ull;
    hash = (hash ^ (unit >> 8)) * 1099511628211ull;
  }
  return hash;
}

namespace {
int16_t Field(int64_t index) { return FieldOf(index); }
// Makes a short-lived accessor for field values from the handle and the kind's service code, which
// is 0 for an ordinary format. The methods for defaults, choices and number style go through it,
// so they need no IFC branch of their own.
FieldValues<FormatStore> Values(const YDRecordFormatObj& f) {
  return FieldValues<FormatStore>(f.GetHandle(), YDRecordFormatObj::GetIFCKindCode(f.GetKind()));
}
}  // namespace

YDRecordFormatObj::YDRecordFormatObj(KDObjectHandle format, int32_t kind) : YDObject(format), fKind(kind) {
  // The kind is looked up by name only when the caller asks for it; a kind given explicitly is
  // taken as it is. A null handle has no name to look up and counts as ordinary.
  if (kind == kRecordKindDetermine) fKind = fHandle ? DetermineKind(GetFormatName()) : kRecordKindOrdinary;
}
YDRecordFormatObj::YDRecordFormatObj(const TXString& name, int32_t kind) : fKind(kind) {
  {
    // The handler is wanted for what its construction does. The inner block ends its life before
    // the lookup below, so its destructor has run by the time the host is asked for the object of
    // that name.
    TFormatHandler makesTheFormat(name);
  }
  fHandle = JD_GetNamedObject(gHostCallBack, name);
  if (kind == kRecordKindDetermine) fKind = fHandle ? DetermineKind(GetFormatName()) : kRecordKindOrdinary;
}
YDRecordFormatObj& YDRecordFormatObj::operator=(const YDRecordFormatObj& other) {
  YDObject::operator=(other);
  // The kind has to travel with the handle, since it decides whether calls go to the format
  // handler or to the IFC service.
  fKind = other.fKind;
  return *this;
}

// Turns an IFC record kind into the code the IFC service expects, one lower, and any other kind
// into 0. It reverses the step in DetermineKind: service code 2 becomes kind 3 there, and kind 3
// becomes 2 again here.
int32_t YDRecordFormatObj::GetIFCKindCode(int32_t kind) {
  return kind >= kRecordKindIFC1 && kind <= kRecordKindIFC3 ? kind - 1 : 0;
}
int32_t YDRecordFormatObj::DetermineKind(const TXString& formatName) {
  ServiceRef<IIFCSupport> ifc(IID_IIFCSupport);
  int32_t code = 0;
  // A missing service, a result other than 0 and a code outside 1 to 3 all lead to the ordinary
  // kind, so without IFC support every format is handled by the format handler.
  if (!ifc || ifc->GetFormatKind(formatName, code) != 0) return kRecordKindOrdinary;
  return code >= 1 && code <= 3 ? code + 1 : kRecordKindOrdinary;
}

// Format level.
TXString YDRecordFormatObj::GetFormatName() const {
  TXString name;
  TFormatHandler(fHandle).GetName(name);
  return name;
}
// Tries the sources in order. An IFC kind is answered by the service alone, with an empty text if
// there is none. A parametric format prefers the text in its property 1166, and if that cannot be
// read, the handler's display name is used as for ordinary formats.
TXString YDRecordFormatObj::GetFormatDisplayName() const {
  if (IsIFCKind()) {
    TXString text;
    ServiceRef<IIFCSupport> ifc(IID_IIFCSupport);
    if (ifc) ifc->GetFormatDisplayName(fHandle, text, KindCode());
    return text;
  }
  TFormatHandler handler(fHandle);
  if (handler.IsParametricFormat()) {
    TaggedValueRecord v;
    TXString text;
    if (ReadProperty(fHandle, 1166, v) && v.GetText(text)) return text;
  }
  return handler.GetDisplayName();
}
bool YDRecordFormatObj::IsParametricFormat() const { return !IsIFCKind() && TFormatHandler(fHandle).IsParametricFormat(); }
int64_t YDRecordFormatObj::GetFieldCount() const {
  if (IsIFCKind()) {
    ServiceRef<IIFCSupport> ifc(IID_IIFCSupport);
    // Without the service the count is -1, not 0, so callers must test for it before using the
    // number as a size or a loop limit.
    return ifc ? ifc->GetFieldCount(fHandle, KindCode()) : -1;
  }
  return TFormatHandler(fHandle).GetNumFields();
}
bool YDRecordFormatObj::QueryFormatText(TXString& out) const {
  if (IsIFCKind()) return false;
  TFormatHandler handler(fHandle);
  // Parametric formats are turned away like IFC kinds: the method returns false and leaves out
  // untouched.
  if (handler.IsParametricFormat()) return false;
  return handler.Forward6(&out, nullptr, nullptr);
}
void YDRecordFormatObj::SetFormatOption(bool option) {
  if (!IsIFCKind()) TFormatHandler(fHandle).Forward9(option);
}
bool YDRecordFormatObj::GetFormatVariable900() const {
  if (IsIFCKind()) return false;
  TaggedValueRecord v;
  ReadVariable(fHandle, 900, v);
  return BoolOf(v);
}
void YDRecordFormatObj::SetFormatVariable900(bool value) {
  if (IsIFCKind()) return;
  // The value is stored as a single byte of 0 or 1 under the bool tag, the form in which the host
  // variable is written.
  TaggedValueRecord v = RecordOf<uint8_t>(kTaggedBool, value ? 1 : 0);
  JD_SetObjectVariable(gHostCallBack, fHandle, 900, &v);
}
bool YDRecordFormatObj::IsFormatVisible() const { return !IsIFCKind() && !TFormatHandler(fHandle).Forward16(); }
bool YDRecordFormatObj::GetFormatStateFlag() const { return !IsIFCKind() && TFormatHandler(fHandle).Forward34(); }
// Passes the address of spec as an integer, so the text has to stay alive during the call. The
// handler's answer is 1-based: 3 comes back as index 2, and anything below 1 becomes -1.
int64_t YDRecordFormatObj::AddFieldFromSpec(const TXString& spec, int32_t value, void* pointer) {
  if (IsIFCKind()) return -1;
  int16_t r = TFormatHandler(fHandle).Forward35(intptr_t(&spec), value, intptr_t(pointer));
  return r < 1 ? -1 : r - 1;
}

// Fields.
namespace {
template <class Put>
int64_t AddField(YDRecordFormatObj& f, const TXString& name, int16_t type, bool flag, Put put) {
  if (f.IsIFCKind()) return -1;
  TRecordItem item(type, false, false);
  put(item);
  return int64_t(TFormatHandler(f.GetHandle()).AddField(name, item, flag)) - 1;
}
bool PutText(TRecordItem& item, const TXString& text) { return item.SetTextValue(text.GetData(), text.GetLength()); }
}  // namespace

int64_t YDRecordFormatObj::AddFieldInteger(const TXString& name, int32_t value, bool flag) {
  // SetValue is chosen by the type of the captured value, so the int32_t, bool and double forms
  // each reach their own overload. Changing a parameter's type would change which one is called.
  return AddField(*this, name, kFieldInteger, flag, [&](TRecordItem& i) { i.SetValue(value); });
}
int64_t YDRecordFormatObj::AddFieldBoolean(const TXString& name, bool value, bool flag) {
  return AddField(*this, name, kFieldBoolean, flag, [&](TRecordItem& i) { i.SetValue(value); });
}
int64_t YDRecordFormatObj::AddFieldReal(const TXString& name, double value, bool flag) {
  return AddField(*this, name, kFieldReal, flag, [&](TRecordItem& i) { i.SetValue(value); });
}
// This and the next three methods store a double just as AddFieldReal does; they differ in the
// field type code alone.
int64_t YDRecordFormatObj::AddFieldRealKind7(const TXString& name, double value, bool flag) {
  return AddField(*this, name, kFieldCoordDisp, flag, [&](TRecordItem& i) { i.SetValue(value); });
}
int64_t YDRecordFormatObj::AddFieldRealKind20(const TXString& name, double value, bool flag) {
  return AddField(*this, name, kFieldAngle, flag, [&](TRecordItem& i) { i.SetValue(value); });
}
int64_t YDRecordFormatObj::AddFieldRealKind21(const TXString& name, double value, bool flag) {
  return AddField(*this, name, kFieldArea, flag, [&](TRecordItem& i) { i.SetValue(value); });
}
int64_t YDRecordFormatObj::AddFieldRealKind22(const TXString& name, double value, bool flag) {
  return AddField(*this, name, kFieldVolume, flag, [&](TRecordItem& i) { i.SetValue(value); });
}
int64_t YDRecordFormatObj::AddFieldText(const TXString& name, const TXString& value, bool flag) {
  return AddField(*this, name, kFieldText, flag, [&](TRecordItem& i) { PutText(i, value); });
}
// The two popup types take their default as text too. Their choices are not part of this call and
// are added afterwards through AddFieldChoice or SetFieldChoices.
int64_t YDRecordFormatObj::AddFieldTextKind8(const TXString& name, const TXString& value, bool flag) {
  return AddField(*this, name, kFieldPopup, flag, [&](TRecordItem& i) { PutText(i, value); });
}
int64_t YDRecordFormatObj::AddFieldTextKind18(const TXString& name, const TXString& value, bool flag) {
  return AddField(*this, name, kFieldClassPopup, flag, [&](TRecordItem& i) { PutText(i, value); });
}
bool YDRecordFormatObj::DeleteFieldByName(const TXString& name) {
  if (IsIFCKind()) return false;
  int64_t i = GetFieldIndex(name);
  // Stops here for an unknown name, so that -1 is never turned into a field number. True means the
  // deletion was requested; the handler's own outcome is not examined.
  if (i == -1) return false;
  TFormatHandler(fHandle).DeleteField(Field(i));
  return true;
}
void YDRecordFormatObj::DeleteFieldByIndex(int64_t index) {
  if (!IsIFCKind()) TFormatHandler(fHandle).DeleteField(Field(index));
}

// Keeps found indexes in fCache, which is why this method and the accessors taking a name are not
// const, while the ByIndex forms are. Const code can use GetFieldIndexUncached.
int64_t YDRecordFormatObj::GetFieldIndex(const TXString& name) { return Values(*this).CachedIndex(fCache, name); }
int64_t YDRecordFormatObj::GetFieldIndexUncached(const TXString& name) const {
  if (IsIFCKind()) {
    ServiceRef<IIFCSupport> ifc(IID_IIFCSupport);
    return ifc ? ifc->GetFieldIndex(fHandle, name, KindCode()) : -1;
  }
  // The handler counts fields from 1, so its 0 becomes -1, the value callers here test for. The
  // IFC service's answer is passed on without such a shift.
  return int64_t(TFormatHandler(fHandle).GetFieldIndex(name)) - 1;
}
TXString YDRecordFormatObj::GetFieldName(int64_t index) const {
  TXString name;
  if (IsIFCKind()) {
    ServiceRef<IIFCSupport> ifc(IID_IIFCSupport);
    // The service is given the index as it stands, while the handler gets it through Field. Mixing
    // up the two would address a different field.
    if (ifc) ifc->GetFieldName(fHandle, int32_t(index), name, KindCode());
  } else {
    TFormatHandler(fHandle).GetFieldName(Field(index), name);
  }
  return name;
}
int16_t YDRecordFormatObj::GetFieldType(const TXString& name) { return GetFieldTypeByIndex(GetFieldIndex(name)); }
int16_t YDRecordFormatObj::GetFieldTypeByIndex(int64_t index) const {
  if (IsIFCKind()) {
    ServiceRef<IIFCSupport> ifc(IID_IIFCSupport);
    return ifc ? ifc->GetFieldType(fHandle, int32_t(index), KindCode()) : 0;
  }
  return TFormatHandler(fHandle).GetFieldType(Field(index));
}
TXString YDRecordFormatObj::GetFieldDisplayName(int64_t index) const {
  if (IsIFCKind()) return GetFieldName(index);
  TFormatHandler handler(fHandle);
  if (handler.IsParametricFormat()) {
    TXString localized;
    // For a parametric format the localized name comes from the parameters provider. If that has
    // none, the plain field name is returned, so the user still sees something.
    if (ParamsProviderAccess::LocalizedName(fHandle, size_t(index), localized)) return localized;
    return GetFieldName(index);
  }
  TXString text;
  handler.Forward20(Field(index), text);
  return text;
}
bool YDRecordFormatObj::SetFieldDisplayName(int64_t index, const TXString& text) {
  if (IsIFCKind()) return false;
  TFormatHandler handler(fHandle);
  // The display name of a parametric field is not taken from the handler when read, so setting it
  // there is refused with false instead of being stored without effect.
  if (handler.IsParametricFormat()) return false;
  return handler.Forward21(Field(index), intptr_t(&text));
}
int64_t YDRecordFormatObj::GetLinkedFieldIndex(const TXString& name) {
  int64_t i = GetFieldIndex(name);
  return i == -1 ? -1 : GetLinkedFieldIndexByIndex(i);
}
// Returns the index of the linked field, or -1 for none. The handler answers 1-based, so 1 means
// field 0. An index of -1 is caught first, which lets the result of a failed lookup be passed in
// directly.
int64_t YDRecordFormatObj::GetLinkedFieldIndexByIndex(int64_t index) const {
  if (IsIFCKind() || index == -1) return -1;
  int16_t r = TFormatHandler(fHandle).Forward36(Field(index));
  return r < 1 ? -1 : r - 1;
}
bool YDRecordFormatObj::GetFieldStateFlag(int64_t index) const {
  return !IsIFCKind() && TFormatHandler(fHandle).Forward37(Field(index));
}

// Defaults.
void YDRecordFormatObj::WriteFieldTextValue(int64_t index, const TXString& text) { Values(*this).WriteText(index, text); }

// The accessors by name follow one pattern: find the index through the cache, then call the
// ByIndex form. They do not stop for an unknown name, so -1 reaches the accessor made by Values.
int32_t YDRecordFormatObj::GetFieldLong(const TXString& name) { return GetFieldLongByIndex(GetFieldIndex(name)); }
int32_t YDRecordFormatObj::GetFieldLongByIndex(int64_t index) const { return Values(*this).Long(index); }
void YDRecordFormatObj::SetFieldLong(const TXString& name, int32_t value) { SetFieldLongByIndex(GetFieldIndex(name), value); }
// SetTyped works from the type of its argument, so the int32_t, bool and double setters share one
// call. A cast added here would alter how the value is written.
void YDRecordFormatObj::SetFieldLongByIndex(int64_t index, int32_t value) { Values(*this).SetTyped(index, value); }
bool YDRecordFormatObj::GetFieldBool(const TXString& name) { return GetFieldBoolByIndex(GetFieldIndex(name)); }
bool YDRecordFormatObj::GetFieldBoolByIndex(int64_t index) const { return Values(*this).Bool(index); }
void YDRecordFormatObj::SetFieldBool(const TXString& name, bool value) { SetFieldBoolByIndex(GetFieldIndex(name), value); }
void YDRecordFormatObj::SetFieldBoolByIndex(int64_t index, bool value) { Values(*this).SetTyped(index, value); }
double YDRecordFormatObj::GetFieldReal(const TXString& name) { return GetFieldRealByIndex(GetFieldIndex(name)); }
double YDRecordFormatObj::GetFieldRealByIndex(int64_t index) const { return Values(*this).Real(index); }
void YDRecordFormatObj::SetFieldReal(const TXString& name, double value) { SetFieldRealByIndex(GetFieldIndex(name), value); }
void YDRecordFormatObj::SetFieldRealByIndex(int64_t index, double value) { Values(*this).SetTyped(index, value); }
TXString YDRecordFormatObj::GetFieldTextValue(const TXString& name) { return GetFieldTextValueByIndex(GetFieldIndex(name)); }
TXString YDRecordFormatObj::GetFieldTextValueByIndex(int64_t index) const { return Values(*this).TextValue(index); }
void YDRecordFormatObj::SetFieldTextValue(const TXString& name, const TXString& value) {
  SetFieldTextValueByIndex(GetFieldIndex(name), value);
}
void YDRecordFormatObj::SetFieldTextValueByIndex(int64_t index, const TXString& value) {
  Values(*this).SetTextValue(index, value);
}
TXString YDRecordFormatObj::GetFieldString(const TXString& name) { return GetFieldStringByIndex(GetFieldIndex(name)); }
TXString YDRecordFormatObj::GetFieldStringByIndex(int64_t index) const { return Values(*this).String(index); }
void YDRecordFormatObj::SetFieldString(const TXString& name, const TXString& value) {
  SetFieldStringByIndex(GetFieldIndex(name), value);
}
void YDRecordFormatObj::SetFieldStringByIndex(int64_t index, const TXString& value) {
  Values(*this).SetString(index, value);
}

// Choices; localized choices of a parametric format come from the defining
// plug-in's parameters provider when it answers.
size_t YDRecordFormatObj::GetFieldChoiceCount(const TXString& name, bool localized) {
  return GetFieldChoiceCountByIndex(GetFieldIndex(name), localized);
}
size_t YDRecordFormatObj::GetFieldChoiceCountByIndex(int64_t index, bool localized) const {
  // IFC kinds and an index of -1 have no choices. The test comes first because the index is cast
  // to size_t below, where -1 would become a huge number.
  if (IsIFCKind() || index == -1) return 0;
  if (localized && IsParametricFormat()) {
    TXStringArray keys, texts;
    // Once the provider answers, its count holds even if it is 0. The format's own list is used
    // only when the provider does not answer.
    if (ParamsProviderAccess::Choices(fHandle, size_t(index), keys, texts)) return keys.GetSize();
  }
  return Values(*this).ChoiceCount(index);
}
void YDRecordFormatObj::GetFieldChoice(const TXString& name, size_t i, TXString& key, TXString& text, bool localized) {
  GetFieldChoiceByIndex(GetFieldIndex(name), i, key, text, localized);
}
// Leaves key and text untouched for an IFC kind, for index -1 and for a position past the
// provider's keys. Callers should pass in empty strings, as GetFieldChoicesByIndex does, to tell
// that case apart.
void YDRecordFormatObj::GetFieldChoiceByIndex(int64_t index, size_t i, TXString& key, TXString& text,
                                              bool localized) const {
  if (IsIFCKind() || index == -1) return;
  if (localized && IsParametricFormat()) {
    TXStringArray keys, texts;
    if (ParamsProviderAccess::Choices(fHandle, size_t(index), keys, texts)) {
      if (i < keys.GetSize()) {
        key = keys[i];
        // The provider may supply fewer texts than keys. With 3 keys and 2 texts, choice 2 gets
        // its key and an empty text.
        text = i < texts.GetSize() ? texts[i] : TXString();
      }
      // Returns even when the position was out of range, so that a choice from the format's own
      // list is not mixed in with the provider's.
      return;
    }
  }
  Values(*this).Choice(index, i, key, text);
}
void YDRecordFormatObj::GetFieldChoices(const TXString& name, ChoiceList& list, bool localized) {
  GetFieldChoicesByIndex(GetFieldIndex(name), list, localized);
}
void YDRecordFormatObj::GetFieldChoicesByIndex(int64_t index, ChoiceList& list, bool localized) const {
  list.clear();
  // The count and the choices must be asked with the same localized value, or they could come from
  // different lists. The provider is queried anew for each call: 4 localized choices of a
  // parametric format take 5 queries, one for the count and one per choice.
  for (size_t i = 0, n = GetFieldChoiceCountByIndex(index, localized); i < n; ++i) {
    TXString key, text;
    GetFieldChoiceByIndex(index, i, key, text, localized);
    list.emplace_back(key, text);
  }
}
// Looks up the text shown for a stored key. The localized list is built in full, the first equal
// key wins, and an unknown field or key gives an empty text, so the result alone does not tell a
// missing key from an empty text.
TXString YDRecordFormatObj::GetFieldChoiceText(const TXString& name, const TXString& key) {
  ChoiceList list;
  GetFieldChoices(name, list, true);
  for (const auto& [k, text] : list)
    if (k == key) return text;
  return TXString();
}
void YDRecordFormatObj::ClearFieldChoices(const TXString& name) { ClearFieldChoicesByIndex(GetFieldIndex(name)); }
void YDRecordFormatObj::ClearFieldChoicesByIndex(int64_t index) { Values(*this).ClearChoices(index); }
void YDRecordFormatObj::AddFieldChoice(const TXString& name, const TXString& choice, bool flag) {
  AddFieldChoiceByIndex(GetFieldIndex(name), choice, flag);
}
void YDRecordFormatObj::AddFieldChoiceByIndex(int64_t index, const TXString& choice, bool flag) {
  Values(*this).AddChoiceTo(index, choice, flag);
}
void YDRecordFormatObj::SetFieldChoices(const TXString& name, const TXStringArray& keysAndTexts, bool flag) {
  const int64_t index = GetFieldIndex(name);
  // An unknown name is dropped without notice. The ByIndex form has no such test and hands its
  // index straight on.
  if (index >= 0) SetFieldChoicesByIndex(index, keysAndTexts, flag);
}
void YDRecordFormatObj::SetFieldChoicesByIndex(int64_t index, const TXStringArray& keysAndTexts, bool flag) {
  Values(*this).SetChoicesOf(index, keysAndTexts, flag);
}

// Number style and accuracy: the host keeps the pair per field.
uint8_t YDRecordFormatObj::GetFieldNumStyle(const TXString& name) { return GetFieldNumStyleByIndex(GetFieldIndex(name)); }
// The bool picks the half of the pair: false is the number style, true the accuracy. The setters
// below use the same order, so a swapped value would write one as the other.
uint8_t YDRecordFormatObj::GetFieldFirstFlagByIndex(int64_t index) const { return Values(*this).StylePart(index, false); }
uint8_t YDRecordFormatObj::GetFieldAccuracy(const TXString& name) { return GetFieldAccuracyByIndex(GetFieldIndex(name)); }
uint8_t YDRecordFormatObj::GetFieldSecondFlagByIndex(int64_t index) const { return Values(*this).StylePart(index, true); }
void YDRecordFormatObj::SetFieldNumStyle(const TXString& name, uint8_t style) {
  SetFieldNumStyleByIndex(GetFieldIndex(name), style);
}
void YDRecordFormatObj::SetFieldFirstFlagByIndex(int64_t index, uint8_t style) { Values(*this).SetStylePart(index, false, style); }
void YDRecordFormatObj::SetFieldAccuracy(const TXString& name, uint8_t accuracy) {
  SetFieldAccuracyByIndex(GetFieldIndex(name), accuracy);
}
void YDRecordFormatObj::SetFieldSecondFlagByIndex(int64_t index, uint8_t accuracy) {
  Values(*this).SetStylePart(index, true, accuracy);
}

// Static forms.
bool YDRecordFormatObj::IsRecordFormatObject(KDObjectHandle h) { return TypeOf(h) == kTypeRecordFormat; }
bool YDRecordFormatObj::IsRecordFormatNamed(KDObjectHandle h, const TXString& name) {
  if (!IsRecordFormatObject(h)) return false;
  TXString formatName;
  TFormatHandler(h).GetName(formatName);
  // Names are compared without regard to case, so "Door" and "DOOR" match here, although
  // HashFieldName keeps such spellings apart for field names.
  return formatName.EqualNoCase(name);
}
KDObjectHandle YDRecordFormatObj::GetRecordFormatHandle(const TXString& name) {
  return JD_GetNamedObject(gHostCallBack, name);
}
void YDRecordFormatObj::ApplyFormatUpdate(KDObjectHandle h) {
  // The type is checked first, so a handle to some other kind of object is ignored and never
  // reaches the format handler.
  if (IsRecordFormatObject(h)) TFormatHandler(h).Forward25();
}
// The record-format merge would have the format handler delete the format,
// but the record and format handlers, which own every host format operation
// they use, have none that deletes: the handlers' operations hold, so the
// format goes as an object, and the host takes its records with it.
bool YDRecordFormatObj::DeleteRecordFormat(KDObjectHandle h) {
  // The deletion below works on whatever object it is given, so this test is what keeps a wrong
  // handle from removing something other than a record format.
  if (!IsRecordFormatObject(h)) return false;
  JD_DeleteObject(gHostCallBack, h, false);
  return true;
}
bool YDRecordFormatObj::IsIFCFormatName(const TXString& name) {
  ServiceRef<IIFCSupport> ifc(IID_IIFCSupport);
  int32_t kind = 0;
  // Accepts every kind other than 0, while DetermineKind knows only 1 to 3. A name the service
  // reports as 4 would pass here and still be treated as ordinary by this class.
  return ifc && ifc->GetFormatKind(name, kind) == 0 && kind != 0;
}
bool YDRecordFormatObj::IsIFCFormatObject(KDObjectHandle h) {
  if (!IsRecordFormatObject(h)) return false;
  TXString name;
  TFormatHandler(h).GetName(name);
  return IsIFCFormatName(name);
}
// Compares the entity name in mode 2 only; in other modes it is enough that the format is an IFC
// one, and name is not looked at.
bool YDRecordFormatObj::IsIFCFormatOfEntity(KDObjectHandle h, const TXString& name, int32_t mode) {
  if (!IsIFCFormatObject(h)) return false;
  if (mode != 2) return true;
  ServiceRef<IIFCSupport> ifc(IID_IIFCSupport);
  TXString entity;
  if (ifc && ifc->GetFormatIFCName(h, entity) == 0) return entity.EqualNoCase(name);
  // Reached when the service is missing or cannot tell the entity's name. The format then counts
  // as a match, so a false from mode 2 means either no IFC format or a name that was read and
  // differs.
  return true;
}

}  // namespace YDFC::YDObjects
