// The parameter providers over the parametric-object, record-format and
// record wrappers, the generic provider that picks one from a handle, and
// the exchange and choice members shared by all of them.
#include "ydfc/tools/ParamProvider.h"

#include "HostScopes.h"
#include "ISDK.h"
#include "RecordHandlers.h"
#include "TXStringArray.h"
#include "ydfc/math/MathUtils.h"
#include "ydsdk/ydfc/objects/ObjectsHost.h"
#include "ydfc/objects/ParamsProviderAccess.h"

namespace YDFC::Tools {
using Math::YDPoint2D;
using namespace YDObjects;

namespace detail {
namespace {
// Reads one field into a host record item, applies op and writes the item
// back only when the read and op both succeed. A record's values or a
// format's defaults.
template <class Op>
void ApplyToRecordField(KDObjectHandle record, int index, Op op) {
  // A null handle or a negative index ends the call before the host is touched.
  if (!record || index < 0) return;
  TRecordHandler handler(record);
  // Parameter indexes start at 0 and the handlers' fields at 1, so index 0 becomes field 1.
  int16_t field = int16_t(index + 1);
  // The item is created with the field's own type before the value is read into it.
  TRecordItem item(handler.GetFieldType(field), false, false);
  if (handler.GetFieldValue(field, item, false) && op(item)) handler.SetFieldValue(field, item, false);
}
// Takes the same steps as ApplyToRecordField, but reads and writes the default held by the format
// instead of a value held by a record. The two must keep the same index shift and the same rule
// for writing back.
template <class Op>
void ApplyToFormatDefault(KDObjectHandle format, int index, Op op) {
  if (!format || index < 0) return;
  TFormatHandler handler(format);
  int16_t field = int16_t(index + 1);
  TRecordItem item(handler.GetFieldType(field), false, false);
  if (handler.GetFieldDefault(field, item) && op(item)) handler.SetFieldDefault(field, item);
}
// The record item's update operation takes no arguments; its data-write
// operation takes the host's data and the flag.
bool UpdateItem(TRecordItem& item) { return item.Forward10(nullptr, nullptr, nullptr); }
// The address passed on is that of this function's own copy of the flag, so it is valid only until
// the call returns.
bool WriteItemData(TRecordItem& item, void* data, bool flag) { return item.Forward18(data, &flag, nullptr); }

// A point's y parameter: the x name with its last character replaced by Y.
TXString YNameOf(const TXString& nameX) {
  // The name must not be empty, since the last character is addressed by length minus one;
  // GetParamPoint and SetParamPoint both test for that first. The last character is replaced
  // whatever it is, so "StartX" gives "StartY".
  TXString y = nameX;
  y.SetAt(y.GetLength() - 1, u'Y');
  return y;
}
}  // namespace

// Each access maps the provider operations onto one wrapper's names.
#define YD_PARAM_ACCESS(W, P)                                                                                  \
  static int32_t LongAt(W& w, int i) { return w.Get##P##LongByIndex(i); }                                      \
  static int32_t Long(W& w, const TXString& n) { return w.Get##P##Long(n); }                                   \
  static void SetLongAt(W& w, int i, int32_t v) { w.Set##P##LongByIndex(i, v); }                               \
  static void SetLong(W& w, const TXString& n, int32_t v) { w.Set##P##Long(n, v); }                            \
  static bool BoolAt(W& w, int i) { return w.Get##P##BoolByIndex(i); }                                         \
  static bool Bool(W& w, const TXString& n) { return w.Get##P##Bool(n); }                                      \
  static void SetBoolAt(W& w, int i, bool v) { w.Set##P##BoolByIndex(i, v); }                                  \
  static void SetBool(W& w, const TXString& n, bool v) { w.Set##P##Bool(n, v); }                               \
  static double RealAt(W& w, int i) { return w.Get##P##RealByIndex(i); }                                       \
  static double Real(W& w, const TXString& n) { return w.Get##P##Real(n); }                                    \
  static void SetRealAt(W& w, int i, double v) { w.Set##P##RealByIndex(i, v); }                                \
  static void SetReal(W& w, const TXString& n, double v) { w.Set##P##Real(n, v); }                             \
  static TXString TextAt(W& w, int i) { return w.Get##P##TextValueByIndex(i); }                                \
  static TXString Text(W& w, const TXString& n) { return w.Get##P##TextValue(n); }                             \
  static void SetTextAt(W& w, int i, const TXString& v) { w.Set##P##TextValueByIndex(i, v); }                  \
  static void SetText(W& w, const TXString& n, const TXString& v) { w.Set##P##TextValue(n, v); }               \
  static TXString String(W& w, const TXString& n) { return w.Get##P##String(n); }                              \
  static void SetString(W& w, const TXString& n, const TXString& v) { w.Set##P##String(n, v); }                \
  static int32_t TypeAt(W& w, int i) { return w.Get##P##TypeByIndex(i); }                                      \
  static int32_t Type(W& w, const TXString& n) { return w.Get##P##Type(n); }                                   \
  static int32_t Index(W& w, const TXString& n) { return int32_t(w.Get##P##IndexUncached(n)); }               \
  static TXString Name(W& w, int i) { return w.Get##P##Name(i); }

// Tells TParamProvider how to reach a parametric object. The provider calls these static functions
// as A::Long, A::Count and so on, which lets one provider body serve wrappers whose methods carry
// different names. A further wrapper needs an access type with the same set of functions.
struct ObjectParamAccess {
  using W = YDParametricObj;
  // The second macro argument is pasted into the method names: with Param, Get##P##LongByIndex
  // becomes GetParamLongByIndex, and with Field it becomes GetFieldLongByIndex.
  YD_PARAM_ACCESS(W, Param)
  static int32_t Count(W& w) { return int32_t(w.GetParamCount()); }
  static int32_t ChoiceCountAt(W& w, int i) { return int32_t(w.GetParamChoiceCountByIndex(i)); }
  static int32_t ChoiceCount(W& w, const TXString& n) { return int32_t(w.GetParamChoiceCount(n)); }
  // The choice position is an int in the provider interface and a size_t in the wrapper, so a
  // negative k arrives there as a very large number.
  static void ChoiceAt(W& w, int i, int k, TXString& key, TXString& text) { w.GetParamChoiceByIndex(i, size_t(k), key, text); }
  static void Choice(W& w, const TXString& n, int k, TXString& key, TXString& text) { w.GetParamChoice(n, size_t(k), key, text); }
  static void ChoicesAt(W& w, int i, ParamChoiceList& out) { w.GetParamChoicesByIndex(i, out); }
  static void Choices(W& w, const TXString& n, ParamChoiceList& out) { w.GetParamChoices(n, out); }
  // UpdateParamItemByIndex and WriteParamDataByIndex come through here. The handle passed on is
  // that of the object's parameter record, not of the object itself, because the helper opens a
  // record handler on it.
  template <class Op>
  static void ApplyToField(W& w, int i, Op op) { ApplyToRecordField(w.GetRecordHandle(), i, op); }
};

// Does for records what ObjectParamAccess does for parametric objects, using the wrapper's Field
// methods in place of the Param ones.
template <>
struct FieldParamAccess<YDRecordObj> {
  using W = YDRecordObj;
  YD_PARAM_ACCESS(W, Field)
  static int32_t Count(W& w) { return int32_t(w.GetFieldCount()); }
  static int32_t ChoiceCountAt(W& w, int i) { return int32_t(w.GetFieldChoiceCountByIndex(i)); }
  static int32_t ChoiceCount(W& w, const TXString& n) { return int32_t(w.GetFieldChoiceCount(n)); }
  static void ChoiceAt(W& w, int i, int k, TXString& key, TXString& text) { w.GetFieldChoiceByIndex(i, size_t(k), key, text); }
  static void Choice(W& w, const TXString& n, int k, TXString& key, TXString& text) { w.GetFieldChoice(n, size_t(k), key, text); }
  static void ChoicesAt(W& w, int i, ParamChoiceList& out) { w.GetFieldChoicesByIndex(i, out); }
  static void Choices(W& w, const TXString& n, ParamChoiceList& out) { w.GetFieldChoices(n, out); }
  // The wrapper stands for the record itself, so its own handle is the one to open.
  template <class Op>
  static void ApplyToField(W& w, int i, Op op) { ApplyToRecordField(w.GetHandle(), i, op); }
};

// A parametric object's format takes its choices from the defining
// plug-in's parameters provider.
template <>
struct FieldParamAccess<YDRecordFormatObj> {
  using W = YDRecordFormatObj;
  // Every choice function below passes this flag. Counts, single choices and whole lists must ask
  // the same source, or a position taken from one would not fit the others.
  static constexpr bool kFromProvider = true;
  YD_PARAM_ACCESS(W, Field)
  static int32_t Count(W& w) { return int32_t(w.GetFieldCount()); }
  static int32_t ChoiceCountAt(W& w, int i) { return int32_t(w.GetFieldChoiceCountByIndex(i, kFromProvider)); }
  static int32_t ChoiceCount(W& w, const TXString& n) { return int32_t(w.GetFieldChoiceCount(n, kFromProvider)); }
  static void ChoiceAt(W& w, int i, int k, TXString& key, TXString& text) {
    w.GetFieldChoiceByIndex(i, size_t(k), key, text, kFromProvider);
  }
  static void Choice(W& w, const TXString& n, int k, TXString& key, TXString& text) {
    w.GetFieldChoice(n, size_t(k), key, text, kFromProvider);
  }
  static void ChoicesAt(W& w, int i, ParamChoiceList& out) { w.GetFieldChoicesByIndex(i, out, kFromProvider); }
  static void Choices(W& w, const TXString& n, ParamChoiceList& out) { w.GetFieldChoices(n, out, kFromProvider); }
  // Unlike the other two access types, this one changes the format's defaults, not the values of a
  // record.
  template <class Op>
  static void ApplyToField(W& w, int i, Op op) { ApplyToFormatDefault(w.GetHandle(), i, op); }
};
#undef YD_PARAM_ACCESS

// W is the wrapper type and A the access type that goes with it. The short members below hand
// fWrapper to the matching function of A and check neither index nor name themselves.
#define YD_TP template <class W, class A>
#define YD_P TParamProvider<W, A>
YD_TP int32_t YD_P::GetParamLongByIndex(int i) { return A::LongAt(fWrapper, i); }
YD_TP int32_t YD_P::GetParamLong(const TXString& n) { return A::Long(fWrapper, n); }
YD_TP void YD_P::SetParamLongByIndex(int i, int32_t v) { A::SetLongAt(fWrapper, i, v); }
YD_TP void YD_P::SetParamLong(const TXString& n, int32_t v) { A::SetLong(fWrapper, n, v); }
YD_TP bool YD_P::GetParamBoolByIndex(int i) { return A::BoolAt(fWrapper, i); }
YD_TP bool YD_P::GetParamBool(const TXString& n) { return A::Bool(fWrapper, n); }
YD_TP void YD_P::SetParamBoolByIndex(int i, bool v) { A::SetBoolAt(fWrapper, i, v); }
YD_TP void YD_P::SetParamBool(const TXString& n, bool v) { A::SetBool(fWrapper, n, v); }
YD_TP double YD_P::GetParamRealByIndex(int i) { return A::RealAt(fWrapper, i); }
YD_TP double YD_P::GetParamReal(const TXString& n) { return A::Real(fWrapper, n); }
YD_TP void YD_P::SetParamRealByIndex(int i, double v) { A::SetRealAt(fWrapper, i, v); }
YD_TP void YD_P::SetParamReal(const TXString& n, double v) { A::SetReal(fWrapper, n, v); }
YD_TP TXString YD_P::GetParamTextValueByIndex(int i) { return A::TextAt(fWrapper, i); }
YD_TP TXString YD_P::GetParamTextValue(const TXString& n) { return A::Text(fWrapper, n); }
YD_TP void YD_P::SetParamTextValueByIndex(int i, const TXString& v) { A::SetTextAt(fWrapper, i, v); }
YD_TP void YD_P::SetParamTextValue(const TXString& n, const TXString& v) { A::SetText(fWrapper, n, v); }
YD_TP TXString YD_P::GetParamString(const TXString& n) { return A::String(fWrapper, n); }
YD_TP void YD_P::SetParamString(const TXString& n, const TXString& v) { A::SetString(fWrapper, n, v); }
YD_TP int32_t YD_P::GetParamCount() { return A::Count(fWrapper); }
YD_TP int32_t YD_P::GetParamTypeByIndex(int i) { return A::TypeAt(fWrapper, i); }
YD_TP int32_t YD_P::GetParamType(const TXString& n) { return A::Type(fWrapper, n); }
// The access types route this to the wrapper's IndexUncached method. The by-name item and data
// members below, and the by-name exchange members, depend on the index it gives.
YD_TP int32_t YD_P::GetParamIndex(const TXString& n) { return A::Index(fWrapper, n); }
YD_TP TXString YD_P::GetParamName(int i) { return A::Name(fWrapper, i); }
YD_TP int32_t YD_P::GetParamChoiceCountByIndex(int i) { return A::ChoiceCountAt(fWrapper, i); }
YD_TP int32_t YD_P::GetParamChoiceCount(const TXString& n) { return A::ChoiceCount(fWrapper, n); }
YD_TP void YD_P::GetParamChoiceByIndex(int i, int k, TXString& key, TXString& text) { A::ChoiceAt(fWrapper, i, k, key, text); }
YD_TP void YD_P::GetParamChoice(const TXString& n, int k, TXString& key, TXString& text) { A::Choice(fWrapper, n, k, key, text); }
YD_TP void YD_P::GetParamChoicesByIndex(int i, ParamChoiceList& out) { A::ChoicesAt(fWrapper, i, out); }
YD_TP void YD_P::GetParamChoices(const TXString& n, ParamChoiceList& out) { A::Choices(fWrapper, n, out); }

// A point is two separate real parameters, and their indexes need not be neighbours.
YD_TP YDPoint2D YD_P::GetParamPointByIndex(int ix, int iy) { return YDPoint2D(GetParamRealByIndex(ix), GetParamRealByIndex(iy)); }
// Makes two independent writes, x before y, so the host sees the new x together with the old y for
// a moment.
YD_TP void YD_P::SetParamPointByIndex(int ix, int iy, const YDPoint2D& p) {
  SetParamRealByIndex(ix, p.x);
  SetParamRealByIndex(iy, p.y);
}
// An empty name gives the origin, because YNameOf needs a last character to replace. Only the x
// name is passed: "StartX" reads the parameters "StartX" and "StartY".
YD_TP YDPoint2D YD_P::GetParamPoint(const TXString& nameX) {
  if (nameX.IsEmpty()) return YDPoint2D(0, 0);
  return YDPoint2D(GetParamReal(nameX), GetParamReal(YNameOf(nameX)));
}
// An empty name writes nothing, for the same reason as in GetParamPoint.
YD_TP void YD_P::SetParamPoint(const TXString& nameX, const YDPoint2D& p) {
  if (nameX.IsEmpty()) return;
  SetParamReal(nameX, p.x);
  SetParamReal(YNameOf(nameX), p.y);
}

// The result of UpdateItem decides whether the item is written back to its field.
YD_TP void YD_P::UpdateParamItemByIndex(int i) { A::ApplyToField(fWrapper, i, &UpdateItem); }
// If the lookup answers with a negative index, nothing happens, because the field helpers reject
// it.
YD_TP void YD_P::UpdateParamItem(const TXString& n) { UpdateParamItemByIndex(GetParamIndex(n)); }
YD_TP void YD_P::WriteParamDataByIndex(int i, void* data, bool flag) {
  // Capturing by reference works because the operation runs before ApplyToField returns. The data
  // pointer is handed through as it is, so it must stay valid for the length of this call.
  A::ApplyToField(fWrapper, i, [&](TRecordItem& item) { return WriteItemData(item, data, flag); });
}
YD_TP void YD_P::WriteParamData(const TXString& n, void* data, bool flag) { WriteParamDataByIndex(GetParamIndex(n), data, flag); }

// Hands out only the universal texts; the display texts are fetched along with them and dropped.
// The positions in the result are what FindChoiceIndex returns and GetChoiceValue accepts.
YD_TP bool YD_P::GetParamUniversalChoices(int index, std::vector<TXString>& out) {
  // Clearing before the query means that a failure leaves an empty list, not the caller's old
  // entries.
  out.clear();
  TXStringArray universal, display;
  if (!ParamsProviderAccess::ChoicesOfObject(fWrapper.GetHandle(), size_t(index), universal, display)) return false;
  for (size_t k = 0, n = universal.GetSize(); k < n; ++k) out.push_back(universal.GetAt(k));
  return true;
}
#undef YD_TP
#undef YD_P

// The member bodies are defined in this source file, so other sources can link only to the
// combinations instantiated here. A new wrapper and access pair needs its own line.
template class TParamProvider<YDParametricObj, ObjectParamAccess>;
template class TParamProvider<YDRecordFormatObj, FieldParamAccess<YDRecordFormatObj>>;
template class TParamProvider<YDRecordObj, FieldParamAccess<YDRecordObj>>;
}  // namespace detail

CObjectParamProvider::CObjectParamProvider(KDObjectHandle object) : TParamProvider(YDParametricObj(object)) {}
CObjectParamProvider::CObjectParamProvider(const YDObject& object) : TParamProvider(YDParametricObj(object)) {}
CFormatParamProvider::CFormatParamProvider(KDObjectHandle format)
    : TParamProvider(YDRecordFormatObj(format, kRecordKindOrdinary)) {}
// Uses the wrapper it is given, whereas the constructor above builds one of the ordinary record
// kind from a bare handle. The record provider below has the same pair.
CFormatParamProvider::CFormatParamProvider(const YDRecordFormatObj& format) : TParamProvider(format) {}
CRecordParamProvider::CRecordParamProvider(KDObjectHandle record) : TParamProvider(YDRecordObj(record, kRecordKindOrdinary)) {}
CRecordParamProvider::CRecordParamProvider(const YDRecordObj& record) : TParamProvider(record) {}

// ---- the exchange and choice members ----

namespace {
// The core of the exchange members. Towards the variable it reads and overwrites; the other way it
// writes only if the variable differs from the previous value. With previous 5, a variable of 5
// makes no host write and one of 7 calls set(7). The previous value is never updated here, so
// refreshing it is up to the caller.
template <class T, class Get, class Set, class Differs>
void Exchange(bool toVariable, T& variable, const T& previous, Get get, Set set, Differs differs) {
  if (toVariable)
    variable = get();
  else if (differs(variable, previous))
    set(variable);
}
// Being generic, one comparison serves booleans, integers, texts and points; reals bring their
// own.
auto NotEqual = [](const auto& a, const auto& b) { return a != b; };
}  // namespace

void CParamProviderAbstract::ExchangeBoolByIndex(bool toVariable, bool& variable, bool previous, int index) {
  Exchange(toVariable, variable, previous, [&] { return GetParamBoolByIndex(index); },
           [&](bool v) { SetParamBoolByIndex(index, v); }, NotEqual);
}
// The by-name exchanges find the index and continue in the by-index form. The lookup takes place
// even when the value turns out to be unchanged.
void CParamProviderAbstract::ExchangeBool(bool toVariable, bool& variable, bool previous, const TXString& name) {
  ExchangeBoolByIndex(toVariable, variable, previous, GetParamIndex(name));
}
void CParamProviderAbstract::ExchangeLongByIndex(bool toVariable, int32_t& variable, int32_t previous, int index) {
  Exchange(toVariable, variable, previous, [&] { return GetParamLongByIndex(index); },
           [&](int32_t v) { SetParamLongByIndex(index, v); }, NotEqual);
}
void CParamProviderAbstract::ExchangeLong(bool toVariable, int32_t& variable, int32_t previous, const TXString& name) {
  ExchangeLongByIndex(toVariable, variable, previous, GetParamIndex(name));
}
// The parameter itself is a signed long, so the same 32 bits are reinterpreted both ways:
// 4294967295 is stored as -1 and read back as 4294967295.
void CParamProviderAbstract::ExchangeLongByIndex(bool toVariable, uint32_t& variable, uint32_t previous, int index) {
  Exchange(toVariable, variable, previous, [&] { return uint32_t(GetParamLongByIndex(index)); },
           [&](uint32_t v) { SetParamLongByIndex(index, int32_t(v)); }, NotEqual);
}
void CParamProviderAbstract::ExchangeLong(bool toVariable, uint32_t& variable, uint32_t previous, const TXString& name) {
  ExchangeLongByIndex(toVariable, variable, previous, GetParamIndex(name));
}
void CParamProviderAbstract::ExchangeRealByIndex(bool toVariable, double& variable, double previous, int index) {
  Exchange(toVariable, variable, previous, [&] { return GetParamRealByIndex(index); },
           [&](double v) { SetParamRealByIndex(index, v); },
           [](double a, double b) { return !Math::MathUtils::IsNearlyEqual(a, b, 1e-7); });
}
void CParamProviderAbstract::ExchangeReal(bool toVariable, double& variable, double previous, const TXString& name) {
  ExchangeRealByIndex(toVariable, variable, previous, GetParamIndex(name));
}
void CParamProviderAbstract::ExchangeTextByIndex(bool toVariable, TXString& variable, const TXString& previous,
                                                 int index) {
  // TXString's != ignores letter case.
  Exchange(toVariable, variable, previous, [&] { return GetParamTextValueByIndex(index); },
           [&](const TXString& v) { SetParamTextValueByIndex(index, v); }, NotEqual);
}
void CParamProviderAbstract::ExchangeText(bool toVariable, TXString& variable, const TXString& previous,
                                          const TXString& name) {
  ExchangeTextByIndex(toVariable, variable, previous, GetParamIndex(name));
}
// The two coordinates are compared as one point, so a change in either of them writes both
// parameters.
void CParamProviderAbstract::ExchangePointByIndex(bool toVariable, YDPoint2D& variable, const YDPoint2D& previous,
                                                  int indexX, int indexY) {
  Exchange(toVariable, variable, previous, [&] { return GetParamPointByIndex(indexX, indexY); },
           [&](const YDPoint2D& v) { SetParamPointByIndex(indexX, indexY, v); }, NotEqual);
}
// Both names are given by the caller here, while GetParamPoint derives the y name from the x name.
// The two parameters may therefore have unrelated names.
void CParamProviderAbstract::ExchangePoint(bool toVariable, YDPoint2D& variable, const YDPoint2D& previous,
                                           const TXString& nameX, const TXString& nameY) {
  ExchangePointByIndex(toVariable, variable, previous, GetParamIndex(nameX), GetParamIndex(nameY));
}
// The variable and the previous value are both in converted form, and they are compared before the
// conversion back. Reading keeps the low 16 bits of the stored long, so a stored 70000 would enter
// the conversion as 4464. Without a host both directions pass the number through.
void CParamProviderAbstract::ExchangeConvertedLongByIndex(bool toVariable, int32_t& variable, int32_t previous,
                                                          int index) {
  // The stored 16-bit form through the host's conversion wrappers, under
  // the names the SDK's small host wrappers give them (ConvertFromShortValue,
  // ConvertToShortValue, which own them); the parameter providers would call
  // them ConvertFromStoredShort and ConvertToStoredShort.
  Exchange(toVariable, variable, previous,
           [&] { return ConvertFromShortValue(int16_t(GetParamLongByIndex(index))); },
           [&](int32_t v) { SetParamLongByIndex(index, ConvertToShortValue(v)); }, NotEqual);
}

// The first match wins when a text occurs twice. The default position is returned both when the
// choices cannot be read and when no text matches; it is not checked against the list, so a caller
// can pass -1 to recognise a miss.
int CParamProviderAbstract::FindChoiceIndex(int index, const TXString& text, int defaultPosition) {
  std::vector<TXString> choices;
  if (!GetParamUniversalChoices(index, choices)) return defaultPosition;
  for (size_t k = 0; k < choices.size(); ++k)
    if (choices[k] == text) return int(k);
  return defaultPosition;
}

// The fallback is a second position, tried when the first is past the end. With three choices,
// choice 5 and fallback 0 give the first text. A -1 passed as choice becomes a very large unsigned
// number and so leads to the fallback.
TXString CParamProviderAbstract::GetChoiceValue(int index, unsigned choice, unsigned fallback) {
  std::vector<TXString> choices;
  // The result can be ignored because the list starts empty and a failed query adds nothing; both
  // tests below then fail and an empty text is returned.
  GetParamUniversalChoices(index, choices);
  if (choice < choices.size()) return choices[choice];
  if (fallback < choices.size()) return choices[fallback];
  return TXString();
}

// The array must end with a null pointer, which is what stops the loop. A null array gives the
// default position, as does a text that is not listed.
int CParamProviderAbstract::FindInNameList(const char* const* names, const TXString& text, int defaultPosition) {
  if (!names) return defaultPosition;
  for (int k = 0; names[k]; ++k)
    if (text == names[k]) return k;
  return defaultPosition;
}

// Needs a real array that ends with a null pointer; unlike FindInNameList it does not accept a
// null one. For the names "A" and "B", position 4 with fallback 1 gives "B", and with fallback 2
// it gives an empty text.
TXString CParamProviderAbstract::GetFromNameList(const char* const* names, unsigned position, unsigned fallback) {
  unsigned count = 0;
  while (names[count]) ++count;
  unsigned at = position < count ? position : fallback;
  return at < count ? TXString(names[at]) : TXString();
}

// ---- the generic provider ----

CGenericParamProvider::CGenericParamProvider(KDObjectHandle h) { Bind(h); }
// The Bind overloads decide which provider is created; the constructors add nothing to that.
CGenericParamProvider::CGenericParamProvider(KDObjectHandle h, const TXString& formatName) { Bind(h, formatName); }
CGenericParamProvider::CGenericParamProvider(KDObjectHandle h, KDObjectHandle format) { Bind(h, format); }

// Binding happens once: with a provider in place, a further call does nothing, even for another
// handle. The kinds are tested in a fixed order, parametric object, format, record. A handle of no
// known kind leaves the provider empty, so a later Bind can still succeed.
void CGenericParamProvider::Bind(KDObjectHandle h) {
  if (fProvider) return;
  if (YDParametricObj::IsParametricObject(h))
    fProvider = std::make_unique<CObjectParamProvider>(h);
  else if (YDRecordFormatObj::IsRecordFormatObject(h))
    fProvider = std::make_unique<CFormatParamProvider>(h);
  else if (YDRecordObj::IsRecordObject(h))
    fProvider = std::make_unique<CRecordParamProvider>(h);
}

// For a parametric object the format name is ignored. For any other handle the provider works on
// the named format, and h itself is not used further. A provider is created in either case, even
// if GetNamedObject finds nothing by that name.
void CGenericParamProvider::Bind(KDObjectHandle h, const TXString& formatName) {
  if (fProvider) return;
  if (YDParametricObj::IsParametricObject(h))
    fProvider = std::make_unique<CObjectParamProvider>(h);
  else
    fProvider = std::make_unique<CFormatParamProvider>(YDObject::GetNamedObject(formatName));
}

// Follows the same rule as the overload above, with the format given directly by its handle.
void CGenericParamProvider::Bind(KDObjectHandle h, KDObjectHandle format) {
  if (fProvider) return;
  if (YDParametricObj::IsParametricObject(h))
    fProvider = std::make_unique<CObjectParamProvider>(h);
  else
    fProvider = std::make_unique<CFormatParamProvider>(format);
}

// Must accept the same three kinds as Bind(h), so that a supported handle is one that Bind(h) can
// create a provider for.
bool CGenericParamProvider::IsSupported(KDObjectHandle h) {
  return YDParametricObj::IsParametricObject(h) || YDRecordFormatObj::IsRecordFormatObject(h) ||
         YDRecordObj::IsRecordObject(h);
}

// Forwards to the concrete provider, or answers the neutral value.
#define YD_FWD(R, dflt, sig, call) \
  R CGenericParamProvider::sig { return fProvider ? fProvider->call : (dflt); }
// Without a provider these members do nothing, so output arguments such as key, text and the
// choice list keep what the caller put in them.
#define YD_FWD_DO(sig, call) \
  void CGenericParamProvider::sig {  \
    if (fProvider) fProvider->call;  \
  }
// Written out by hand because it is const, while the macro produces non-const members.
KDObjectHandle CGenericParamProvider::GetObjectHandle() const { return fProvider ? fProvider->GetObjectHandle() : nullptr; }
// The third macro argument is the signature with its types and the fourth the call with bare
// names. Their commas sit inside parentheses, so the preprocessor takes each as one argument.
// Without a provider a type query answers kFieldReal and an index query 0, which looks like a real
// first index. GetParamUniversalChoices then returns false and leaves the vector uncleared, unlike
// the concrete providers.
YD_FWD(int32_t, 0, GetParamLongByIndex(int i), GetParamLongByIndex(i))
YD_FWD(int32_t, 0, GetParamLong(const TXString& n), GetParamLong(n))
YD_FWD_DO(SetParamLongByIndex(int i, int32_t v), SetParamLongByIndex(i, v))
YD_FWD_DO(SetParamLong(const TXString& n, int32_t v), SetParamLong(n, v))
YD_FWD(bool, false, GetParamBoolByIndex(int i), GetParamBoolByIndex(i))
YD_FWD(bool, false, GetParamBool(const TXString& n), GetParamBool(n))
YD_FWD_DO(SetParamBoolByIndex(int i, bool v), SetParamBoolByIndex(i, v))
YD_FWD_DO(SetParamBool(const TXString& n, bool v), SetParamBool(n, v))
YD_FWD(double, 0.0, GetParamRealByIndex(int i), GetParamRealByIndex(i))
YD_FWD(double, 0.0, GetParamReal(const TXString& n), GetParamReal(n))
YD_FWD_DO(SetParamRealByIndex(int i, double v), SetParamRealByIndex(i, v))
YD_FWD_DO(SetParamReal(const TXString& n, double v), SetParamReal(n, v))
YD_FWD(TXString, TXString(), GetParamTextValueByIndex(int i), GetParamTextValueByIndex(i))
YD_FWD(TXString, TXString(), GetParamTextValue(const TXString& n), GetParamTextValue(n))
YD_FWD_DO(SetParamTextValueByIndex(int i, const TXString& v), SetParamTextValueByIndex(i, v))
YD_FWD_DO(SetParamTextValue(const TXString& n, const TXString& v), SetParamTextValue(n, v))
YD_FWD(YDPoint2D, YDPoint2D(0, 0), GetParamPointByIndex(int ix, int iy), GetParamPointByIndex(ix, iy))
YD_FWD(YDPoint2D, YDPoint2D(0, 0), GetParamPoint(const TXString& n), GetParamPoint(n))
YD_FWD_DO(SetParamPointByIndex(int ix, int iy, const YDPoint2D& p), SetParamPointByIndex(ix, iy, p))
YD_FWD_DO(SetParamPoint(const TXString& n, const YDPoint2D& p), SetParamPoint(n, p))
YD_FWD(TXString, TXString(), GetParamString(const TXString& n), GetParamString(n))
YD_FWD_DO(SetParamString(const TXString& n, const TXString& v), SetParamString(n, v))
YD_FWD(int32_t, 0, GetParamCount(), GetParamCount())
YD_FWD(int32_t, kFieldReal, GetParamTypeByIndex(int i), GetParamTypeByIndex(i))
YD_FWD(int32_t, kFieldReal, GetParamType(const TXString& n), GetParamType(n))
YD_FWD(int32_t, 0, GetParamIndex(const TXString& n), GetParamIndex(n))
YD_FWD(TXString, TXString(), GetParamName(int i), GetParamName(i))
YD_FWD(int32_t, 0, GetParamChoiceCountByIndex(int i), GetParamChoiceCountByIndex(i))
YD_FWD(int32_t, 0, GetParamChoiceCount(const TXString& n), GetParamChoiceCount(n))
YD_FWD_DO(GetParamChoiceByIndex(int i, int k, TXString& key, TXString& text), GetParamChoiceByIndex(i, k, key, text))
YD_FWD_DO(GetParamChoice(const TXString& n, int k, TXString& key, TXString& text), GetParamChoice(n, k, key, text))
YD_FWD_DO(GetParamChoicesByIndex(int i, ParamChoiceList& out), GetParamChoicesByIndex(i, out))
YD_FWD_DO(GetParamChoices(const TXString& n, ParamChoiceList& out), GetParamChoices(n, out))
YD_FWD_DO(UpdateParamItemByIndex(int i), UpdateParamItemByIndex(i))
YD_FWD_DO(UpdateParamItem(const TXString& n), UpdateParamItem(n))
YD_FWD_DO(WriteParamDataByIndex(int i, void* data, bool flag), WriteParamDataByIndex(i, data, flag))
YD_FWD_DO(WriteParamData(const TXString& n, void* data, bool flag), WriteParamData(n, data, flag))
YD_FWD(bool, false, GetParamUniversalChoices(int i, std::vector<TXString>& out), GetParamUniversalChoices(i, out))
#undef YD_FWD
#undef YD_FWD_DO

}  // namespace YDFC::Tools
