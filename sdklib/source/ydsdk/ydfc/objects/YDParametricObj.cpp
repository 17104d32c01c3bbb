// Parametric objects: the parameter record, parameter access by name and by
// position, localized names and choices, placement and mirroring.
#include "ydfc/objects/YDParametricObj.h"

#include "IParametricChoiceService.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "ObjectsHost.h"
#include "RecordShared.h"
#include "ydfc/objects/ParamsProviderAccess.h"
#include "ydfc/objects/YDWallObj.h"

namespace YDFC::YDObjects {
using namespace detail;

namespace {
// Turns a position counted from 0 into the record's field number counted from 1: 0 becomes 1 and 4
// becomes 5. The position -1, meaning not found, becomes field 0. The largest position that still
// gives a positive number is 32766.
int16_t Field(int64_t index) { return int16_t(uint16_t(index + 1)); }

// Runs read(item, type) on parameter `index` of the record; false when the
// wrapper is unbound.
// A field's type is the format's TFormatBase::GetFieldType, read here
// through the record's TRecordHandler::GetFieldType (the record answers its
// format's type).
template <class Read>
bool ReadParam(KDObjectHandle record, int64_t index, Read read) {
  TRecordHandler handler(record);
  // The item must be created with the field's own type before the value is read into it.
  int16_t type = handler.GetFieldType(Field(index));
  TRecordItem item(type, false, false);
  bool ok = handler.GetFieldValue(Field(index), item, false);
  // The callback runs even when the read failed; ok tells it so, and it picks the fallback itself.
  read(item, type, ok);
  return true;
}
template <class Set>
void WriteParam(KDObjectHandle record, int64_t index, Set set) {
  TRecordHandler handler(record);
  int16_t type = handler.GetFieldType(Field(index));
  TRecordItem item(type, false, false);
  // Reads the current value into the item, lets the callback change it, then stores it. If the
  // read fails or the callback returns false, nothing is written and the field keeps its value.
  // For choice edits, this is how the item comes to hold the existing field content.
  if (handler.GetFieldValue(Field(index), item, false) && set(item, type))
    handler.SetFieldValue(Field(index), item, false);
}
}  // namespace

// Binding.
void YDParametricObj::FindParamRecord(KDObjectHandle h, KDObjectHandle& record, KDObjectHandle& format) {
  record = format = nullptr;
  // Two accounts of this walk differ: the wrapper's own continues from the
  // next object with JD_FindNextAuxObject (routine 137); the parametric
  // frame's starts JD_FindAuxObject from that object. The wrapper's own
  // account holds, as the binding is the wrapper's, and routine 136 searches
  // the auxiliary list the object it is given owns, which a record of the
  // list has none of.
  for (KDObjectHandle q = JD_FindAuxObject(gHostCallBack, h, kTypeRecord); q;
       q = JD_FindNextAuxObject(gHostCallBack, JD_NextObject(gHostCallBack, q), kTypeRecord)) {
    // An object can carry records of several formats. The first one whose format is parametric
    // wins; records of other formats are passed over. With no match both outputs stay null.
    KDObjectHandle f = JD_GetDefinition(gHostCallBack, q);
    if (f && TFormatHandler(f).IsParametricFormat()) {
      record = q;
      format = f;
      return;
    }
  }
}
// Sets the three handles together, so the record and format belong to the object held. The handle
// is kept even when no record is found; the object is then held but has no parameters to offer.
void YDParametricObj::BindParamRecord(KDObjectHandle h) {
  fHandle = h;
  FindParamRecord(h, fRecord, fFormat);
}

// The base is built with NoObject in all these constructors, leaving the binding to
// BindParamRecord.
YDParametricObj::YDParametricObj() : YDGroupObj(NoObject{}) {}
YDParametricObj::YDParametricObj(KDObjectHandle h) : YDGroupObj(NoObject{}) { BindParamRecord(h); }
YDParametricObj::YDParametricObj(const YDObject& other) : YDGroupObj(NoObject{}) { BindParamRecord(other.GetHandle()); }
// Looks up the record again from the handle instead of copying the pair, and starts with an empty
// name cache.
YDParametricObj::YDParametricObj(const YDParametricObj& other) : YDGroupObj(NoObject{}) {
  BindParamRecord(other.GetHandle());
}
YDParametricObj::YDParametricObj(const TXString& universalName, const YDPoint2D& location, double angleDegrees)
    : YDGroupObj(NoObject{}) {
  // Defines the parametric under this name before an object is created from it. The path
  // constructor below keeps the same order.
  JD_DefineCustomObject(gHostCallBack, universalName, 0);
  BindParamRecord(JD_CreateCustomObject(gHostCallBack, universalName, HostPt(location), angleDegrees));
}
YDParametricObj::YDParametricObj(const TXString& universalName, KDObjectHandle path) : YDGroupObj(NoObject{}) {
  JD_DefineCustomObject(gHostCallBack, universalName, 0);
  BindParamRecord(JD_Routine658(gHostCallBack, universalName, path, nullptr));
}
YDParametricObj& YDParametricObj::operator=(const YDObject& other) {
  // Cached positions belong to the previous object's format. Kept across a rebind, they would
  // point names at the wrong fields.
  fNameCache.clear();
  BindParamRecord(other.GetHandle());
  return *this;
}

// Names and positions.
int64_t YDParametricObj::GetParamIndex(const TXString& name) {
  // Looks the name up once and remembers the position. Because this fills the cache, the by-name
  // methods that go through it cannot be const.
  auto hit = fNameCache.find(name);
  if (hit != fNameCache.end()) return hit->second;
  // The record counts fields from 1, with 0 for an unknown name, so field 3 becomes position 2 and
  // an unknown name becomes -1.
  int64_t index = IsBound() ? int64_t(TRecordHandler(fRecord).GetFieldIndex(name)) - 1 : -1;
  // Misses are stored too: a name that once gave -1 keeps doing so until assignment clears the
  // cache. GetParamIndexUncached asks the record each time.
  fNameCache.emplace(name, index);
  return index;
}
int64_t YDParametricObj::GetParamIndexUncached(const TXString& name) const {
  return IsBound() ? int64_t(TRecordHandler(fRecord).GetFieldIndex(name)) - 1 : -1;
}
size_t YDParametricObj::GetParamCount() const {
  // A negative count is raised to 0 before the conversion, as -1 would turn into a huge size_t.
  return IsBound() ? size_t(std::max<int16_t>(0, TRecordHandler(fRecord).GetNumFields())) : 0;
}
TXString YDParametricObj::GetParamName(int64_t index) const {
  TXString name;
  if (IsBound()) TRecordHandler(fRecord).GetFieldName(Field(index), name);
  return name;
}

// By position.
int32_t YDParametricObj::GetParamTypeByIndex(int64_t index) const {
  // Unbound, the type reported is 1, not 0; GetParamType gives the same answer.
  return IsBound() ? TRecordHandler(fRecord).GetFieldType(Field(index)) : 1;
}
int32_t YDParametricObj::GetParamLongByIndex(int64_t index, int32_t fallback) const {
  int32_t v = fallback;
  if (IsBound()) ReadParam(fRecord, index, [&](TRecordItem& item, int16_t, bool ok) {
      // A failed conversion may have altered v, so the fallback is assigned again. The bool and
      // real getters do the same.
      if (!ok || !item.GetValue(v)) v = fallback;
    });
  return v;
}
bool YDParametricObj::GetParamBoolByIndex(int64_t index, bool fallback) const {
  bool v = fallback;
  if (IsBound()) ReadParam(fRecord, index, [&](TRecordItem& item, int16_t, bool ok) {
      if (!ok || !item.GetValue(v)) v = fallback;
    });
  return v;
}
double YDParametricObj::GetParamRealByIndex(int64_t index, double fallback) const {
  double v = fallback;
  if (IsBound()) ReadParam(fRecord, index, [&](TRecordItem& item, int16_t, bool ok) {
      if (!ok || !item.GetValue(v)) v = fallback;
    });
  return v;
}
TXString YDParametricObj::GetParamTextValueByIndex(int64_t index) const {
  TXString text;
  if (IsBound()) ReadParam(fRecord, index, [&](TRecordItem& item, int16_t, bool ok) {
      // The text getters have no fallback parameter; a failed read or conversion yields an empty
      // string.
      if (!ok || !item.GetTextValue(text)) text.Clear();
    });
  return text;
}
TXString YDParametricObj::GetParamFormattedValueByIndex(int64_t index) const {
  TXString text;
  if (IsBound()) ReadParam(fRecord, index, [&](TRecordItem& item, int16_t, bool ok) {
      if (!ok || !item.GetFormattedValue(text)) text.Clear();
    });
  return text;
}
TXString YDParametricObj::GetParamStringByIndex(int64_t index) const {
  TXString text;
  if (IsBound()) ReadParam(fRecord, index, [&](TRecordItem& item, int16_t type, bool ok) {
      // Text fields give their raw text and all other types their formatted value.
      // SetParamStringByIndex splits the same way, so a string read here can be written back by
      // it.
      if (type == kFieldText) {
        if (!ok || !item.GetTextValue(text)) text.Clear();
      } else {
        // The formatted value goes to a local first, so a failed conversion leaves the result
        // empty.
        TXString formatted;
        if (item.GetFormattedValue(formatted)) text = formatted;
      }
    });
  return text;
}
void YDParametricObj::SetParamLongByIndex(int64_t index, int32_t value) {
  if (IsBound()) WriteParam(fRecord, index, [&](TRecordItem& item, int16_t) { return item.SetValue(value); });
}
void YDParametricObj::SetParamBoolByIndex(int64_t index, bool value) {
  if (IsBound()) WriteParam(fRecord, index, [&](TRecordItem& item, int16_t) { return item.SetValue(value); });
}
void YDParametricObj::SetParamRealByIndex(int64_t index, double value) {
  if (IsBound()) WriteParam(fRecord, index, [&](TRecordItem& item, int16_t) { return item.SetValue(value); });
}
void YDParametricObj::SetParamTextValueByIndex(int64_t index, const TXString& value) {
  if (IsBound()) WriteParam(fRecord, index, [&](TRecordItem& item, int16_t) { return item.SetTextValue(value); });
}
void YDParametricObj::SetParamFormattedValueByIndex(int64_t index, const TXString& value) {
  if (!IsBound()) return;
  TXString copy(value);
  WriteParam(fRecord, index, [&](TRecordItem& item, int16_t) { return item.SetFormattedValue(copy); });
}
void YDParametricObj::SetParamStringByIndex(int64_t index, const TXString& value) {
  if (IsBound())
    WriteParam(fRecord, index, [&](TRecordItem& item, int16_t type) {
      // The bool returned here decides whether WriteParam stores the item, so a string the item
      // does not accept leaves the field as it was.
      return type == kFieldText ? item.SetTextValue(value.GetData(), value.GetLength()) : item.SetFormattedValue(value);
    });
}
size_t YDParametricObj::GetParamChoiceCountByIndex(int64_t index) const {
  size_t count = 0;
  // Position -1 is a name that was not found; it is stopped here and the count is 0.
  if (IsBound() && index != -1)
    ReadParam(fRecord, index, [&](TRecordItem& item, int16_t, bool ok) {
      // Raises a negative count to 0 before it becomes a size_t.
      if (ok) count = size_t(std::max(0, item.GetChoiceCount()));
    });
  return count;
}
void YDParametricObj::GetParamChoiceByIndex(int64_t index, size_t k, TXString& key, TXString& text) const {
  if (IsBound() && index != -1)
    ReadParam(fRecord, index, [&](TRecordItem& item, int16_t, bool ok) {
      // On a failed read, key and text keep what the caller had in them.
      if (ok) item.GetChoice(int32_t(k), key, text);
    });
}
namespace {
// Takes a field number counted from 1, unlike the ByIndex methods, so callers convert first.
// Choices are appended; clearing the list is up to the caller.
void ChoicesOf(KDObjectHandle record, int16_t field, ChoiceList& list) {
  TRecordHandler handler(record);
  TRecordItem item(handler.GetFieldType(field), false, false);
  if (!handler.GetFieldValue(field, item, false)) return;
  for (int32_t k = 0, n = item.GetChoiceCount(); k < n; ++k) {
    TXString key, text;
    item.GetChoice(k, key, text);
    list.emplace_back(key, text);
  }
}
}  // namespace
void YDParametricObj::GetParamChoicesByIndex(int64_t index, ChoiceList& list) const {
  list.clear();
  // The test on the 16-bit value rejects -1, which becomes 65535, and 32767, whose field number
  // would overflow to a negative one. Position 32766 is the last accepted.
  if (IsBound() && uint16_t(index) < 0x7fff) ChoicesOf(fRecord, Field(index), list);
}
void YDParametricObj::ClearParamChoicesByIndex(int64_t index) {
  // Works on the item read from the record; the emptied choice list takes effect when WriteParam
  // stores the item.
  if (IsBound()) WriteParam(fRecord, index, [](TRecordItem& item, int16_t) { return item.ClearChoices(); });
}
void YDParametricObj::AddParamChoiceByIndex(int64_t index, const TXString& choice, bool flag) {
  if (IsBound())
    WriteParam(fRecord, index, [&](TRecordItem& item, int16_t) { return AddChoice(item, choice, flag); });
}

// By name.
int32_t YDParametricObj::GetParamType(const TXString& name) {
  // The by-name methods check the binding before asking for the position. Otherwise an unbound
  // wrapper would store -1 for the name, and the cache would keep it.
  return IsBound() ? GetParamTypeByIndex(GetParamIndex(name)) : 1;
}
int32_t YDParametricObj::GetParamLong(const TXString& name, int32_t fallback) {
  return IsBound() ? GetParamLongByIndex(GetParamIndex(name), fallback) : fallback;
}
bool YDParametricObj::GetParamBool(const TXString& name, bool fallback) {
  return IsBound() ? GetParamBoolByIndex(GetParamIndex(name), fallback) : fallback;
}
double YDParametricObj::GetParamReal(const TXString& name, double fallback) {
  return IsBound() ? GetParamRealByIndex(GetParamIndex(name), fallback) : fallback;
}
TXString YDParametricObj::GetParamTextValue(const TXString& name) {
  return IsBound() ? GetParamTextValueByIndex(GetParamIndex(name)) : TXString();
}
TXString YDParametricObj::GetParamFormattedValue(const TXString& name) {
  return IsBound() ? GetParamFormattedValueByIndex(GetParamIndex(name)) : TXString();
}
TXString YDParametricObj::GetParamString(const TXString& name) {
  return IsBound() ? GetParamStringByIndex(GetParamIndex(name)) : TXString();
}
void YDParametricObj::SetParamLong(const TXString& name, int32_t value) {
  if (IsBound()) SetParamLongByIndex(GetParamIndex(name), value);
}
void YDParametricObj::SetParamBool(const TXString& name, bool value) {
  if (IsBound()) SetParamBoolByIndex(GetParamIndex(name), value);
}
void YDParametricObj::SetParamReal(const TXString& name, double value) {
  if (IsBound()) SetParamRealByIndex(GetParamIndex(name), value);
}
void YDParametricObj::SetParamTextValue(const TXString& name, const TXString& value) {
  if (IsBound()) SetParamTextValueByIndex(GetParamIndex(name), value);
}
void YDParametricObj::SetParamFormattedValue(const TXString& name, const TXString& value) {
  if (IsBound()) SetParamFormattedValueByIndex(GetParamIndex(name), value);
}
void YDParametricObj::SetParamString(const TXString& name, const TXString& value) {
  if (IsBound()) SetParamStringByIndex(GetParamIndex(name), value);
}
void YDParametricObj::ClearParamChoices(const TXString& name) {
  if (IsBound()) ClearParamChoicesByIndex(GetParamIndex(name));
}
void YDParametricObj::AddParamChoice(const TXString& name, const TXString& choice, bool flag) {
  if (IsBound()) AddParamChoiceByIndex(GetParamIndex(name), choice, flag);
}
size_t YDParametricObj::GetParamChoiceCount(const TXString& name) {
  return IsBound() ? GetParamChoiceCountByIndex(GetParamIndex(name)) : 0;
}
void YDParametricObj::GetParamChoice(const TXString& name, size_t k, TXString& key, TXString& text) {
  if (IsBound()) GetParamChoiceByIndex(GetParamIndex(name), k, key, text);
}
void YDParametricObj::GetParamChoices(const TXString& name, ChoiceList& list) const {
  list.clear();
  if (!IsBound()) return;
  // Asks the record directly, since a const method cannot fill the cache. The answer already
  // counts from 1 and goes to ChoicesOf without Field; 0 or less means the name is unknown and
  // leaves the list empty.
  int16_t field = TRecordHandler(fRecord).GetFieldIndex(name);
  if (field > 0) ChoicesOf(fRecord, field, list);
}

namespace {
TXString PartnerOf(const TXString& name) {
  TXString y(name);
  // Replaces the last character whatever it is: StartX gives StartY. The name must not be empty,
  // or the position would be -1; both callers check that first.
  y.SetAt(y.GetLength() - 1, u'Y');
  return y;
}
}  // namespace
YDPoint2D YDParametricObj::GetParamPoint(const TXString& name) {
  if (name.IsEmpty()) return YDPoint2D(0, 0);
  double x = GetParamReal(name);
  // A point is stored as two real parameters: the given name holds x and its partner holds y. A
  // coordinate that cannot be read takes the default fallback of GetParamReal.
  return YDPoint2D(x, GetParamReal(PartnerOf(name)));
}
void YDParametricObj::SetParamPoint(const TXString& name, const YDPoint2D& pt) {
  if (name.IsEmpty()) return;
  // Two separate writes, so one coordinate can be stored even if the other is refused.
  SetParamReal(name, pt.x);
  SetParamReal(PartnerOf(name), pt.y);
}

TXString YDParametricObj::GetParametricName() const {
  TXString name;
  // The parametric's name is the name of its record format, so an object without a parametric
  // record gives an empty string.
  if (fFormat) TFormatHandler(fFormat).GetName(name);
  return name;
}

// Localized names and choice texts.
TXString YDParametricObj::GetParametricLocalizedName() const {
  TXString out;
  YD_SDK_DO(GetLocalizedObjectName(GetParametricName(), out));
  return out;
}
TXString YDParametricObj::GetParamLocalizedName(int64_t index) const {
  TXString result;
  // The parameter provider is asked first. Only if it has no name does the format's field name
  // serve, and after that the record's own.
  if (ParamsProviderAccess::LocalizedName(fHandle, size_t(index), result)) return result;
  YDRecordFormatObj format(fFormat, kRecordKindOrdinary);
  if (fFormat) {
    result = format.GetFieldName(index);
    TXString localized = result;
    // The host's translation is looked up by format name and field name, and just for parametric
    // formats. If it fails, the untranslated field name is returned.
    if (format.IsParametricFormat() && YD_SDK(false, GetLocalizedParameterName(format.GetFormatName(), result, localized)))
      result = localized;
    return result;
  }
  return GetParamName(index);
}
bool YDParametricObj::GetParamChoiceUniversalNames(int64_t index, TXStringArray& out) const {
  out.Clear();
  TXStringArray universal, display;
  // The provider fills both lists in one call; this method passes on the universal names and drops
  // the display names.
  if (ParamsProviderAccess::ChoicesOfObject(fHandle, size_t(index), universal, display)) {
    out.Append(universal);
    return true;
  }
  ServiceRef<IParametricChoiceService> choices(IID_IParametricChoiceService);
  if (!choices) return false;
  TXStringArray list;
  bool ok = choices->GetChoices(ParamsProviderAccess::ExtensionIDOf(fHandle), size_t(index), list, false);
  if (ok)
    for (size_t k = 0; k < list.GetSize(); k += 2) out.Append(list[k]);
  return ok;
}
bool YDParametricObj::GetParamChoiceDisplayNames(int64_t index, TXStringArray& out) const {
  ServiceRef<IParametricChoiceService> choices(IID_IParametricChoiceService);
  // With true the service fills the output directly and no entries are skipped.
  return choices && choices->GetChoices(ParamsProviderAccess::ExtensionIDOf(fHandle), size_t(index), out, true);
}
bool YDParametricObj::GetChoiceDisplayName(const TXString& paramName, const TXString& choice, TXString& out) const {
  // Set first, so a caller that ignores the result still has the universal name to show.
  out = choice;
  // The by-name type lookup fills the name cache and is not const, so a second wrapper on the same
  // object does it.
  YDParametricObj fresh(fHandle);
  if (!fresh.IsBound() || fresh.GetParamType(paramName) != kFieldPopup) return false;
  int64_t j = int64_t(TRecordHandler(fresh.fRecord).GetFieldIndex(paramName)) - 1;
  TXStringArray universal, display;
  fresh.GetParamChoiceUniversalNames(j, universal);
  fresh.GetParamChoiceDisplayNames(j, display);
  bool found = false;
  for (size_t k = 0; k < universal.GetSize(); ++k)
    if (universal[k] == choice && k < display.GetSize()) {
      out = display[k];
      found = true;
    }
  return found;
}

// Placement.
void YDParametricObj::GetMatrix(YDTransformMatrix& out) const {
  TransformMatrix m;
  JD_GetEntityMatrix(gHostCallBack, fHandle, &m);
  out = YDTransformMatrix(m);
}
YDPoint2D YDParametricObj::GetLocation() {
  YDTransformMatrix e;
  GetEntityMatrix(e);
  // The location is the planar part of the matrix offset; z is dropped.
  YDPoint3D o = e.GetOffset();
  return YDPoint2D(o.x, o.y);
}
void YDParametricObj::SetLocation(const YDPoint2D& pt) {
  YDTransformMatrix e;
  GetEntityMatrix(e);
  // The matrix is read first so that its rotation survives. The z offset is set to 0, whatever it
  // was.
  e.SetOffset(pt.x, pt.y, 0);
  SetEntityMatrix(e);
}
double YDParametricObj::GetRotation() const {
  YDTransformMatrix e;
  GetMatrix(e);
  // The rotation is the direction of the U vector seen in the plane. GetRotation360 differs just
  // in the function that turns it into degrees.
  YDPoint3D u = e.GetUVector();
  return YDPoint2D(u.x, u.y).GetAngleDeg();
}
double YDParametricObj::GetRotation360() const {
  YDTransformMatrix e;
  GetMatrix(e);
  YDPoint3D u = e.GetUVector();
  return YDPoint2D(u.x, u.y).GetAngle360();
}
void YDParametricObj::GetEndPoints(YDPoint2D& start, YDPoint2D& end) const {
  // Both points start unset, so if the host fills neither, the caller gets that marker and not a
  // made-up coordinate.
  WorldPt s = UnsetPt(), e = UnsetPt();
  JD_GetEndPoints(gHostCallBack, fHandle, &s, &e);
  start = YDPoint2D(s);
  end = YDPoint2D(e);
}
void YDParametricObj::SetEndPoints(const YDPoint2D& start, const YDPoint2D& end) {
  JD_SetEndPoints(gHostCallBack, fHandle, HostPt(start), HostPt(end));
}
KDObjectHandle YDParametricObj::GetPathObject() const { return JD_GetCustomObjectPath(gHostCallBack, fHandle); }
bool YDParametricObj::SetPathObject(KDObjectHandle path) { return JD_SetCustomObjectPath(gHostCallBack, fHandle, path); }
KDObjectHandle YDParametricObj::GetProfileGroup() const { return JD_GetCustomObjectProfileGroup(gHostCallBack, fHandle); }
bool YDParametricObj::SetProfileGroup(KDObjectHandle profile) {
  return JD_SetCustomObjectProfileGroup(gHostCallBack, fHandle, profile);
}

void YDParametricObj::SetControlPointVisibility(int16_t index, bool visible) {
  // The control point index goes to the host as given, without the shift by one that parameter
  // positions get.
  if (gSDK && fHandle) gSDK->SetControlPointVisibility(fHandle, index, visible);
}

// Removes a mirroring from two places: the object's own matrix and, if its parent is a wall, the
// wall's break for this object. The flag reports just the first.
void YDParametricObj::ClearMirroring(bool& wasMirrored) {
  wasMirrored = false;
  YDTransformMatrix e;
  GetEntityMatrix(e);
  if (e.IsSingularOrMirrored()) {
    // Negating one axis flips the sign of the determinant. With U (1, 0, 0), V (0, -1, 0) and W
    // (0, 0, 1) it goes from -1 to 1, leaving a half turn. The offset stays.
    e.SetUVector(-e.GetUVector());
    SetEntityMatrix(e);
    wasMirrored = true;
  }
  KDObjectHandle parent = GetParentObject();
  if (!YDWallObj::IsWallObject(parent)) return;
  YDWallObj wall(parent);
  WallBreakRecord brk;
  // Stops when the wall has no break for this object or element 9 is already 0, so the wall is
  // rewritten just when something changes.
  if (!wall.FindSymbolBreak(fHandle, brk) || brk.data[9] == 0) return;
  brk.data[9] = 0;
  brk.SetObject(nullptr);
  wall.SetBreak(brk, 1);
}

int32_t YDParametricObj::GetPluginStyleIndex() const {
  if (!fHandle) return 0;
  int32_t index = 0;
  YD_SDK_DO(GetPluginStyleIndex(fHandle, index));
  return index;
}
// The data tag's callers name this `GetStyleDefinition` (the style index,
// then the object of that index); the wrapper's own text names it
// `GetPluginStyle`, and that name holds.
KDObjectHandle YDParametricObj::GetPluginStyle() const {
  int32_t index = GetPluginStyleIndex();
  // Indexes of 0 or below mean no style and give null without asking the host for an object.
  return index > 0 ? YD_SDK(KDObjectHandle(nullptr), GetObjectByIndex(index)) : nullptr;
}
// Like the parameter state methods below, this takes a position counted from 0; Field turns it
// into the host's number.
void YDParametricObj::ParamRoutine772(int64_t index, bool flag) { JD_Routine772(gHostCallBack, fHandle, Field(index), flag); }
void YDParametricObj::ParamRoutine771(int64_t index, bool flag) { JD_Routine771(gHostCallBack, fHandle, Field(index), flag); }
void YDParametricObj::SetParamVisible(int64_t index, bool visible) {
  JD_SetParameterVisible(gHostCallBack, fHandle, Field(index), visible);
}
// The host's enabled state of one object's parameter is its wide-interface
// switch.
void YDParametricObj::SetParamEnabled(int64_t index, bool enabled) {
  if (gSDK && fHandle) gSDK->SetParameterState(fHandle, Field(index), enabled);
}
bool YDParametricObj::SetWidgetVisible(int64_t index, bool visible) {
  return JD_SetWidgetVisible(gHostCallBack, fHandle, Field(index), visible);
}
bool YDParametricObj::ParamRoutine1097(int64_t index, bool flag) {
  return JD_Routine1097(gHostCallBack, fHandle, Field(index), flag);
}

// Static forms.
bool YDParametricObj::IsParametricObject(KDObjectHandle h) { return TypeOf(h) == kTypeParametric; }
// Gives both handles or neither, as FindParamRecord sets them together; a null object is answered
// without a search.
bool GetParametricRecord(KDObjectHandle object, KDObjectHandle& record, KDObjectHandle& format) {
  record = format = nullptr;
  if (object) YDParametricObj::FindParamRecord(object, record, format);
  return record != nullptr && format != nullptr;
}

bool YDParametricObj::IsParametricOfName(KDObjectHandle h, const TXString& universalName) {
  if (!IsParametricObject(h)) return false;
  KDObjectHandle record, format;
  // The name is compared with that of the object's format, ignoring case. An object of parametric
  // type without a parametric record does not match any name.
  FindParamRecord(h, record, format);
  if (!format) return false;
  TXString name;
  TFormatHandler(format).GetName(name);
  return name.EqualNoCase(universalName);
}
int16_t YDParametricObj::GetObjectProperty1165(KDObjectHandle h) {
  TaggedValueRecord v;
  ReadProperty(h, 1165, v);
  return ShortOf(v);
}
double YDParametricObj::GetRotationAngle() const {
  TransformMatrix m;
  // Without an object the angle is 0. Otherwise it comes from the first two values of the matrix's
  // first row, read straight from the host.
  if (!fHandle) return 0;
  JD_GetEntityMatrix(gHostCallBack, fHandle, &m);
  const double angle = YDPoint2D(m.mat[0][0], m.mat[0][1]).GetAngle360();
  return angle;
}

bool YDParametricObj::HasObjectProperty1165(KDObjectHandle h, int16_t code) {
  // The type is tested first, so the property is not read for other kinds of object.
  return IsParametricObject(h) && GetObjectProperty1165(h) == code;
}
KDObjectHandle YDParametricObj::GetParamFormatHandle(KDObjectHandle h, KDObjectHandle fallback) {
  // The fallback is for objects of another type. A parametric object without a parametric record
  // gives null, not the fallback; GetParamRecordHandle follows the same rule.
  if (!IsParametricObject(h)) return fallback;
  KDObjectHandle record, format;
  FindParamRecord(h, record, format);
  return format;
}
KDObjectHandle YDParametricObj::GetParamRecordHandle(KDObjectHandle h, KDObjectHandle fallback) {
  if (!IsParametricObject(h)) return fallback;
  KDObjectHandle record, format;
  FindParamRecord(h, record, format);
  return record;
}
KDObjectHandle YDParametricObj::DefineParametric(const TXString& universalName, uint8_t prefWhen) {
  // Returns the definition's handle and lets the caller choose prefWhen, where the constructors
  // above pass 0.
  return JD_DefineCustomObject(gHostCallBack, universalName, prefWhen);
}

}  // namespace YDFC::YDObjects
