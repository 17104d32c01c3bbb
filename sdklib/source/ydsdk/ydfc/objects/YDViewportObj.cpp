/*
 * Wraps a host viewport object, from its creation on a sheet layer to its class and layer states,
 * marks, integer lists and numbered properties. The methods keep no copy of what they read: they
 * forward to the host with fHandle or a handle passed in, so two reads may differ if the document
 * changed between them. Properties travel in a TaggedValueRecord, which carries a type tag next to
 * the value; the getters name the type they want, and the answer's tag decides whether the value
 * is used. An unanswered read usually shows as zero, false or an empty text and not as an error.
 */
#include "ydfc/objects/YDViewportObj.h"

#include <array>

#include "TXString.h"
#include "ObjectsHost.h"

namespace YDFC::YDObjects {

namespace {

using namespace detail;

constexpr int16_t kViewportType = 122;

// A read preset with the asked type (three doubles preset to 1e100, a
// 32-bit value to 0); the answer counts only when that type comes back.
template <class T>
bool Read(KDObjectHandle h, int16_t property, int32_t type, T& out) {
  TaggedValueRecord r;
  r.type = type;
  if (type == kTaggedPoint3) {
    const double unset[3] = {1e100, 1e100, 1e100};
    std::memcpy(r.value, unset, sizeof unset);
  }
  // The tag is compared after the call because the host may answer with another type, whose bytes
  // would be misread as T. On failure out is left alone, so whatever the caller put there serves
  // as the default.
  if (!h || !YD_SDK(false, GetObjectProperty(h, property, &r)) || r.type != type) return false;
  out = ValueOf<T>(r);
  return true;
}
// The result starts value-initialised, so a null handle, a refusal and a wrong type all read as 0.
// A caller that must tell a real 0 from no answer has to use Read instead.
template <class T>
T Get(KDObjectHandle h, int16_t property, int32_t type) {
  T value{};
  Read(h, property, type, value);
  return value;
}
// T is deduced from the value, so the argument's C++ type must fit the tag: an int passed with a
// short tag would put the wrong layout in the record. The host's answer is dropped, and a null
// handle makes the call do nothing.
template <class T>
void Set(KDObjectHandle h, int16_t property, int32_t type, const T& value) {
  if (!h) return;
  const TaggedValueRecord r = RecordOf(type, value);
  YD_SDK_DO(SetObjectProperty(h, property, &r));
}
// A truth value travels as one byte. Any nonzero byte reads as true, while SetBool writes only 1
// or 0.
bool GetBool(KDObjectHandle h, int16_t property) { return Get<uint8_t>(h, property, kTaggedBool) != 0; }
void SetBool(KDObjectHandle h, int16_t property, bool v) { Set<uint8_t>(h, property, kTaggedBool, v ? 1 : 0); }

TXString GetTextProperty(KDObjectHandle h, int16_t property) {
  TaggedValueRecord r;
  r.type = kTaggedText;
  TXString text;
  // The text is taken only when the host answers with a text tag; otherwise the caller gets the
  // empty string made above.
  if (h && YD_SDK(false, GetObjectProperty(h, property, &r)) && r.type == kTaggedText) r.GetText(text);
  return text;
}
// A text property (the drawing title among them) travels in the value
// record, which holds at most 255 units and their zero unit: a longer text
// keeps its first 255. The viewport's own table allows 256 characters, but
// how a text is cut on its way into a value record is the record's rule
// (TaggedValueRecord::SetText), and every reader of the record relies on
// the zero unit it leaves.
void SetTextProperty(KDObjectHandle h, int16_t property, const TXString& text) {
  if (!h) return;
  TaggedValueRecord r;
  r.SetText(text);
  YD_SDK_DO(SetObjectProperty(h, property, &r));
}

}  // namespace

bool YDViewportObj::IsViewport(KDObjectHandle h) { return h && TypeOf(h) == kViewportType; }

YDViewportObj::YDViewportObj(OnSheetLayer sheet)
    : YDObject(YD_SDK(KDObjectHandle(nullptr), CreateViewport(sheet.layer, sheet.scale, sheet.drawingTitle))) {}

// The host writes a 16-bit value, so it goes into a local first and is widened on success. When
// the call fails, the caller's visibility keeps its old value.
bool YDViewportObj::GetClassVisibility(int32_t classIndex, int& visibility) const {
  int16_t v = 0;
  if (!YD_SDK(false, GetViewportClassVisibility(fHandle, classIndex, v))) return false;
  visibility = v;
  return true;
}
bool YDViewportObj::SetClassVisibility(int32_t classIndex, int16_t visibility) const {
  return YD_SDK(false, SetViewportClassVisibility(fHandle, classIndex, visibility));
}
// The output is cleared first, and true needs both a successful call and a non-null handle. A
// caller may therefore use crop without a further null test once this returns true.
bool YDViewportObj::GetCropObject(KDObjectHandle& crop) const {
  crop = nullptr;
  return YD_SDK(false, GetViewportCropObject(fHandle, crop)) && crop != nullptr;
}
// The caller names the layer by index but the host call wants a handle, so the index is resolved
// on each call. Unlike GetClassVisibility, state goes straight to the host with no local in
// between.
bool YDViewportObj::GetLayerState(int32_t layerIndex, int16_t& state) const {
  KDObjectHandle layer = YD_SDK(KDObjectHandle(nullptr), GetObjectByIndex(layerIndex));
  return YD_SDK(false, GetViewportLayerState(fHandle, layer, state));
}
bool YDViewportObj::SetLayerState(int32_t layerIndex, int16_t state) const {
  KDObjectHandle layer = YD_SDK(KDObjectHandle(nullptr), GetObjectByIndex(layerIndex));
  return YD_SDK(false, SetViewportLayerState(fHandle, layer, state));
}
// Follows the same rule as GetCropObject: a call that succeeds but yields no group still counts as
// false.
bool YDViewportObj::GetGroupOfKind(int16_t kind, KDObjectHandle& group) const {
  group = nullptr;
  return YD_SDK(false, GetViewportGroupOfKind(fHandle, kind, group)) && group != nullptr;
}
bool YDViewportObj::ClearMark(int32_t key) const { return YD_SDK(false, ClearViewportMark(fHandle, key)); }
bool YDViewportObj::SetMark(int32_t key, int32_t mark) const {
  return YD_SDK(false, SetViewportMark(fHandle, key, mark));
}
bool YDViewportObj::HasMark(int32_t key, int32_t mark) const {
  return YD_SDK(false, HasViewportMark(fHandle, key, mark));
}
// Acts on the handle passed in and not on fHandle; that handle fills both the first and the last
// argument of the host call.
bool YDViewportObj::MarkForRedraw(KDObjectHandle viewport, int16_t kind) {
  return YD_SDK(false, MarkViewportForRedraw(viewport, kind, viewport));
}
bool YDViewportObj::GetListCount(int32_t list, int32_t& count) const {
  return YD_SDK(false, GetViewportListCount(fHandle, list, count));
}
// The list number is pasted into both names, so YD_VIEWPORT_LIST(2) defines GetList2Entry,
// FindList2Entry, RemoveList2Entry and SetList2Entry over the host calls with the same number.
// Find falls back to -1 and not 0, since 0 could be taken for an index.
#define YD_VIEWPORT_LIST(n)                                                                          \
  bool YDViewportObj::GetList##n##Entry(int32_t index, int32_t& value) const {                       \
    return YD_SDK(false, GetViewportList##n##Entry(fHandle, index, value));                          \
  }                                                                                                   \
  int32_t YDViewportObj::FindList##n##Entry(int32_t value) const {                                   \
    return YD_SDK(int32_t(-1), FindViewportList##n##Entry(fHandle, value));                          \
  }                                                                                                   \
  bool YDViewportObj::RemoveList##n##Entry(int32_t index) const {                                    \
    return YD_SDK(false, RemoveViewportList##n##Entry(fHandle, index));                              \
  }                                                                                                   \
  bool YDViewportObj::SetList##n##Entry(int32_t index, int32_t value) const {                        \
    return YD_SDK(false, SetViewportList##n##Entry(fHandle, index, value));                          \
  }
// These four methods exist for lists 0 to 4. The macro is then undefined so that its name can be
// reused for the insert and presence tests, which are generated for lists 0 to 3 only; list 4 has
// its own read and move methods below.
YD_VIEWPORT_LIST(0)
YD_VIEWPORT_LIST(1)
YD_VIEWPORT_LIST(2)
YD_VIEWPORT_LIST(3)
YD_VIEWPORT_LIST(4)
#undef YD_VIEWPORT_LIST
#define YD_VIEWPORT_LIST(n)                                                                          \
  bool YDViewportObj::InsertList##n##Entry(int32_t index, int32_t value) const {                     \
    return YD_SDK(false, InsertViewportList##n##Entry(fHandle, index, value));                       \
  }                                                                                                   \
  bool YDViewportObj::HasList##n##Entry(int32_t index) const {                                       \
    return YD_SDK(false, HasViewportList##n##Entry(fHandle, index));                                 \
  }
YD_VIEWPORT_LIST(0)
YD_VIEWPORT_LIST(1)
YD_VIEWPORT_LIST(2)
YD_VIEWPORT_LIST(3)
#undef YD_VIEWPORT_LIST
bool YDViewportObj::ReadList4Entry(int32_t index, int32_t* value) const {
  return YD_SDK(false, ReadViewportList4Entry(fHandle, index, value));
}
// Like MarkForRedraw, this works on the handle passed in and leaves fHandle out of it.
bool YDViewportObj::MoveList4Entry(KDObjectHandle viewport, int32_t from, int32_t to) {
  return YD_SDK(false, MoveViewportList4Entry(viewport, from, to));
}

// The argument n is both the suffix of the method name and the property number sent to the host,
// so the two cannot drift apart. These three macros must be defined before the .def file is
// included, because its rows expand through them. A row's macro also fixes the type tag: with the
// wrong one, Read rejects the answer and the getter returns 0.
#define YD_VIEWPORT_SHORT(n)                                                                        \
  int16_t YDViewportObj::GetProperty##n() const { return Get<int16_t>(fHandle, n, kTaggedShort); } \
  void YDViewportObj::SetProperty##n(int16_t v) { Set(fHandle, n, kTaggedShort, v); }
#define YD_VIEWPORT_BOOL(n)                                                   \
  bool YDViewportObj::GetProperty##n() const { return GetBool(fHandle, n); } \
  void YDViewportObj::SetProperty##n(bool v) { SetBool(fHandle, n, v); }
#define YD_VIEWPORT_REAL(n)                                                                      \
  double YDViewportObj::GetProperty##n() const { return Get<double>(fHandle, n, kTaggedReal); } \
  void YDViewportObj::SetProperty##n(double v) { Set(fHandle, n, kTaggedReal, v); }
#include "ydfc/objects/YDViewportProperties.def"
#undef YD_VIEWPORT_SHORT
#undef YD_VIEWPORT_BOOL
#undef YD_VIEWPORT_REAL

// Written out by hand because the macros above cover short, bool and real values, and this one is
// a 32-bit long.
int32_t YDViewportObj::GetProperty1006() const { return Get<int32_t>(fHandle, 1006, kTaggedLong); }
void YDViewportObj::SetProperty1006(int32_t v) { Set(fHandle, 1006, kTaggedLong, v); }

// An unanswered read gives 1e100 in all three coordinates, not the origin, so a caller can tell a
// missing point from a real one at 0, 0, 0. The same preset goes into the record, so a coordinate
// the host leaves unwritten also stays at 1e100.
YDFC::Math::YDPoint3D YDViewportObj::GetProperty1016() const {
  double v[3] = {1e100, 1e100, 1e100};
  TaggedValueRecord r;
  r.type = kTaggedPoint3;
  std::memcpy(r.value, v, sizeof v);
  if (fHandle && YD_SDK(false, GetObjectProperty(fHandle, 1016, &r)) && r.type == kTaggedPoint3)
    std::memcpy(v, r.value, sizeof v);
  return YDFC::Math::YDPoint3D(v[0], v[1], v[2]);
}
void YDViewportObj::SetProperty1016(const YDFC::Math::YDPoint3D& p) {
  const double v[3] = {p.x, p.y, p.z};
  TaggedValueRecord r;
  std::memcpy(r.value, v, sizeof v);
  r.type = kTaggedPoint3;
  if (fHandle) YD_SDK_DO(SetObjectProperty(fHandle, 1016, &r));
}

int32_t YDViewportObj::GetProperty1019() const { return Get<int32_t>(fHandle, 1019, kTaggedLong); }
int32_t YDViewportObj::GetProperty1020() const { return Get<int32_t>(fHandle, 1020, kTaggedLong); }
int32_t YDViewportObj::GetProperty1021() const { return Get<int32_t>(fHandle, 1021, kTaggedLong); }
int32_t YDViewportObj::GetProperty1022() const { return Get<int32_t>(fHandle, 1022, kTaggedLong); }
int32_t YDViewportObj::GetProperty1023() const { return Get<int32_t>(fHandle, 1023, kTaggedLong); }
// The host answers the pair to one call asked as a double: the value area
// holds 1025, then 1024.
void YDViewportObj::GetProperty1024Pair(double& p1025, double& p1024) const {
  // Both numbers start at 0 and stay there if the read fails. With 2.0 and 5.0 in the value area,
  // p1025 becomes 2.0 and p1024 becomes 5.0; swapping the two assignments would exchange the
  // properties without any error.
  std::array<double, 2> pair{0, 0};
  Read(fHandle, 1024, kTaggedReal, pair);
  p1025 = pair[0];
  p1024 = pair[1];
}
double YDViewportObj::GetProperty1026() const { return Get<double>(fHandle, 1026, kTaggedReal); }
bool YDViewportObj::GetProperty1034() const { return GetBool(fHandle, 1034); }
bool YDViewportObj::GetProperty1037() const { return GetBool(fHandle, 1037); }
bool YDViewportObj::GetProperty1040() const { return GetBool(fHandle, 1040); }
// The request is tagged as a long, but the value is taken only from an answer tagged as a bool.
// The result says whether the host answered, not whether value was written, so callers should
// initialise value first.
bool YDViewportObj::GetProperty1043(bool& value) const {
  TaggedValueRecord r;
  r.type = kTaggedLong;
  const bool answered = fHandle && YD_SDK(false, GetObjectProperty(fHandle, 1043, &r));
  if (answered && r.type == kTaggedBool) value = r.value[0] != 0;
  return answered;
}

// An unanswered read gives 0, which is no usable divisor; test the result before dividing by it.
double YDViewportObj::GetScale() const { return Get<double>(fHandle, 1003, kTaggedReal); }
void YDViewportObj::SetScale(double scale) { Set(fHandle, 1003, kTaggedReal, scale); }
double YDViewportObj::GetScaleFactor() const { return Get<double>(fHandle, 1045, kTaggedReal); }
void YDViewportObj::SetScaleFactor(double factor) { Set(fHandle, 1045, kTaggedReal, factor); }
bool YDViewportObj::IsTopPlanView() const { return GetBool(fHandle, 1048); }
TXString YDViewportObj::GetDrawingTitle() const { return GetTextProperty(fHandle, 1032); }
void YDViewportObj::SetDrawingTitle(const TXString& title) { SetTextProperty(fHandle, 1032, title); }
TXString YDViewportObj::GetDrawingNumber() const { return GetTextProperty(fHandle, 1033); }
void YDViewportObj::SetDrawingNumber(const TXString& number) { SetTextProperty(fHandle, 1033, number); }

}  // namespace YDFC::YDObjects
