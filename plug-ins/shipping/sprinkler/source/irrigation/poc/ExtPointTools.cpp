#include "poc/ExtPointTools.h"

#include <cmath>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

#include "HostRoutines.h"
#include "HostResourceContent.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "data/DataPOC.h"
#include "data/ObjConnected.h"
#include "data/ParamDefs.h"
#include "data/DataSysComp.h"
#include "data/DataValve.h"
#include "outlet/ExtOutletObj.h"
#include "valve/ExtValveObj.h"
#include "network/NetworkUpdater.h"
#include "network/ObjectKinds.h"
#include "outlet/OutletArray.h"
#include "data/DataOutlet.h"
#include "data/IrrigationUnits.h"
#include "ydfc/objects/YDLine2DObj.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/objects/YDPolygonObj.h"
#include "tools/ToolFeedback.h"
#include "ydfc/math/YDArc2D.h"
#include "tools/ConfigValues.h"
#include "tools/StoredParamProvider.h"
#include "ydfc/tools/FindObjectAtPoint.h"

namespace Irrigation::Extensions {

using namespace YDFC::ExtensionSupport;
using YDFC::Math::YDPoint2D;
using YDFC::Math::YDPolygon2D;
using YDFC::Math::YDTransformMatrix;
using YDFC::YDObjects::YDObject;

const SPointToolKind kPOCToolKind{"IrrigationPOCTool", kPOCName, "ExtPOC", SPointToolKind::kPOC, kNoKinds};
const SPointToolKind kSysCompsToolKind{"IrrigationSysCompsTool", kSysCompsName, "ExtSysComps",
                                       SPointToolKind::kSysComps, kNoKinds};
const SPointToolKind kValveToolKind{"IrrigationValveTool", kValveName, "ExtValve", SPointToolKind::kValve,
                                    kValveEndKinds};
const SPointToolKind kOutletToolKind{"IrrigationOutletTool", kOutletName, "ExtOutlet", SPointToolKind::kOutlet,
                                     kNoKinds};

namespace {

// The outlet definitions the outlet tool's pop-up offers.
constexpr int32_t kOutletResourceList = 279;
// The saved valve configurations the valve tool's pop-up offers.
constexpr int32_t kValveResourceList = 284;
// The saved point-of-connection and system-component configurations.
constexpr int32_t kPOCResourceList = 282;
constexpr int32_t kSysCompsResourceList = 283;
// Raised once the outlet tool's mode bar is set up.
constexpr int16_t kToolModeBarReadyVariable = 6770;

const ToolDefinitionByName kPOCDefinition{
    0, kPOCName, {1, 0, 0, 0, 0, 0, 0, 0}, "ExtPOC", "Tool_message", 0, 0, 1, 900, "ExtPOC", "Tool_title",
    "ExtPOC", "Tool_category", "ExtPOC", "Tool_helptext", 22, 0, 0, "", "sprinkler/Images/ExtPOCTool.png", nullptr,
};
const ToolDefinitionByName kSysCompsDefinition{
    0,          kSysCompsName, {1, 0, 0, 0, 0, 0, 0, 0}, "ExtSysComps", "Tool_message", 0, 0, 1, 900, "ExtSysComps",
    "Tool_title", "ExtSysComps", "Tool_category", "ExtSysComps", "Tool_helptext", 22, 0, 0, "",
    "sprinkler/Images/ExtSysCompsTool.png", nullptr,
};
const ToolDefinitionByName kValveDefinition{
    0,          kValveName, {1, 0, 0, 0, 0, 0, 0, 0}, "ExtValve", "Tool_message", 0, 0, 1, 900, "ExtValve",
    "Tool_title", "ExtValve", "Tool_category", "ExtValve", "Tool_helptext", 22, 0, 0, " ",
    "sprinkler/Images/ExtValveTool.png", nullptr,
};
const ToolDefinitionByName kOutletDefinition{
    0,          kOutletName, {1, 0, 0, 0, 0, 0, 0, 0}, "ExtOutlet", "DefaultTool_message", 0, 0, 2, 900, "ExtOutlet",
    "Tool_title", "ExtOutlet", "Tool_category", "ExtOutlet", "Tool_helptext", 22, 0, 0, " ",
    "sprinkler/Images/ExtOutletTool.png", nullptr,
};

// Every outlet parameter from one outlet or default record to another. The
// default record is a format record: the generic provider reaches both it
// and an object.
void CopyOutletParameters(KDObjectHandle source, KDObjectHandle target) {
  Tools::CStoredParamProvider from(source), to(target);
  for (size_t i = 0; i < Data::gOutletParamDefsCount; ++i) {
    const Data::SParamDef& p = Data::gOutletParamDefs[i];
    if (p.universalName.IsEmpty()) continue;
    const std::string name = p.universalName.GetStdString();
    switch (p.fieldType) {
      case Yardlow::Extension::kFieldLongInt: to.SetLong(name.c_str(), from.GetLong(name.c_str())); break;
      case Yardlow::Extension::kFieldBoolean: to.SetBool(name.c_str(), from.GetBool(name.c_str())); break;
      case Yardlow::Extension::kFieldReal:
      case Yardlow::Extension::kFieldCoordDisp:
      case Yardlow::Extension::kFieldCoordLocX:
      case Yardlow::Extension::kFieldCoordLocY:
        to.SetReal(name.c_str(), from.GetReal(name.c_str()));
        break;
      default: to.SetText(name.c_str(), from.GetText(name.c_str())); break;
    }
  }
}

const ToolDefinitionByName& DefinitionOf(const SPointToolKind& kind) {
  switch (kind.kind) {
    case SPointToolKind::kSysComps: return kSysCompsDefinition;
    case SPointToolKind::kValve: return kValveDefinition;
    case SPointToolKind::kOutlet: return kOutletDefinition;
    default: return kPOCDefinition;
  }
}

}  // namespace

CExtPointObjTool::CExtPointObjTool(CallBackBlock* block, const SPointToolKind& kind)
    : YDExtensionTool(block, DefinitionOf(kind)), fKind(kind), fName(kind.toolName) {}

Yardlow::Extension::IToolEventSink* CExtPointObjTool::CreateEventSink(IYDUnknown* owner) {
  return new (std::nothrow) CExtPointObjTool_EventSink(owner, fKind);
}

CExtPointObjTool_EventSink::CExtPointObjTool_EventSink(IYDUnknown* owner, const SPointToolKind& kind)
    : CConnectedPointTool_EventSink(owner, kind.objectName, kPointAlongKinds, kind.endKinds), fKind(kind) {}

bool CExtPointObjTool_EventSink::OnSetup(bool restore, IToolModeBarInitProvider* provider) {
  YDTool_EventSink::OnSetup(restore, provider);
  if (provider && fKind.kind == SPointToolKind::kOutlet) {
    TXStringArray actions;
    for (const char* image : {"Yardlow/ModeViewBar/SymbolsObjectPlugIn_Mode6.png",
                              "Yardlow/ModeViewBar/SymbolsObjectPlugIn_Mode8.png",
                              "Yardlow/ModeViewBar/2DPolygon_ModeBarButton2.png"})
      actions.Append(TXString(image));
    provider->AddRadioGroup(int16_t(fAction), actions, 0);
  }
  if (provider) {
    provider->AddResourcePopup(TXString(TXModuleStringResource(fKind.strings, "ToolMode_Content", 1)), nullptr, 0);
    if (fKind.kind == SPointToolKind::kOutlet) {
      TXStringArray placements;
      for (const char* image : {"sprinkler/Images/ExtOutletTool_ModeSingle.png",
                                "sprinkler/Images/ExtOutletTool_ModeVertex.png",
                                "sprinkler/Images/ExtOutletTool_ModeLine.png",
                                "sprinkler/Images/ExtOutletTool_ModeAreaRect.png",
                                "sprinkler/Images/ExtOutletTool_ModeAreaTri.png"})
        placements.Append(TXString(image));
      provider->AddRadioGroup(int16_t(fPlacement), placements, 0);
      // The radius and arc pull-downs with their labels; their entries come
      // with the mode bar's update.
      gSDK->AddModeBarPullDown(TXString(TXModuleStringResource(fKind.strings, "ToolMode_R", 1)));
      gSDK->AddModeBarPullDown(TXString(TXModuleStringResource(fKind.strings, "ToolMode_Arc", 1)));
    }
    provider->AddButton(TXString("Yardlow/ModeViewBar/Options.png"),
                        TXString(TXModuleStringResource(fKind.strings, "ToolMode_Preferences_Help", 1)), 0);
  }
  if (fKind.kind == SPointToolKind::kPOC || fKind.kind == SPointToolKind::kSysComps) {
    const bool poc = fKind.kind == SPointToolKind::kPOC;
    SetUpModeBarHelp();
    TXString defaultChoice;
    Tools::GetConfigurationContentPath().GetValue(
        defaultChoice, poc ? "ResourcePopop Def Choice:POC" : "ResourcePopop Def Choice:SysComps");
    fContent.Init(0, poc ? kPOCResourceList : kSysCompsResourceList,
                  TXString(TXModuleStringResource(fKind.strings, "ToolSelectResource", 1)), defaultChoice,
                  poc ? Data::kKindPOC : Data::kKindSysComp, false);
    ApplyConfigurationToDefaults(false);
  }
  if (fKind.kind == SPointToolKind::kValve) {
    SetUpModeBarHelp();
    TXString defaultChoice;
    Tools::GetConfigurationContentPath().GetValue(defaultChoice, "ResourcePopop Def Choice:Valve");
    fContent.Init(0, kValveResourceList, TXString(TXModuleStringResource(fKind.strings, "ToolSelectResource", 1)),
                   defaultChoice, Data::kKindValve, false);
    ApplyValveConfigurationToDefaults(false);
  }
  if (IsOutlet()) {
    SetUpModeBarHelp();
    TXString defaultChoice;
    Tools::GetConfigurationContentPath().GetValue(defaultChoice, "ResourcePopop Def Choice:Outlet");
    fContent.Init(int32_t(kResourceGroup), kOutletResourceList,
                   TXString(TXModuleStringResource(fKind.strings, "ToolSelectResource", 1)), defaultChoice,
                   Data::kKindOutlet, false);
    // The default record is made once per document, from the pop-up's
    // definition; a document that has it keeps its values. The tool's own
    // state (symbol name, default radius, emitter flag, nozzle search) is
    // still read back from that record: left unloaded, a tool set up over
    // defaults made before (in the preferences, or by an earlier use) would
    // offer none of the defaults' catalogue radii and ask an emitter's
    // defaults for a spray's clicks.
    const bool fresh = !gSDK->GetNamedObject(TXString(fKind.objectName));
    if (fresh) GetOrDefineDefaults(TXString(fKind.objectName));
    LoadDefaults(false, fresh);
    fCoverage.Reset(fPreviewRadius);
    SetConnectOnPlacement(fAction == 0);
    UpdateModeBar(0, 0);
    CreateDataBars();
    // Set up again after a pause: each bar the tool kept is made the host's
    // current one again, in turn, and the last one handed over is the one
    // shown. A fresh set-up shows none: the bar the next click needs comes
    // with the first point, a placement, a radius or a definition chosen.
    if (restore) {
      const std::pair<CParametricCustomBar*, EDataBar> kept[] = {
          {&fArcBar, kArcBar}, {&fStripBar, kStripBar}, {&fArrayBar, kArrayBar}};
      for (const auto& [bar, which] : kept)
        if (bar->IsCreated()) {
          bar->Show();
          fShownBar = which;
        }
    }
    RefreshActionModeBar();
    bool on = true;
    gSDK->SetHostVariable(kToolModeBarReadyVariable, &on);
  }
  return true;
}

void CExtPointObjTool_EventSink::RefreshActionModeBar() {
  ShowToolActionHelp(fKind.strings, fAction);
  for (size_t group : {kResourceGroup, kPlacementGroup, kRadiusGroup, kArcGroup})
    gSDK->EnableModeBarGroup(YDFC::ExtensionSupport::HostGroupNumber(int32_t(group)), fAction != 1);
}

namespace {
struct SHelpEntry {
  const char* name;
  const char* help;
  int32_t kind;
};
const SHelpEntry kValveHelp[] = {
    {"ToolMode_Valve_Name", "ToolMode_Valve_Help", 5},
    {"ToolMode_Preferences_Name", "ToolMode_Preferences_Help", 2},
};
const SHelpEntry kComponentHelp[] = {
    {"ToolMode_Component_Name", "ToolMode_Component_Help", 5},
    {"ToolMode_Preferences_Name", "ToolMode_Preferences_Help", 2},
};
}  // namespace

void CExtPointObjTool_EventSink::SetUpModeBarHelp() {
  static const SHelpEntry kHelp[] = {
      {"ToolMode_Insert_Name", "ToolMode_Insert_Help", 0},
      {"ToolMode_Pickup_Name", "ToolMode_Pickup_Help", 0},
      {"ToolMode_MassCreate_Name", "ToolMode_MassCreate_Help", 0},
      {"ToolMode_Outlet_Name", "ToolMode_Outlet_Help", 5},
      {"ToolMode_Single_Name", "ToolMode_Single_Help", 0},
      {"ToolMode_PolyVertex_Name", "ToolMode_PolyVertex_Help", 0},
      {"ToolMode_PolyEdge_Name", "ToolMode_PolyEdge_Help", 0},
      {"ToolMode_Rectangular_Name", "ToolMode_Rectangular_Help", 0},
      {"ToolMode_Triangular_Name", "ToolMode_Triangular_Help", 0},
      {"ToolMode_Radius_Name", "ToolMode_Radius_Help", 5},
      {"ToolMode_Arc_Name", "ToolMode_Arc_Help", 5},
      {"ToolMode_Preferences_Name", "ToolMode_Preferences_Help", 2},
  };
  const SHelpEntry* entries = kHelp;
  size_t count = std::size(kHelp);
  if (fKind.kind == SPointToolKind::kValve) {
    entries = kValveHelp;
    count = std::size(kValveHelp);
  } else if (!IsOutlet()) {
    entries = kComponentHelp;
    count = std::size(kComponentHelp);
  }
  std::vector<Yardlow::SModeBarButtonHelp> help(count);
  for (size_t i = 0; i < count; ++i) {
    help[i].name = TXString(TXModuleStringResource(fKind.strings, entries[i].name, 1));
    help[i].help = TXString(TXModuleStringResource(fKind.strings, entries[i].help, 1));
    help[i].kind = entries[i].kind;
  }
  gSDK->SetModeBarHelpTexts(help.data(), int32_t(count));
}

void CExtPointObjTool_EventSink::OnEvent101() {
  CConnectedPointTool_EventSink::OnEvent101();
  Tools::ClearToolFeedback();
  if (IsOutlet()) {
    PreviewOutletTool();
    return;
  }
  YDPoint2D at;
  if (GetCurrentToolPoint2D(at)) Tools::AddFeedbackArc(YDFC::Math::YDArc2D(at, fPreviewRadius, 0, 360));
}

void CExtPointObjTool_EventSink::OnComplete() {
  gSDK->ClearHighlights();
  if (fKind.kind == SPointToolKind::kOutlet && fAction == 1) {
    PickUpOutlet();
    return;
  }
  if (fKind.kind == SPointToolKind::kOutlet && fAction == 2) {
    KDObjectHandle outlet = nullptr;
    fMassPath = YDPolygon2D();
    fMassPathFound = FindMassCreatePath(GetToolPoint2D(0, false), fMassPath, fMassFromLine, outlet);
    if (!fMassPathFound) {
      if (outlet) ApplyDefaultsTo(outlet);
      return;
    }
  }
  CConnectedPointTool_EventSink::OnComplete();
  fMassPath = YDPolygon2D();
  if (IsOutlet()) ResetCoverage();
}

bool CExtPointObjTool_EventSink::FindMassCreatePath(const YDPoint2D& at, YDPolygon2D& path, bool& fromLine,
                                                    KDObjectHandle& outlet) const {
  fromLine = false;
  outlet = nullptr;
  double pick = 1e100;
  gSDK->GetHostVariable(1215, &pick);
  YDFC::Tools::CFindObjectAtPoint search(gSDK->GetDrawingHeader());
  search.Find(YDFC::Tools::CFindObjectAtPoint::kVisible, 1, YDFC::Math::YDPoint3D(at.x, at.y, 0), 10 * std::fabs(pick));
  // The object under the cursor, the topmost found (the search lists them
  // in stacking order): an outlet is hovered, a path-like object gives its
  // path, anything else none.
  if (search.GetCount() > 0) {
    KDObjectHandle h = search.GetObject(search.GetCount() - 1);
    if (Data::GetIrrigationKind(h) == Data::kKindOutlet) {
      outlet = h;
      gSDK->HighlightObject(outlet);
      return false;
    }
    const int16_t type = gSDK->GetObjectType(h);
    path = YDPolygon2D();
    if (type == 3 || type == 5 || type == 21) {
      YDFC::YDObjects::YDPolygon2DObj(h).GetPolygon(path);
    } else if (type == 2 && fPlacement <= kPlaceAlongPath) {
      YDPoint2D a, b;
      YDFC::YDObjects::YDLine2DObj(h).GetEndPoints(a, b);
      path.AddVertex(a);
      path.AddVertex(b);
      fromLine = true;
    } else if (KDObjectHandle own = type == 86 ? JD_GetCustomObjectPath(gHostCallBack, h) : nullptr) {
      const int16_t ownType = gSDK->GetObjectType(own);
      if (ownType != 3 && ownType != 5 && ownType != 21) return false;
      YDPolygon2D local;
      YDFC::YDObjects::YDPolygon2DObj(own).GetPolygon(local);
      YDTransformMatrix m;
      YDObject(h).GetEntityMatrix(m);
      for (size_t v = 0; v < local.GetVertexCount(); ++v) path.AddVertex(m.TransformPoint2D(local.GetVertexAt(v)));
    } else {
      return false;
    }
    if (path.GetVertexCount() == 0) return false;
    if (fPlacement == kPlaceRectangular || fPlacement == kPlaceTriangular ||
        (fPlacement == kPlaceSingle && path.GetVertexCount() > 2 && !fromLine))
      path.SetClosed(true);
    return true;
  }
  return false;
}

void CExtPointObjTool_EventSink::ApplyDefaultsTo(KDObjectHandle outlet) {
  KDObjectHandle defaults = JD_DefineCustomObject(gHostCallBack, TXString(fKind.objectName), 0);
  if (!defaults) return;
  gSDK->BeginUndoEvent(21);
  gSDK->RecordObjectBeforeChange(outlet);
  CopyOutletParameters(defaults, outlet);
  if (fPickedRotation) {
    YDTransformMatrix m;
    YDObject(outlet).GetEntityMatrix(m);
    YDTransformMatrix turned;
    turned.SetIdentity();
    turned.RotateWorldZ(*fPickedRotation);
    turned.SetOffset(m.GetOffset());
    YDObject(outlet).SetEntityMatrix(turned);
  }
  ApplySymbol(outlet);
  YDObject::ResetObject(outlet);
  gSDK->EndUndoEvent();
}

void CExtPointObjTool_EventSink::PlaceOutletArray(KDObjectHandle outlet) {
  SArrayInput input;
  input.massCreate = fAction == 2;
  input.placement = fPlacement;
  input.reference = GetToolPoint2D(0, false) + fSprayOffset;
  if (input.massCreate) {
    input.path = fMassPath;
  } else {
    // The path is the first click and every click after the ones that
    // defined the coverage.
    const int32_t defining = DefinitionPoints();
    if (fPlacement == kPlaceSingle || GetToolPointCount() <= defining) return;
    input.path.AddVertex(GetToolPoint2D(0, false));
    for (int32_t i = defining; i < GetToolPointCount(); ++i) input.path.AddVertex(GetToolPoint2D(i, false));
    if (fPlacement == kPlaceRectangular || fPlacement == kPlaceTriangular) input.path.SetClosed(true);
  }
  if (input.path.GetVertexCount() == 0) return;
  {
    const Data::CUnitsServiceRef& units = fUnits;
    if (units) {
      input.mode = units->GetArrayMode();
      input.value = units->GetArrayModeValue(input.mode);
    }
  }
  {
    Data::CDataOutlet record(outlet);
    double r = 0, r2 = 0;
    record.GetEffectiveRadii(true, r, r2);
    input.radius = r;
    if (record.GetArcPatternKind() > 0) {
      // A strip spaces by its width and length.
      input.strip = true;
      input.length = fCoverageDefined ? fCoverage.length : r2;
      input.stripFromFarEnd = fCoverageDefined && fCoverage.farEnd;
    }
  }
  YDTransformMatrix m;
  YDObject(outlet).GetEntityMatrix(m);
  const double z = m.GetOffset().z;
  std::vector<KDObjectHandle> copies;
  bool first = true;
  // Every copy keeps the orientation of the defined coverage (the outlet's
  // own) and stands back along its spray as the outlet does.
  ForEachArrayPosition(input, [&](const YDPoint2D& position, bool, const YDPoint2D&) {
    const YDPoint2D at = position + fSprayOffset;
    YDTransformMatrix placed = m;
    placed.SetOffset(at.x, at.y, z);
    if (first) {
      first = false;
      YDObject(outlet).SetEntityMatrix(placed);
      return;
    }
    KDObjectHandle copy = gSDK->DuplicateObject(outlet);
    if (!copy) return;
    gSDK->InsertObjectAt(copy, outlet);
    gSDK->RecordNewObjectForUndo(copy);
    YDObject(copy).SetEntityMatrix(placed);
    copies.push_back(copy);
  });
  for (KDObjectHandle copy : copies) {
    // A duplicate comes with the connection lists of the outlet it was made
    // from, so it is never "still unconnected". Joining only the copies whose
    // start list is still empty would be wrong: every copy would keep
    // claiming that outlet's neighbours (which do not point back at it) and
    // none would join the pipe it stands on. Cleared, every copy joins where
    // it lands.
    CConnectedObjUpdater joined(copy);
    joined.ClearConnections(true);
    joined.ClearConnections(false);
    joined.Save();
    YDObject::ResetObject(copy);
    joined.ConnectAtPlacement(kPointAlongKinds, fEndKinds, false, true);
  }
}

KDObjectHandle CExtPointObjTool_EventSink::OutletUnder(const YDPoint2D& at) const {
  double pick = 1e100;
  gSDK->GetHostVariable(1215, &pick);
  YDFC::Tools::CFindObjectAtPoint search(gSDK->GetDrawingHeader());
  // The pick reach of the network search: ten pick lengths.
  search.Find(YDFC::Tools::CFindObjectAtPoint::kVisible, 1, YDFC::Math::YDPoint3D(at.x, at.y, 0), 10 * std::fabs(pick));
  // The object under the cursor is the topmost found (the search lists them
  // in stacking order); only an outlet counts.
  KDObjectHandle top = search.GetCount() > 0 ? search.GetObject(search.GetCount() - 1) : nullptr;
  return top && Data::GetIrrigationKind(top) == Data::kKindOutlet ? top : nullptr;
}

void CExtPointObjTool_EventSink::PickUpOutlet() {
  KDObjectHandle picked = OutletUnder(GetToolPoint2D(0, false));
  if (!picked) return;
  gSDK->BeginUndoEvent(21);
  if (KDObjectHandle defaults = JD_DefineCustomObject(gHostCallBack, TXString(fKind.objectName), 0)) {
    CopyOutletParameters(picked, defaults);
  }
  gSDK->EndUndoEvent();
  {
    YDTransformMatrix m;
    YDObject(picked).GetEntityMatrix(m);
    const auto u = m.GetUVector();
    fPickedRotation = std::atan2(u.y, u.x) * 180 / M_PI;
  }
  fAction = fPreviousAction;
  SetConnectOnPlacement(fAction == 0);
  // The host counts a radio group's values from 1.
  JD_SetModeBarGroupValue(gHostCallBack, int16_t(YDFC::ExtensionSupport::HostGroupNumber(0)), uint8_t(fAction + 1));
  // The pop-up goes back to its title: the picked outlet's symbol serves.
  bool byName = false;
  fContent.SelectByName(TXString(), byName);
  // The pull-downs and the symbol follow the picked outlet.
  LoadDefaults(false, false);
  UpdateModeBar(0, 0);
  RefreshActionModeBar();
}

void CExtPointObjTool_EventSink::OnModeChanged(size_t group, size_t low, size_t) {
  if (fKind.kind == SPointToolKind::kOutlet && group == 0) {
    if (fAction != 1) fPreviousAction = fAction;
    fAction = int32_t(low);
    SetConnectOnPlacement(fAction == 0);
  }
  if (IsOutlet() && group == kPlacementGroup && low <= kPlaceTriangular) {
    fPlacement = int32_t(low);
  }
  if (IsOutlet() && (group == kRadiusGroup || group == kArcGroup)) {
    (group == kRadiusGroup ? fRadiusChoice : fArcChoice) = int32_t(low);
    UpdateModeBar(0, 0);
  }
  if (IsOutlet() && group == kResourceGroup) {
    // The chosen definition goes into the default record in one undo step.
    // Only reading the default record's "Symbol Name" and search context
    // back would be wrong: the record still holds the definition loaded
    // before, so the outlets drawn next would ignore the choice, or draw the
    // chosen symbol with the former definition's type and nozzle.
    LoadDefaults(false, true);
    UpdateModeBar(0, 0);
  }
  if (!IsOutlet() && group == 0) ApplyConfigurationToDefaults(true);
  if (group == PreferencesGroup()) {
    // The outlet's button loads the defaults again; the other point tools'
    // Options button has the host offer the type's stored defaults.
    if (IsOutlet()) {
      LoadDefaults(true, true);
      UpdateModeBar(0, 0);
    } else {
      gSDK->BeginUndoEvent(21);
      JD_DefineCustomObject(gHostCallBack, TXString(fKind.objectName), 1);
      gSDK->EndUndoEvent();
    }
  }
  if (IsOutlet()) {
    // Only what changes the next click's bar resets the bars: the placement,
    // the radius pull-down and a chosen definition. The action and the
    // button leave the bar shown as it is until a point is added.
    if (group == kPlacementGroup || group == kRadiusGroup || group == kResourceGroup) ResetDataBars();
    RefreshActionModeBar();
  }
  DoDefault();
}

void CExtPointObjTool_EventSink::OnObjectCreated(KDObjectHandle object) {
  KDObjectHandle defaults = JD_DefineCustomObject(gHostCallBack, TXString(fKind.objectName), 0);
  switch (fKind.kind) {
    case SPointToolKind::kSysComps: FinishNewSysComp(object); break;
    case SPointToolKind::kValve: {
      {
        Data::CDataValve record(object);
        if (defaults) {
          Data::CDataValve from(defaults);
          record.SetText("Valve Type", from.GetText("Valve Type"));
        }
      }
      FinishNewValve(object);
      break;
    }
    case SPointToolKind::kOutlet:
      WriteCoverage(object);
      ApplySymbol(object);
      PlaceOutletArray(object);
      break;
    default: FinishNewPOC(object); break;
  }
}

}  // namespace Irrigation::Extensions
