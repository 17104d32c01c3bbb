/*
 * Defines a parametric object that holds imported geometry, its edit command and shape pane
 * button, and the step that turns freshly imported pieces into one joined solid. The object's
 * state lives in its text-named parameters: "__new" marks content not yet processed, and the
 * "__create..." flags choose the treatment. Recalculation enters through the event sink and runs
 * RegenerateRevitEntity, which clears "__new" once it has dealt with a group, so later
 * recalculations leave the content alone. The pane button and the special edit both end in
 * EditEntityGeometry.
 */
#include "revitimport/RevitEntity.h"

#include <cstring>
#include <memory>
#include <new>

#include "HostRequestArgs.h"
#include "HostRoutines.h"
#include "HostServices.h"
#include "IExtendedProps.h"
#include "IIFCSupport.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "TaggedValueRecord.h"
#include "revitimport/RevitHostRequests.h"
#include "revitimport/RevitImport.h"
#include "ydfc/objects/YDGroupObj.h"
#include "ydfc/tools/WidgetsProvider.h"

namespace {

constexpr int16_t kGroupType = 11;
constexpr int16_t kSkippedPieceType = 84;
constexpr int16_t kLayerKindVariable = 154;
constexpr int16_t kNoJoinLayerKind = 2;
constexpr uint32_t kEditGeometryWidget = 1;
constexpr uint32_t kButtonWidgetKind = 12;

TXString EntityText(const char* key) { return TXModuleStringResource("ExtObjRevitEntity", key, 0); }

// Answers 0 when there is no active layer, the host gives no value or the value is not a short. As
// 0 differs from kNoJoinLayerKind, an unknown kind does not prevent joining.
int16_t ActiveLayerKind() {
  KDObjectHandle layer = gSDK->GetActiveLayer();
  TaggedValueRecord v;
  if (!layer || !JD_GetObjectVariable(gHostCallBack, layer, kLayerKindVariable, &v) || v.type != kTaggedShort)
    return 0;
  int16_t kind = 0;
  std::memcpy(&kind, v.value, sizeof kind);
  return kind;
}

bool IsGroup(KDObjectHandle h) { return h && gSDK->GetObjectType(h) == kGroupType; }

}  // namespace

namespace Revit {

// The request goes out only when the base class really made an object; it carries the new handle
// and the value 1 as its two arguments.
CRevitEntityObject::CRevitEntityObject(const WorldPt& location)
    : YDParametricObj(TXString("RevitEntity"), YDFC::Math::YDPoint2D(location.x, location.y), 0) {
  if (!GetHandle() || !gSDK) return;
  auto args = std::make_unique<HostRequestArgBlock>();
  args->count = 2;
  args->args[0].value = reinterpret_cast<int64_t>(GetHandle());
  args->args[1].value = 1;
  gSDK->HostRequest(20262, args.get(), nullptr);
}

CRevitEntityObject::CRevitEntityObject(KDObjectHandle h) : YDParametricObj(h) {}

// The request block is laid out by hand: the member's handle fills bytes 8 to 15, and bytes 16 and
// 17 are flags, 0 and 1. Everything else must stay zeroed.
void EditEntityGeometry(KDObjectHandle entity) {
  if (!entity || !gSDK) return;
  // Asked also for an object without members: the host decides what an
  // empty member opens.
  KDObjectHandle member = gSDK->GetFirstMemberObject(entity);
  uint8_t in[24] = {};
  std::memcpy(in + 8, &member, sizeof member);
  in[16] = 0;
  in[17] = 1;
  uint8_t out[32] = {};
  gSDK->HostRequest(5614, in, out);
}

CRevitEntityObject_ShapePane::CRevitEntityObject_ShapePane(IYDUnknown* owner) : YCOMImpl(owner) {}

void CRevitEntityObject_ShapePane::InitWidgets(int32_t objectType, IExtendedProps* props) {
  YDFC::ExtensionSupport::CWidgetsEditProvider widgets(props, objectType, -1);
  widgets.AddWidget(kEditGeometryWidget, kButtonWidgetKind, EntityText("shapePane_Widget_EditGeometry"));
}

bool CRevitEntityObject_ShapePane::OnWidgetChange(const Yardlow::Extension::ShapePaneWidgetChange& change, bool&,
                                                  bool&) {
  // Before activation or after deactivation the pane shows no object.
  if (change.widgetID == kEditGeometryWidget) EditEntityGeometry(fObject);
  return true;
}

}  // namespace Revit

