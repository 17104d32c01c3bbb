// The auto-hybrid conversion of a downloaded 3D symbol.
#include "ObjexaAutoHybrid.h"

#include <cstring>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "TaggedValueRecord.h"
#include "ydfc/objects/YDClass.h"
#include "ydfc/objects/YDGroupObj.h"
#include "ydfc/objects/YDParametricObj.h"

namespace Objexa {

namespace {

// Turns a symbol instance into a flat group of 2D plan objects. The instance becomes the profile
// of a temporary "Auto Hybrid" object, which is reset so that it draws its plan;
// CollectPlanObjects then copies the plan objects out of it, and the temporary object is deleted.
// A host variable is switched on for the whole conversion and off at its end.
constexpr short kConvertingVariable = 9871;
constexpr int16_t kPlanView = 6;
constexpr int16_t kGroup = 11, kSymbolInstance = 15, kParametric = 86;
constexpr int16_t kPlanGeometryProperty = 710;
constexpr int kMaxDepth = 64;  // nested groups and symbols walked at most

// Calls come in pairs around a conversion. An early return added between them would leave the
// variable on.
void SetConverting(bool on) {
  const uint8_t value = on ? 1 : 0;
  gSDK->SetHostVariable(kConvertingVariable, &value);
}

// Copies of the plan objects (property 710 on, on the layer plane) among the
// members of a container, nested groups and symbols flattened into the group.
void CollectPlanObjects(KDObjectHandle container, YDFC::YDObjects::YDGroupObj& into, int depth) {
  // The first call has depth 0, so containers down to depth 64 are read and one at 65 is skipped.
  // The limit also ends the walk if definitions refer to each other in a circle.
  if (depth > kMaxDepth) return;
  for (KDObjectHandle m = gSDK->GetFirstMemberObject(container); m && gSDK->GetObjectType(m) != 0;
       m = gSDK->GetNextObject(m)) {
    const int16_t type = gSDK->GetObjectType(m);
    if (type == kGroup) {
      CollectPlanObjects(m, into, depth + 1);
    } else if (type == kSymbolInstance) {
      // The members are taken from the symbol's definition; an instance without one adds nothing.
      if (KDObjectHandle definition = JD_GetDefinition(gHostCallBack, m))
        CollectPlanObjects(definition, into, depth + 1);
    } else {
      TaggedValueRecord property;
      // Preset to a type other than bool, so a call that leaves the record untouched is not taken
      // for a plan object.
      property.type = kTaggedLong;
      gSDK->GetObjectProperty(m, kPlanGeometryProperty, &property);
      const bool plan = property.type == kTaggedBool && property.value[0] != 0;
      // Copies are collected because the originals belong to the temporary object, which is
      // deleted afterwards.
      if (plan && gSDK->GetPlanarRef(m) == 0)
        if (KDObjectHandle copy = gSDK->DuplicateObject(m)) into.AddObject(copy);
    }
  }
}

}  // namespace

// The result group is empty when the Auto Hybrid could not be created. The instance itself is
// moved into the profile group, so callers should not expect it to stay where it was.
KDObjectHandle CObjexaAutoHybridConverter::ConvertToHybrid2DGroup(YDFC::YDObjects::YDSymbolObj& instance) {
  SetConverting(true);

  // The Auto Hybrid draws its plan in the plan view.
  KDObjectHandle layer = gSDK->GetActiveLayer();
  bool viewChanged = false;
  if (gSDK->GetLayerView(layer) != kPlanView) {
    gSDK->SetLayerView(layer, kPlanView, false, false);
    viewChanged = true;
  }
  const TXString autoHybrid("Auto Hybrid");
  gSDK->GetParametricTypeFormat(autoHybrid, false);
  KDObjectHandle hybrid = gSDK->CreateSymbolInstance(autoHybrid, WorldPt{0, 0}, 0.0, false);
  YDFC::YDObjects::YDParametricObj parametric(hybrid);
  {
    int32_t answer = 0;
    // Stays null unless creation gave a real parametric object, so no record is asked of anything
    // else.
    KDObjectHandle parameters =
        hybrid && gSDK->GetObjectType(hybrid) == kParametric ? parametric.GetRecordHandle() : nullptr;
    gSDK->HostRequest(1013, parameters, &answer);
    gSDK->HostRequest(1012, hybrid, &answer);
  }
  KDObjectHandle profile = gSDK->CreateGroup();
  // The group is filled before it is attached as the profile, and the reset comes last so that the
  // object is built from the complete profile.
  gSDK->AddObjectToContainer(instance.GetHandle(), profile);
  gSDK->SetCustomObjectProfileGroup(hybrid, profile);
  gSDK->ResetObject(hybrid);
  if (viewChanged) {
    const int16_t redraw = 1;
    uint8_t ignored = 0;
    gSDK->HostRequest(3662, const_cast<int16_t*>(&redraw), &ignored);
  }

  // The class the plan objects show in, with its own attributes.
  const YDFC::YDObjects::YDClass planClass(TXModuleStringResource("ExtObjObjexa", "2DAttribsClass", 0));
  // The class is set up before the parameters below, which refer to it by name and draw with its
  // 2D attributes.
  planClass.SetShortValue(3);
  planClass.SetUseAttributes(true);
  planClass.GetClassAttr().SetLineWeight(5);

  parametric.SetParamReal(TXString("cutPlaneElevation"), 2500.0);
  parametric.SetParamBool(TXString("displayCutPlane"), false);
  parametric.SetParamBool(TXString("displayExtentsBelowCutPlane"), true);
  parametric.SetParamFormattedValue(TXString("belowCutPlaneRange"), TXString("infinite"));
  parametric.SetParamReal(TXString("belowCutPlaneFiniteDepth"), 3658.0);
  parametric.SetParamFormattedValue(TXString("belowCutPlaneClass"), planClass.GetClassName());
  parametric.SetParamFormattedValue(TXString("belowCutPlaneFill"), TXString("useClass2DAttributes"));
  parametric.SetParamFormattedValue(TXString("belowCutPlanePen"), TXString("useClass2DAttributes"));
  parametric.SetParamBool(TXString("displayExtentsAboveCutPlane"), false);
  parametric.SetParamFormattedValue(TXString("3DConversionResolution"), TXString("medium"));
  parametric.SetParamReal(TXString("smoothingAngle"), 44.0);
  parametric.SetParamBool(TXString("generateIntersectingLines"), false);
  // The parameters were set after the first reset, so a second one is needed before the members
  // are read.
  parametric.ResetObject();

  YDFC::YDObjects::YDGroupObj result;
  if (hybrid) CollectPlanObjects(hybrid, result, 0);
  result.SetObjectClass(planClass);
  // Has to follow the collection, which walks this object's members.
  if (hybrid) gSDK->DeleteObject(hybrid, false);
  SetConverting(false);
  return result.GetHandle();
}

}  // namespace Objexa
