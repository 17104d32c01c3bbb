#include "ydfc/pluginsupport/ToolProviders.h"

#include <vector>

#include "HostResourceContent.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXStringArray.h"

namespace YDFC::ExtensionSupport {

using Math::YDPoint2D;

int32_t HostGroupNumber(int32_t group) {
  uint32_t g = uint32_t(group);
  return int32_t((g & 0xFFFF0000u) | ((g + 1) & 0xFFFFu));
}

namespace {
int16_t Group16(int32_t group) { return int16_t(HostGroupNumber(group)); }
}  // namespace

// ---------------------------------------------------------------------------
// Mode bar.
//
// The pass-through operations of the providers take and hand on exactly
// what their host routines take (routines/memory.def, routines/tools.def):
// one value after the group for the group value (39) and the two group
// routines (1252, 1253); the pointer alone for the two set-up routines (1251,
// 38); nothing for the five status routines (644, 645, 648, 649, 647), whose
// answer is returned, and for the first three draw routines (652, 650, 651),
// which answer nothing; a flag for routine 216, made from the low byte of the
// draw provider's value. They do not hand each routine three values and
// return its answer: the routine's own parameter list holds, since a value
// the routine has no parameter for has nowhere to go and a routine that
// answers nothing has no answer to return.

// The sixteen shared mode-bar operations, defined once for both providers,
// in the interface's slot order. Two accounts of that order differ: the tool
// providers' own account puts the group value first and the tool message
// second; the leader-line tool's account of the SDK has the message
// operation first. The providers' own account holds, the providers being
// its.
// The railing's, grade's and plant's account names the pull-down operations
// AddPullDownMenu (routine 1251), AddPullDownItem (1252) and
// SetPullDownSelection (1253), and SetGroupValue the routine-41 call with
// both values made 1-based. The two texts differ; the providers' own text
// names them InitRoutineA, GroupRoutineA, GroupRoutineB and SetGroupChoice,
// SetGroupValue passing the value as given (the group made 1-based), and
// those hold.
#define YD_DEFINE_MODE_BAR_OPERATIONS(Class)                                                                             \
void Class::SetGroupValue(int32_t group, uint8_t value) {                                                                \
  JD_SetModeBarGroupValue(gHostCallBack, Group16(group), value);                                                         \
}                                                                                                                        \
                                                                                                                         \
void Class::SetToolMessage(const TXString& text) { JD_SetToolMessage(gHostCallBack, text); }                             \
                                                                                                                         \
int32_t Class::HostCallA(int32_t a, int32_t b, void* c) { return gSDK ? gSDK->ModeBarHostCallA(a, b, c) : 0; }           \
                                                                                                                         \
int32_t Class::GetGroupValue(int32_t group) {                                                                            \
  int16_t value = JD_GetModeBarGroupValue(gHostCallBack, Group16(group));                                                \
  return int32_t(value) - 1;                                                                                             \
}                                                                                                                        \
                                                                                                                         \
void Class::SetGroupChoice(int32_t group, int16_t choice) {                                                              \
  JD_Routine41(gHostCallBack, Group16(group), int16_t(choice + 1));                                                      \
}                                                                                                                        \
                                                                                                                         \
void Class::GroupRoutineA(int32_t group, void* data) { JD_Routine1252(gHostCallBack, Group16(group), data); }            \
                                                                                                                         \
void Class::GroupRoutineB(int32_t group, int16_t value) {                                                                \
  JD_Routine1253(gHostCallBack, Group16(group), value);                                                                  \
}                                                                                                                        \
                                                                                                                         \
int32_t Class::SetResourcePopupItem(int32_t group, const TXString& label, int32_t value) {                               \
  return gSDK ? gSDK->SetModeBarResourcePopupItem(Group16(group), label, value) : 0;                                     \
}                                                                                                                        \
                                                                                                                         \
int32_t Class::RunResourcePopup(int32_t group, void* popup, TXString& currentName, const TXString& title,                \
                                           const TXStringArray& categories, int64_t categoryPosition, int16_t value) {   \
  if (!gSDK) return -1;                                                                                                  \
  return gSDK->RunModeBarResourcePopup(Group16(group), popup, currentName, title, categories, categoryPosition, value);  \
}                                                                                                                        \
                                                                                                                         \
int32_t Class::RunResourcePopupSimple(int32_t group, void* popup, TXString& currentName, int16_t value) {                \
  if (!gSDK) return -1;                                                                                                  \
  TXStringArray noCategories;                                                                                            \
  /* Here the whole group number gets one more, not only its low 16 bits. */                                             \
  return gSDK->RunModeBarResourcePopup(int16_t(group + 1), popup, currentName, TXString(), noCategories, 0, value);      \
}                                                                                                                        \
                                                                                                                         \
int32_t Class::HostCallB(int32_t a, int32_t b, void* c) { return gSDK ? gSDK->ModeBarHostCallB(a, b, c) : 0; }           \
                                                                                                                         \
int32_t Class::GroupHostCall(int32_t group, int32_t b, void* c) {                                                        \
  return gSDK ? gSDK->ModeBarGroupHostCall(Group16(group), b, c) : 0;                                                    \
}                                                                                                                        \
                                                                                                                         \
int32_t Class::SetGroupText(int32_t group, const TXString& text) {                                                       \
  return gSDK ? gSDK->SetModeBarText(Group16(group), text) : 0;                                                          \
}                                                                                                                        \
                                                                                                                         \
TXString& Class::GetGroupText(TXString& out, int32_t group) {                                                            \
  if (gSDK) gSDK->GetModeBarText(out, Group16(group));                                                                   \
  return out;                                                                                                            \
}                                                                                                                        \
                                                                                                                         \
TXString& Class::GetGroupString(TXString& out, int32_t group) {                                                          \
  if (gSDK) gSDK->GetModeBarGroupString(out, Group16(group), 0);                                                         \
  return out;                                                                                                            \
}                                                                                                                        \
                                                                                                                         \
int32_t Class::SetGroupString(int32_t group, int32_t b, const TXString& text) {                                          \
  return gSDK ? gSDK->SetModeBarGroupString(Group16(group), b, text) : 0;                                                \
}                                                                                                                        \
  static_assert(true)

YD_DEFINE_MODE_BAR_OPERATIONS(CModeBarProvider);
YD_DEFINE_MODE_BAR_OPERATIONS(CModeBarInitProvider);
#undef YD_DEFINE_MODE_BAR_OPERATIONS

void IToolModeBarProvider::EnableGroup(int32_t group, bool enabled) {
  if (gSDK) gSDK->EnableModeBarGroup(HostGroupNumber(group), enabled);
}

void IToolModeBarInitProvider::SetResourceContent(int32_t group, Yardlow::IResourceManagerContent* content) {
  SetModeBarResourceContent(HostGroupNumber(group), content);
}

// The data tool's callers call the set-up provider `ModeBarProvider`; the
// tool support's own text names it `IToolModeBarInitProvider` (made as
// `CModeBarInitProvider`), and those names hold.
int32_t CModeBarInitProvider::AddButton(const TXString& imageSpec, const TXString& tip, int32_t c) {
  return gSDK ? gSDK->AddModeBarButton(imageSpec, tip, c) : 0;
}

int32_t CModeBarInitProvider::AddCheckButton(const TXString& imageSpec, bool initial) {
  return gSDK ? gSDK->AddModeBarCheckButton(initial, imageSpec, imageSpec) : 0;
}

void CModeBarInitProvider::InitRoutineA(void* data) { JD_Routine1251(gHostCallBack, data); }

// Two texts differ on the resource pop-up group: the data tool's callers
// read it as (label text, initial text), the tool support's own text passes
// three values through unchanged (label, pop-up, c). The latter defines it;
// callers show the initial name afterwards with `SetResourcePopupItem`.
int32_t CModeBarInitProvider::AddResourcePopup(const TXString& label, void* popup, int32_t c) {
  return gSDK ? gSDK->AddModeBarResourcePopup(label, popup, c) : 0;
}

int32_t CModeBarInitProvider::AddRadioGroup(int16_t initial, const TXStringArray& images, int32_t c) {
  return gSDK ? gSDK->AddModeBarRadioGroup(int16_t(initial + 1), images, c) : 0;
}

void SetModeBarResourceContent(int32_t hostGroup, Yardlow::IResourceManagerContent* content) {
  if (gSDK) gSDK->SetModeBarResourceContent(hostGroup, content);
}

void CModeBarInitProvider::InitRoutineB(void* data) { JD_Routine38(gHostCallBack, data); }

int32_t CModeBarInitProvider::AddEditText(const TXString& label, const TXString& text, int32_t c) {
  return gSDK ? gSDK->AddModeBarEditText(label, text, c) : 0;
}

int32_t CModeBarInitProvider::AddValueGroup(int16_t initial, const TXStringArray& choices, int32_t c) {
  return gSDK ? gSDK->AddModeBarValueGroup(int16_t(initial + 1), choices, c) : 0;
}

void IToolModeBarInitProvider::SetButtonHelpTexts(const TXStringArray& texts) { SetModeBarButtonHelpTexts(texts); }

void SetModeBarButtonHelpTexts(const TXStringArray& texts) {
  if (!gSDK) return;
  std::vector<Yardlow::SModeBarButtonHelp> help(texts.GetSize());
  for (size_t i = 0; i < help.size(); ++i) help[i].help = texts.GetAt(i);
  gSDK->SetModeBarHelpTexts(help.data(), int32_t(help.size()));
}

// ---------------------------------------------------------------------------
// Status and tool properties.

// The default status is the one the layout tools know as
// JD_GetToolStatusDefault and the fourth their JD_GetToolStatusAlt: the same
// routines under the SDK's names.
int32_t CStatusProvider::GetStatus() { return JD_GetToolStatus(gHostCallBack); }
int32_t CStatusProvider::GetStatusB() { return JD_GetToolStatusB(gHostCallBack); }
int32_t CStatusProvider::GetStatusC() { return JD_GetToolStatusC(gHostCallBack); }
int32_t CStatusProvider::GetStatusD() { return JD_GetToolStatusD(gHostCallBack); }
int32_t CStatusProvider::GetStatusE() { return JD_GetToolStatusE(gHostCallBack); }

bool CToolPropertiesProvider::SetProperty(int32_t property, bool value) {
  return JD_SetToolProperty(gHostCallBack, fToolID, property, value);
}

bool CToolPropertiesProvider::SetPropertyChar(int32_t property, char value) {
  return JD_SetToolPropertyChar(gHostCallBack, fToolID, property, value);
}

// ---------------------------------------------------------------------------
// Drawing; the vertex list is drawn by FeedbackPolygon.cpp.

CDrawProvider::CDrawProvider() = default;

void CDrawProvider::RoutineA() { JD_Routine652(gHostCallBack); }
void CDrawProvider::RoutineB() { JD_Routine650(gHostCallBack); }
void CDrawProvider::RoutineC() { JD_Routine651(gHostCallBack); }

void CDrawProvider::DrawLine(const Math::YDLine2D& line) {
  JD_DrawLine(gHostCallBack, *line.GetStart().AsHostPoint(), *line.GetEnd().AsHostPoint());
}

void CDrawProvider::DrawLine3D(const Math::YDLine3D& line) {
  JD_DrawLine3D(gHostCallBack, *line.GetStart().AsHostPoint(), *line.GetEnd().AsHostPoint());
}

namespace {
WorldRect HostRect(const Math::YDRectangle2D& rect) {
  return WorldRect{rect.GetTop(), rect.GetLeft(), rect.GetBottom(), rect.GetRight()};
}
}  // namespace

void CDrawProvider::DrawRect(const Math::YDRectangle2D& rect) { JD_Routine44(gHostCallBack, HostRect(rect)); }

void CDrawProvider::DrawArc(const Math::YDArc2D& arc) {
  // The arc's box (centre y - r, centre x - r, centre y + r, centre x + r) in
  // the host rectangle's order, its angles in degrees as the arc holds them.
  // The routine reads the whole box at the address it gets: two host points
  // in a row have the rectangle's layout.
  const YDPoint2D centre = arc.GetCenter();
  const double r = arc.GetRadius();
  const WorldPt box[2] = {{centre.y - r, centre.x - r}, {centre.y + r, centre.x + r}};
  static_assert(sizeof(box) == sizeof(WorldRect));
  JD_Routine129(gHostCallBack, box[0], arc.GetStartAngle(), arc.GetSweepAngle());
}

void CDrawProvider::DrawOval(const Math::YDRectangle2D& rect) { JD_Routine187(gHostCallBack, HostRect(rect)); }

void CDrawProvider::DrawObject(KDObjectHandle object, bool withSelection) {
  JD_DrawObject(gHostCallBack, object, withSelection);
}

void CDrawProvider::RoutineD(void* a) { JD_Routine833(gHostCallBack, a); }

void CDrawProvider::RoutineE(int32_t a) { JD_Routine216(gHostCallBack, uint8_t(a) != 0); }

void CDrawProvider::SetLineWeight(int16_t weight) {
  int32_t activeClass = JD_GetActiveClass(gHostCallBack);
  if (weight == 0) {
    weight = JD_GetClassUseAttributes(gHostCallBack, activeClass) ? JD_GetClassLineWeight(gHostCallBack, activeClass)
                                                                  : JD_GetDefaultLineWeight(gHostCallBack);
  }
  // Host preference 251: the weight of feedback lines.
  if (weight > 1) JD_SetPreference(gHostCallBack, 251, &weight);
}

bool CDrawProvider::SetFeedbackSetting(int16_t value) { return JD_SetPreference(gHostCallBack, 250, &value); }

void CDrawProvider::AddVertex(const YDPoint2D& pt, int32_t kind, double radius) {
  DrawVertex v;
  v.kind = kind;
  v.addedKind = kind;
  v.point = pt;
  v.control = pt;
  v.radius = kind == 3 ? radius : 0;
  fVertices.push_back(v);
}

void CDrawProvider::DrawPolygonTransformed(const Math::YDTransformMatrix& matrix) {
  fTransform = matrix;
  fTransformed = true;
  DrawVertexList();
}

void CDrawProvider::DrawPolygon() {
  fTransformed = false;
  DrawVertexList();
}

}  // namespace YDFC::ExtensionSupport