namespace RevitImport {

namespace {

const YDFC::ExtensionSupport::ParametricDefinitionByName kDefinition{"ExtObjRevitEntity", "LocalizedName", 0, false,
                                                                     false, false, false, false, false};

// The table is passed without a count, so the empty last row marks its end and new parameters go
// before it. The names in the first column must match the strings RegenerateRevitEntity reads.
const YDFC::ExtensionSupport::ParamEntryByName kParams[] = {
    {TXString("__new"), "ExtObjRevitEntity", "isNewObj", TXString("true"), TXString("true"), 2, 0},
    {TXString("__createSolid"), "ExtObjRevitEntity", "createSolid", TXString("false"), TXString("false"), 2, 0},
    {TXString("__createMesh"), "ExtObjRevitEntity", "createMesh", TXString("false"), TXString("false"), 2, 0},
    {TXString("__createPolygon"), "ExtObjRevitEntity", "createPolygon", TXString("false"), TXString("false"), 2, 0},
    {TXString(), nullptr, nullptr, TXString(), TXString(), 0, 0},
};

}  // namespace

CExtObjRevitEntity::CExtObjRevitEntity(CallBackBlock* block) : YDExtensionParametric(block, kDefinition, kParams, nullptr) {}

// The result is a reference, so the text is kept in a member that outlives the call.
const TXString& CExtObjRevitEntity::GetUniversalName() {
  fUniversalName = TXString("RevitEntity");
  return fUniversalName;
}

Yardlow::Extension::IParametricEventSink* CExtObjRevitEntity::CreateEventSink(IYDUnknown* owner) {
  return new (std::nothrow) CRevitEntityObjectApp(owner);
}

void CExtObjRevitEntity::CreateProvider() {
  if (GetRequestedProviderID() != Yardlow::Extension::IID_IProviderShapePane) return;
  if (auto* pane = new (std::nothrow) Revit::CRevitEntityObject_ShapePane(this)) SetProducedProvider(pane);
}

int32_t CRevitEntityObjectApp::OnInitProperties(int32_t objectType) {
  void* out = nullptr;
  if (JD_YDQueryInterface(IID_IExtendedProps, &out) != 0 || !out) return -2;
  auto* props = static_cast<IExtendedProps*>(out);
  props->SetObjectTypeProperty(objectType, 20, true);
  props->SetObjectTypePropertyChar(objectType, 3, 1);
  props->SetObjectTypeProperty(objectType, 7, true);
  // Failure is assumed until the host accepts property 8; either way the interface is released
  // before returning.
  int32_t answer = -2;
  if (JD_SetObjectTypeProperty(gHostCallBack, objectType, 8, true)) {
    JD_Routine896(gHostCallBack, objectType);
    answer = 0;
  }
  props->Release();
  return answer;
}

void RegenerateRevitEntity(KDObjectHandle h) {
  if (!h || !gSDK) return;
  // The host reads a variable's value as a tagged value record.
  TaggedValueRecord on;
  on.type = kTaggedBool;
  on.value[0] = 1;
  JD_SetObjectVariable(gHostCallBack, h, 800, &on);
  // The IFC class is set on each regeneration, before any early return; without the IFC service
  // this step is simply skipped.
  if (IIFCSupport* ifc = QueryCachedInterface_E2B50992(&gReaderIfc))
    ifc->IFC_SetIFCEntity(h, TXString("IfcBuildingElementProxy"));
  Revit::CRevitEntityObject entity(h);
  const int16_t layerKind = ActiveLayerKind();
  KDObjectHandle content = gSDK->GetFirstMemberObject(h);
  // The mesh flag wins over the solid flag: such an object is marked as processed but never
  // joined.
  if (entity.GetParamBool("__createMesh")) {
    if (entity.GetParamBool("__new") && IsGroup(content)) entity.SetParamBool("__new", false);
    return;
  }
  // "__new" stays true when one of these tests fails, so a later regeneration can still join, for
  // example once the content is a group.
  if (!entity.GetParamBool("__createSolid") || layerKind == kNoJoinLayerKind || !entity.GetParamBool("__new") ||
      !IsGroup(content))
    return;
  // Cleared before the attempt, so a skipped first piece or a refused join is not tried again at
  // the next recalculation.
  entity.SetParamBool("__new", false);
  KDObjectHandle first = gSDK->GetFirstMemberObject(content);
  if (first && gSDK->GetObjectType(first) == kSkippedPieceType) return;
  // Must precede the join, while the object still has its separate pieces.
  KDObjectHandle duplicate = gSDK->DuplicateObject(h);
  std::vector<KDObjectHandle> rest;
  // The first piece is passed on its own, so the list starts at the second. Members A, B, one of
  // type 0, then C give A as first and B, C as the rest.
  for (KDObjectHandle o = first ? gSDK->GetNextObject(first) : nullptr; o; o = gSDK->GetNextObject(o))
    if (gSDK->GetObjectType(o) != 0) rest.push_back(o);
  KDObjectHandle joined = nullptr;
  gSDK->CombineSolids(first, rest, true, joined);
  SendImportBracket(20861);
  // The host's answer alone decides, whatever the join gave back.
  bool taken = false;
  // A failed request overrides whatever was written to the flag, so success needs both answers to
  // be true.
  if (!gSDK->HostRequest(5625, &joined, &taken)) taken = false;
  SendImportBracket(20862);
  if (!taken) {
    if (duplicate) DeleteWithUndo(duplicate);
    return;
  }
  // The host has put the joined solid into the duplicate: the object's
  // pieces go and the duplicate's content takes their place.
  YDFC::YDObjects::YDGroupObj group(h);
  group.DeleteAllMembers(false);
  if (duplicate) {
    // The content has to move out before the duplicate is deleted, or it would go with it.
    if (KDObjectHandle content = gSDK->GetFirstMemberObject(duplicate)) group.AddObject(content);
    // Emptied, the duplicate would stay behind as an object of nothing.
    YDFC::YDObjects::YDObject::DeleteObject(duplicate, false);
  }
}

// No exception may leave this host callback; a failed regeneration still answers 0.
int32_t CRevitEntityObjectApp::OnRecalculate() {
  try {
    RegenerateRevitEntity(GetCurrentObject());
  } catch (...) {
  }
  return 0;
}

int32_t CRevitEntityObjectApp::OnSpecialEditDefault() {
  Revit::EditEntityGeometry(GetCurrentObject());
  return 0;
}

}  // namespace RevitImport
