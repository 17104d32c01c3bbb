// Classes by index and by name, their attributes, and pattern values.
#include "ydfc/objects/YDClass.h"

#include "ObjectsHost.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/tools/StringConv.h"

namespace YDFC::YDObjects {
using namespace detail;
using Tools::CRGBColor;

// Patterns.
bool YDPattern::IsFillResourceOfType(int16_t type) const {
  // A negative fill value refers to a resource by its negated internal index: -57 looks up object
  // 57. Zero and above, like any pen pattern, is no fill resource and gives false.
  if (!fIsFill || fFillValue >= 0) return false;
  // The value -2 passes for every type asked about, without a lookup.
  if (fFillValue == -2) return true;
  KDObjectHandle resource = JD_HandleFromInternalIndex(gHostCallBack, -fFillValue);
  return resource && TypeOf(resource) == type;
}
bool YDPattern::IsPenResource96() const {
  // Same sign convention as for fills, but with no exception for -2, which is looked up here as
  // index 2 like any other.
  if (fIsFill || fPenValue >= 0) return false;
  KDObjectHandle resource = JD_HandleFromInternalIndex(gHostCallBack, -fPenValue);
  return resource && TypeOf(resource) == 96;
}

// Class attributes.
CRGBColor YDClassAttr::GetColorEntry(int entry) const {
  ColorRecord colors;
  // The host delivers the four colours together; entry picks one in the order fill fore, fill
  // back, pen fore, pen back. It indexes the array unchecked, so it must be 0 to 3.
  JD_GetClassColors(gHostCallBack, fIndex, &colors);
  const uint16_t values[4] = {colors.fillFore, colors.fillBack, colors.penFore, colors.penBack};
  return CRGBColor(int16_t(values[entry]));
}
void YDClassAttr::SetColorEntry(int entry, const CRGBColor& color) {
  ColorRecord colors;
  // The host also takes the four colours together, so the current ones are read first; without
  // that read, changing one entry would overwrite the other three with whatever the fresh record
  // holds.
  JD_GetClassColors(gHostCallBack, fIndex, &colors);
  uint16_t index = uint16_t(color.GetColorIndex(true));
  uint16_t* values[4] = {&colors.fillFore, &colors.fillBack, &colors.penFore, &colors.penBack};
  *values[entry] = index;
  JD_SetClassColors(gHostCallBack, fIndex, colors);
}
CRGBColor YDClassAttr::GetFillForeColor() const { return GetColorEntry(0); }
CRGBColor YDClassAttr::GetFillBackColor() const { return GetColorEntry(1); }
CRGBColor YDClassAttr::GetPenForeColor() const { return GetColorEntry(2); }
CRGBColor YDClassAttr::GetPenBackColor() const { return GetColorEntry(3); }
void YDClassAttr::SetFillForeColor(const CRGBColor& color) { SetColorEntry(0, color); }
void YDClassAttr::SetFillBackColor(const CRGBColor& color) { SetColorEntry(1, color); }
void YDClassAttr::SetPenForeColor(const CRGBColor& color) { SetColorEntry(2, color); }
void YDClassAttr::SetPenBackColor(const CRGBColor& color) { SetColorEntry(3, color); }

int16_t YDClassAttr::GetLineWeight() const { return JD_GetClassLineWeight(gHostCallBack, fIndex); }
void YDClassAttr::SetLineWeight(int16_t weight) { JD_SetClassLineWeight(gHostCallBack, fIndex, weight); }
YDPattern YDClassAttr::GetFillPattern() const { return YDPattern(JD_GetClassFillPattern(gHostCallBack, fIndex), true); }
void YDClassAttr::SetFillPattern(const YDPattern& pattern) {
  JD_SetClassFillPattern(gHostCallBack, fIndex, pattern.GetValue());
}
YDPattern YDClassAttr::GetPenPattern() const { return YDPattern(YD_SDK(0, GetClassPenPattern(fIndex)), false); }
void YDClassAttr::SetPenPattern(int32_t value) { YD_SDK_DO(SetClassPenPattern(fIndex, value)); }
void YDClassAttr::SetPenPattern(const YDPattern& pattern) { SetPenPattern(pattern.GetValue()); }
// The first value is the result and the other two go out through the pointers, which are passed to
// the host as given.
int16_t YDClassAttr::GetValueTriple(int16_t* second, int16_t* third) const {
  int16_t first = 0;
  JD_GetClassArrowHeads(gHostCallBack, fIndex, &first, second, third);
  return first;
}
void YDClassAttr::SetValueTriple(int16_t first, int16_t second, int16_t third) {
  JD_Routine414(gHostCallBack, fIndex, first, second, third);
}
int32_t YDClassAttr::GetValueC() const { return JD_Routine402(gHostCallBack, fIndex); }
void YDClassAttr::SetValueC(int32_t value) { JD_Routine412(gHostCallBack, fIndex, value); }
void YDClassAttr::SetFlag(bool flag) { JD_Routine419(gHostCallBack, fIndex, flag); }

// Classes.
YDClass::YDClass(const TXString& name) : fIndex(JD_GetClassByName(gHostCallBack, name)) {
  // A name that yields no valid index does not leave the wrapper without a class: it then stands
  // for the default class. Callers that must tell the two apart can ask IsValidClassName first.
  if (!JD_IsValidClassIndex(gHostCallBack, fIndex)) fIndex = YD_SDK(0, GetDefaultClassIndex());
}
bool YDClass::IsValid() const { return JD_IsValidClassIndex(gHostCallBack, fIndex); }
TXString YDClass::GetClassName() const {
  TXString name;
  JD_GetClassName(gHostCallBack, fIndex, name);
  return name;
}
void YDClass::MakeActive() const { JD_SetActiveClass(gHostCallBack, fIndex); }
// The host deletes by name here, so the index is turned into the name first.
void YDClass::DeleteClass() const { JD_DeleteClass(gHostCallBack, GetClassName()); }
bool YDClass::GetUseAttributes() const { return JD_GetClassUseAttributes(gHostCallBack, fIndex); }
void YDClass::SetUseAttributes(bool use) const { JD_SetClassUseAttributes(gHostCallBack, fIndex, use); }
int16_t YDClass::GetShortValue() const { return JD_Routine963(gHostCallBack, fIndex); }
void YDClass::SetShortValue(int16_t value) const { JD_Routine964(gHostCallBack, fIndex, value); }

namespace {
// The class definition object of an index; null when the index names none.
KDObjectHandle ClassDefinition(int32_t index) {
  // The lookup by index can return an object of another kind, so the type is checked before the
  // handle is used as a class definition.
  KDObjectHandle definition = YD_SDK(KDObjectHandle(nullptr), GetObjectByIndex(index));
  return definition && gSDK->GetHandleType(definition) == kTypeClassDef ? definition : nullptr;
}
}  // namespace

TXString YDClass::GetClassText() const {
  TXString text;
  // The text stays empty when the index has no class definition.
  if (KDObjectHandle definition = ClassDefinition(fIndex)) gSDK->GetClassText(text, definition);
  return text;
}
void YDClass::SetClassText(const TXString& text) const {
  if (KDObjectHandle definition = ClassDefinition(fIndex)) gSDK->SetClassText(definition, text);
}
// The class object of the index, read only when the host's type code of it
// is that of a class definition.
TXString YDClass::GetDescription() const {
  TXString text;
  KDObjectHandle definition = YD_SDK(KDObjectHandle(nullptr), GetClassObjectByIndex(fIndex));
  if (definition && gSDK->GetObjectTypeCode(definition) == kTypeClassDef) gSDK->GetObjectDescription(definition, text);
  return text;
}
void YDClass::SetDescription(const TXString& text) const {
  // Without a class definition for the index nothing is written, and the caller gets no notice.
  if (KDObjectHandle definition = ClassDefinition(fIndex)) gSDK->SetObjectDescription(definition, text);
}
int64_t YDClass::QueryA(int64_t a, int64_t b) const { return YD_SDK(0, ClassQueryA(fIndex, a, b)); }

bool YDClass::IsValidClassName(const TXString& name) {
  if (name.IsEmpty()) return false;
  int16_t index = JD_FindClassIndex(gHostCallBack, name);
  // -1 is the answer for a name not found; it is caught before the index is tested for validity.
  return index != -1 && JD_IsValidClassIndex(gHostCallBack, index);
}
bool YDClass::IsValidClassIndex(int32_t index) { return JD_IsValidClassIndex(gHostCallBack, index); }
// Hands on the lookup's raw answer, so it can be -1; IsValidClassName does the test.
int32_t YDClass::GetClassIndex(const TXString& name) { return JD_FindClassIndex(gHostCallBack, name); }
bool YDClass::IsClassHandle(KDObjectHandle h) { return YD_SDK(int16_t(0), GetHandleType(h)) == kTypeClassDef; }
int32_t YDClass::GetIndexOfHandle(KDObjectHandle h) {
  // Zero stands for a handle that is no class definition.
  return IsClassHandle(h) ? gSDK->GetObjectInternalIndex(h) : 0;
}
int32_t YDClass::GetActiveClassIndex() { return JD_GetActiveClass(gHostCallBack); }
int32_t YDClass::GetClassCount() { return JD_GetClassCount(gHostCallBack); }
int16_t YDClass::GetClassPreference() {
  // Starts at 0 so that the result is defined even if the host writes nothing.
  int16_t value = 0;
  JD_GetPreference(gHostCallBack, 507, &value);
  return value;
}
int32_t YDClass::GetSetting1() { return JD_GetGuidesClass(gHostCallBack); }
int32_t YDClass::GetSetting2() { return JD_Routine694(gHostCallBack); }
int32_t YDClass::GetSetting3() { return JD_GetNoneClassIndex(gHostCallBack); }
int64_t YDClass::QueryB(int64_t a, int64_t b, int64_t c) { return YD_SDK(0, ClassQueryB(a, b, c)); }

namespace {
struct ForEachEnv {
  // Points at the callable held by ForEachClass, which outlives the walk, as the walk runs inside
  // that call.
  std::function<void(const YDClass&)>* fn;
  bool metClassWithoutCallable = false;
};
void VisitClass(KDObjectHandle definition, void* env) {
  auto* e = static_cast<ForEachEnv*>(env);
  // The callback has no way to end the walk, so once an empty callable has been met, the remaining
  // definitions are passed over.
  if (gSDK->GetHandleType(definition) != kTypeClassDef || e->metClassWithoutCallable) return;
  if (!*e->fn) {
    e->metClassWithoutCallable = true;
    return;
  }
  (*e->fn)(YDClass(gSDK->GetObjectInternalIndex(definition)));
}
}  // namespace

// An empty callable fails at the first class as calling it would; the
// failure is raised here, after the host's walk, so that it never unwinds
// through the host.
int64_t YDClass::ForEachClass(uint8_t flag, std::function<void(const YDClass&)> fn, int64_t value) {
  if (!gSDK) return 0;
  ForEachEnv env{&fn};
  int64_t result = gSDK->ForEachClass(flag, &VisitClass, &env, value);
  // With an empty callable and no class met, nothing is thrown and the host's result is returned
  // as usual.
  if (env.metClassWithoutCallable) throw std::bad_function_call();
  return result;
}

}  // namespace YDFC::YDObjects
