#include "drip/ExtOutletDripTool.h"

#include <string>
#include <utility>
#include <vector>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "TXStringArray.h"
#include "data/DataOutletDrip.h"
#include "tools/ConfigValues.h"
#include "ydfc/pluginsupport/ToolProviders.h"
#include "drip/ExtOutletDripObj.h"
#include "network/ObjectKinds.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/objects/YDPolygonObj.h"

namespace Irrigation::Extensions {

using namespace YDFC::ExtensionSupport;
using YDFC::YDObjects::YDParametricObj;

namespace {

const ToolDefinitionByName kToolDefinition{
    0,
    kOutletDripName,
    {1, 0, 0, 1, 1, 0, 1, 1},
    "ExtOutletDrip",
    "DefaultTool_message",
    0,
    0,
    1,
    900,
    "ExtOutletDrip",
    "Tool_title",
    "ExtOutletDrip",
    "Tool_category",
    "ExtOutletDrip",
    "Tool_helptext",
    22,
    0,
    0,
    " ",
    "sprinkler/Images/ExtOutletDripTool.png",
    "",
};

// The drip tubing definitions the pop-up offers, and the variable raised
// while the default record is first made.
constexpr int32_t kDripResourceList = 280;
constexpr int16_t kUndoMode = 21;
// The mode-bar groups (from 0).
enum : int32_t { kActionGroup, kResourceGroup, kDripTypeGroup, kPolygonGroup, kFilletGroup, kPreferencesGroup };

TXString Text(const char* key) { return TXString(TXModuleStringResource("ExtOutletDrip", key, 1)); }

// The polygon modes are group 3, their six choices the host's modes 0 to 5;
// the fillet button is group 4.
const Default2DPolyModeBarData kModeBarData{{3, 4, 0, 1, 2, 3, 4, 5}};

TXString TypeOf(int32_t dripType) { return TXString(dripType == 1 ? "Drip Area" : "Drip Line"); }

KDObjectHandle DefaultRecord() { return JD_DefineCustomObject(gHostCallBack, TXString(kOutletDripName), 0); }

bool IsDrip(KDObjectHandle h) { return h && Data::CObjConnected(h).GetKind() == Data::kKindDrip; }

}  // namespace

CExtOutletDripTool::CExtOutletDripTool(CallBackBlock* block)
    : YDExtensionTool(block, kToolDefinition), fName("IrrigationOutletDripTool") {}

Yardlow::Extension::IToolEventSink* CExtOutletDripTool::CreateEventSink(IYDUnknown* owner) {
  return new CExtOutletDripTool_EventSink(owner);
}

CExtOutletDripTool_EventSink::CExtOutletDripTool_EventSink(IYDUnknown* owner)
    : CConnectedPolygonTool_EventSink(owner, kOutletDripName, kDripAlongKinds, kDripEndKinds, false) {}

void CExtOutletDripTool_EventSink::SetToolName(const TXString& name) {
  SetModeBarData(kModeBarData);
  CConnectedPolygonTool_EventSink::SetToolName(name);
}

bool CExtOutletDripTool_EventSink::OnSetup(bool restore, IToolModeBarInitProvider* provider) {
  DoDefault();
  if (provider) {
    // The radio groups show the sink's values, which last while it lives.
    TXStringArray actions, types, modes;
    for (const char* image : {"Yardlow/ModeViewBar/SymbolsObjectPlugIn_Mode6.png",
                              "Yardlow/ModeViewBar/SymbolsObjectPlugIn_Mode8.png",
                              "Yardlow/ModeViewBar/2DPolygon_ModeBarButton2.png"})
      actions.Append(TXString(image));
    for (const char* image :
         {"sprinkler/Images/ExtOutletDripTool_ModeLine.png", "sprinkler/Images/ExtOutletDripTool_ModeArea.png"})
      types.Append(TXString(image));
    for (const char* image : {"Yardlow/ModeViewBar/2DReshape_Mode1.png", "Yardlow/ModeViewBar/2DReshape_Mode2.png",
                              "Yardlow/ModeViewBar/2DReshape_Mode3.png", "Yardlow/ModeViewBar/2DPolyline_Mode4.png",
                              "Yardlow/ModeViewBar/2DPolyline_Mode5.png", "Yardlow/ModeViewBar/2DReshape_Mode6.png"})
      modes.Append(TXString(image));
    provider->AddRadioGroup(int16_t(fAction), actions, 0);
    provider->AddResourcePopup(Text("ToolMode_Content"), nullptr, 0);
    provider->AddRadioGroup(int16_t(fDripType), types, 0);
    provider->AddRadioGroup(int16_t(fPolygonMode), modes, 0);
    provider->AddButton(TXString("Yardlow/ModeViewBar/FilletSettings_ModeBarButton.png"),
                        Text("ToolMode_Filletradius_Help"), 0);
    provider->AddButton(TXString("Yardlow/ModeViewBar/Options.png"), Text("ToolMode_Preferences_Help"), 0);
  }
  SetUpModeBarHelp();
  EnableGroups();
  TXString defaultChoice;
  Tools::GetConfigurationContentPath().GetValue(defaultChoice, "ResourcePopop Def Choice:OutletDrip");
  fContent.Init(kResourceGroup, kDripResourceList, Text("ToolSelectResource"), defaultChoice, Data::kKindDrip, false);
  LoadDefaults(false);
  UpdateHelpText();
  return true;
}

void CExtOutletDripTool_EventSink::SetUpModeBarHelp() {
  static const std::pair<const char*, int32_t> kStems[] = {
      {"ToolMode_Insert", 0},   {"ToolMode_Pickup", 0},     {"ToolMode_MassCreate", 0}, {"ToolMode_Outlet", 5},
      {"ToolMode_DripLine", 0}, {"ToolMode_DripArea", 0},   {"ToolMode_Corner", 0},     {"ToolMode_Bezier", 0},
      {"ToolMode_Cubic", 0},    {"ToolMode_Tangent", 0},    {"ToolMode_PointOnArc", 0}, {"ToolMode_Arc", 0},
      {"ToolMode_Filletradius", 1}, {"ToolMode_Preferences", 2},
  };
  std::vector<Yardlow::SModeBarButtonHelp> help;
  for (const auto& [stem, kind] : kStems) {
    Yardlow::SModeBarButtonHelp entry;
    entry.name = Text((std::string(stem) + "_Name").c_str());
    entry.help = Text((std::string(stem) + "_Help").c_str());
    entry.kind = kind;
    help.push_back(entry);
  }
  gSDK->SetModeBarHelpTexts(help.data(), int32_t(help.size()));
}

void CExtOutletDripTool_EventSink::EnableGroups() {
  const bool insert = fAction == 0;
  gSDK->EnableModeBarGroup(YDFC::ExtensionSupport::HostGroupNumber(kResourceGroup), insert || fAction == 2);
  for (int32_t group : {kDripTypeGroup, kPolygonGroup, kFilletGroup})
    gSDK->EnableModeBarGroup(YDFC::ExtensionSupport::HostGroupNumber(group), insert);
}

void CExtOutletDripTool_EventSink::LoadDefaults(bool force) {
  const TXString name(kOutletDripName);
  // A document that has the default record keeps what its user set there,
  // unless drip tubing is chosen now.
  if (!force && JD_GetNamedObject(gHostCallBack, name)) return;
  KDObjectHandle defaults = GetOrDefineDefaults(name);
  if (!defaults) return;
  CatalogRow row;
  bool collected = false;
  gSDK->EndPreviousUndoEvent();
  gSDK->BeginUndoEvent(kUndoMode);
  KDObjectHandle item = nullptr;
  if (fContent.IsValid()) fContent.GetSelectedResource(&item, nullptr);
  if (item && IsDrip(item)) {
    Data::CDataOutletDrip(item).ReadCatalogValues(row);
    collected = true;
  }
  // Importing the tubing to read it leaves nothing behind.
  gSDK->UndoAndDiscardEvent();
  if (collected) Data::CDataOutletDrip(defaults).WriteCatalogValues(row);
}

int32_t CExtOutletDripTool_EventSink::OnGetStatus(IToolStatusProvider* provider) {
  if (fAction == 0) return CConnectedPolygonTool_EventSink::OnGetStatus(provider);
  if (fAction == 1 || fAction == 2) return provider ? provider->GetStatus() : 0;
  return 6;
}

void CExtOutletDripTool_EventSink::UpdateHelpText() { ShowToolActionHelp("ExtOutletDrip", fAction); }

void CExtOutletDripTool_EventSink::OnModeChanged(size_t group, size_t low, size_t) {
  DoDefault();
  switch (group) {
    case 0:
      if (fAction != 1) fPreviousAction = fAction;
      fAction = int32_t(low);
      break;
    case 1:
      LoadDefaults(true);
      break;
    case 2: {
      fDripType = int32_t(low);
      if (KDObjectHandle defaults = DefaultRecord()) Data::CDataOutletDrip(defaults).SetText("Type", TypeOf(fDripType));
      break;
    }
    case 3:
      fPolygonMode = int32_t(low);
      break;
    case 5:
      gSDK->BeginUndoEvent(21);
      JD_DefineCustomObject(gHostCallBack, TXString(kOutletDripName), 1);
      gSDK->EndUndoEvent();
      break;
    default:
      break;
  }
  EnableGroups();
  UpdateHelpText();
}

void CExtOutletDripTool_EventSink::OnGetCursor(TXString& cursorSpec) {
  cursorSpec = fAction == 1   ? TXString("sprinkler/Images/Cursors/EmptyEyedropper.png")
               : fAction == 2 ? TXString("Yardlow/Cursors/PolygonFromBoundary.png")
                              : TXString("Yardlow/Cursors/SmallCrosshair.png");
}

void CExtOutletDripTool_EventSink::OnEvent101() {
  gSDK->ClearHighlights();
  if (fAction == 0) {
    CConnectedPolygonTool_EventSink::OnEvent101();
    return;
  }
  KDObjectHandle under = gSDK->GetObjectUnderCursor();
  if (!under) return;
  if (fAction == 1) {
    if (IsDrip(under)) gSDK->HighlightObject(under);
    return;
  }
  if (JD_GetCustomObjectPath(gHostCallBack, under)) {
    gSDK->HighlightObject(under);
  } else if (KDObjectHandle converted = gSDK->ConvertToPolyline(under, true)) {
    gSDK->HighlightObject(under);
    gSDK->DeleteObject(converted, false);
  }
}

void CExtOutletDripTool_EventSink::PickUp(KDObjectHandle picked) {
  if (!IsDrip(picked)) return;
  gSDK->BeginUndoEvent(kUndoMode);
  if (KDObjectHandle defaults = DefaultRecord()) {
    Data::CDataOutletDrip record(defaults);
    record.CopyParametersFrom(picked);
    fDripType = record.GetText("Type").EqualNoCase(TXString("Drip Area")) ? 1 : 0;
  }
  gSDK->EndUndoEvent();
  // The host counts a radio group's values from 1.
  JD_SetModeBarGroupValue(gHostCallBack, int16_t(YDFC::ExtensionSupport::HostGroupNumber(kDripTypeGroup)),
                          uint8_t(fDripType + 1));
  fAction = fPreviousAction;
  JD_SetModeBarGroupValue(gHostCallBack, int16_t(YDFC::ExtensionSupport::HostGroupNumber(kActionGroup)),
                          uint8_t(fAction + 1));
  gSDK->RefreshModeBar();
  EnableGroups();
  UpdateHelpText();
}

void CExtOutletDripTool_EventSink::MassCreate(KDObjectHandle picked) {
  KDObjectHandle defaults = DefaultRecord();
  if (IsDrip(picked)) {
    gSDK->BeginUndoEvent(kUndoMode);
    gSDK->RecordObjectBeforeChange(picked);
    Data::CDataOutletDrip record(picked);
    if (defaults) record.CopyParametersFrom(defaults);
    record.SetText("Type", TypeOf(fDripType));
    gSDK->NotifyObjectWillChange(picked);
    gSDK->ResetObject(picked);
    gSDK->EndUndoEvent();
    return;
  }
  KDObjectHandle path = nullptr;
  if (KDObjectHandle own = JD_GetCustomObjectPath(gHostCallBack, picked)) {
    YDFC::Math::YDPolygon2D polygon;
    YDFC::YDObjects::YDPolygon2DObj(own).GetPolygon(polygon);
    YDFC::Math::YDTransformMatrix matrix;
    YDFC::YDObjects::YDObject(picked).GetEntityMatrix(matrix);
    YDFC::Math::YDPolygon2D world;
    for (size_t i = 0; i < polygon.GetVertexCount(); ++i)
      world.AddVertex(matrix.TransformPoint2D(polygon.GetVertexAt(i)), polygon.GetVertexType(i),
                      polygon.GetArcRadius(i));
    world.SetClosed(polygon.IsClosed());
    path = YDFC::YDObjects::YDPolygon2DObj(world).GetHandle();
  } else {
    path = gSDK->ConvertToPolyline(picked, true);
  }
  // Nothing that gives a path: no undo step either.
  if (!path) return;
  gSDK->BeginUndoEvent(21);
  JD_DefineCustomObject(gHostCallBack, TXString(kOutletDripName), 0);
  gSDK->DeselectAllObjects();
  const bool closed = gSDK->IsPolyClosed(path);
  // The new drip outlet stands at the origin unturned: its path keeps the
  // world coordinates.
  KDObjectHandle drip = JD_CreateCustomObject(gHostCallBack, TXString(kOutletDripName), WorldPt{0, 0}, 0);
  if (drip && !gSDK->SetCustomObjectPath(drip, path)) {
    gSDK->DeleteObject(drip, false);
    drip = nullptr;
  }
  if (drip) {
    Data::CDataOutletDrip record(drip);
    record.SetText("Type", TXString(closed ? "Drip Area" : "Drip Line"));
    if (defaults) {
      CatalogRow row;
      Data::CDataOutletDrip(defaults).ReadCatalogValues(row);
      record.WriteCatalogValues(row);
    }
    YDFC::YDObjects::YDObject::ResetObject(drip);
  }
  gSDK->EndUndoEvent();
}

void CExtOutletDripTool_EventSink::OnComplete() {
  if (fAction == 0) {
    CConnectedPolygonTool_EventSink::OnComplete();
    return;
  }
  KDObjectHandle under = gSDK->GetObjectUnderCursor();
  if (!under) return;
  if (fAction == 1)
    PickUp(under);
  else
    MassCreate(under);
}

void CExtOutletDripTool_EventSink::OnObjectCreated(KDObjectHandle drip) {
  Data::CDataOutletDrip record(drip);
  KDObjectHandle item = nullptr;
  // The tubing definition chosen stays in the document with the drip outlet
  // drawn from it: only reading it for the defaults leaves no trace.
  if (fContent.IsValid()) fContent.GetSelectedResource(&item, nullptr);
  if (item && IsDrip(item)) Data::CDataOutletDrip::CopyFromObject(record, item);
  record.SetText("Type", TypeOf(fDripType));
  record.SetReal("Input Pressure", record.GetReal("Recom Pressure"));
}

}  // namespace Irrigation::Extensions
