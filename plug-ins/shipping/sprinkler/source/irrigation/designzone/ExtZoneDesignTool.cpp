// The design-zone tool: the host's polygon tool draws the zone; the mode bar
// chooses the outlet types it takes, the outlets it would take are
// highlighted while drawing, and the finished zone gets the next free
// identifier and its outlets.
#include <new>
#include <utility>
#include <vector>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "TXStringArray.h"
#include "data/ObjConnected.h"
#include "designzone/DlgOutletTypeFilter.h"
#include "designzone/ExtZoneDesignObj.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/objects/YDPolygonObj.h"
#include "ydfc/objects/YDRecordFormatObj.h"

namespace Irrigation::Extensions {

using namespace YDFC::ExtensionSupport;
using YDFC::Math::YDPoint2D;
using YDFC::Math::YDPolygon2D;
using YDFC::YDObjects::YDParametricObj;

namespace {

const ToolDefinitionByName kToolDefinition{
    0,
    kZoneDesignName,
    {1, 0, 0, 0, 0, 0, 0, 1},
    "ExtZoneDesign",
    "DefaultTool_message",
    0,
    0,
    1,
    900,
    "ExtZoneDesign",
    "Tool_title",
    "ExtZoneDesign",
    "Tool_category",
    "ExtZoneDesign",
    "Tool_helptext",
    22,
    0,
    0,
    " ",
    "sprinkler/Images/ExtZoneDesignTool.png",
    "",
};

TXString Text(const char* key) { return TXString(TXModuleStringResource("ExtZoneDesign", key, 1)); }

const Default2DPolyModeBarData kModeBarData{{1, 0, 0, 1, 2, 3, 4, 5}};
const char* const kSingleTypes[] = {"Spray", "Rotor", "Emitter", "Drip Line"};

// The default record format of the zone, defined when missing.
KDObjectHandle Defaults() {
  KDObjectHandle format = JD_GetNamedObject(gHostCallBack, TXString(kZoneDesignName));
  if (!format) format = JD_DefineCustomObject(gHostCallBack, TXString(kZoneDesignName), 0);
  return format;
}

}  // namespace

CExtZoneDesignTool::CExtZoneDesignTool(CallBackBlock* block)
    : YDExtensionTool(block, kToolDefinition), fName("IrrigationDesignZoneTool") {}

Yardlow::Extension::IToolEventSink* CExtZoneDesignTool::CreateEventSink(IYDUnknown* owner) {
  return new (std::nothrow) CExtZoneDesignTool_EventSink(owner);
}

CExtZoneDesignTool_EventSink::CExtZoneDesignTool_EventSink(IYDUnknown* owner)
    : YDToolDefault2DPoly_EventSink(owner, TXString(kZoneDesignName)) {
  void* service = nullptr;
  if (JD_YDQueryInterface(IID_IIrrigationUnits, &service) == 0)
    fUnits = static_cast<Yardlow::Extension::IIrrigationUnits*>(service);
}

CExtZoneDesignTool_EventSink::~CExtZoneDesignTool_EventSink() {
  if (fUnits) fUnits->Release();
}

void CExtZoneDesignTool_EventSink::SetToolName(const TXString& name) {
  SetModeBarData(kModeBarData);
  YDToolDefault2DPoly_EventSink::SetToolName(name);
}

int16_t CExtZoneDesignTool_EventSink::EntryOf(const TXString& list) {
  for (int16_t i = 0; i < 4; ++i)
    if (list == TXString(kSingleTypes[i])) return i;
  return 4;
}

TXStringArray CExtZoneDesignTool_EventSink::PullDownEntries() const {
  TXStringArray entries;
  for (const char* key : {"ToolMode_OutletType_Spray", "ToolMode_OutletType_Rotor", "ToolMode_OutletType_Emitter",
                          "ToolMode_OutletType_DripLine"})
    entries.Append(Text(key));
  if (EntryOf(fOutletTypes) == 4) entries.Append(Text("ToolMode_OutletType_Multiple"));
  entries.Append(TXString("-"));
  entries.Append(Text("ToolMode_OutletType_SelMulti"));
  return entries;
}

// The pull-down's entries, whole; the host keeps the entry it shows.
bool CExtZoneDesignTool_EventSink::OnUpdateModeBar(IToolModeBarProvider*, int32_t, int32_t) {
  gSDK->SetModeBarPullDownChoices(int16_t(HostGroupNumber(0)), PullDownEntries());
  return true;
}

bool CExtZoneDesignTool_EventSink::OnSetup(bool restore, IToolModeBarInitProvider* provider) {
  DoDefault();
  gSDK->AddModeBarPullDown(Text("ToolMode_OutletType_Name"));
  OnUpdateModeBar(provider, 0, 0);
  if (provider) {
    TXStringArray modes;
    for (const char* image : {"Yardlow/ModeViewBar/2DReshape_Mode1.png", "Yardlow/ModeViewBar/2DReshape_Mode2.png",
                              "Yardlow/ModeViewBar/2DReshape_Mode3.png", "Yardlow/ModeViewBar/2DPolyline_Mode4.png",
                              "Yardlow/ModeViewBar/2DPolyline_Mode5.png", "Yardlow/ModeViewBar/2DReshape_Mode6.png"})
      modes.Append(TXString(image));
    provider->AddRadioGroup(int16_t(fPolygonMode), modes, 0);
    provider->AddButton(TXString("Yardlow/ModeViewBar/Options.png"), TXString(), 0);
  }
  const std::pair<const char*, const char*> help[] = {
      {"ToolMode_OutletType_Name", "ToolMode_OutletType_Help"}, {"ToolMode_Corner_Name", "ToolMode_Corner_Help"},
      {"ToolMode_Bezier_Name", "ToolMode_Bezier_Help"},         {"ToolMode_Cubic_Name", "ToolMode_Cubic_Help"},
      {"ToolMode_Tangent_Name", "ToolMode_Tangent_Help"},       {"ToolMode_PointOnArc_Name", "ToolMode_PointOnArc_Help"},
      {"ToolMode_Arc_Name", "ToolMode_Arc_Help"},               {"ToolMode_Preferences_Name", "ToolMode_Preferences_Help"}};
  std::vector<Yardlow::SModeBarButtonHelp> texts;
  for (const auto& [name, tip] : help) texts.push_back({Text(name), Text(tip), 0});
  texts.back().kind = 2;
  gSDK->SetModeBarHelpTexts(texts.data(), int32_t(texts.size()));
  // The host reports the selection back as a mode change, which the guard
  // keeps from opening the filter.
  fGuard = true;
  gSDK->SetModeBarPullDownSelection(int16_t(HostGroupNumber(0)), EntryOf(fOutletTypes));
  fGuard = false;
  return true;
}

void CExtZoneDesignTool_EventSink::OnModeChanged(size_t group, size_t low, size_t) {
  DoDefault();
  if (group == 0) {
    if (low < 4) {
      fOutletTypes = TXString(kSingleTypes[low]);
    } else if (!fGuard) {
      // The entries past the four types open the filter dialog; Cancel keeps
      // the list. The entry chosen here comes back as a mode change, which
      // the guard lets through without a second dialog.
      fGuard = true;
      UI::CDlgOutletTypeFilter dialog(TXString(), fOutletTypes);
      if (dialog.RunDialogLayout(TXString("SelectOutletTypes")) == 1) {
        fOutletTypes = dialog.GetOutletTypes();
        const std::vector<TXString> pieces = SplitOutletTypes(fOutletTypes);
        gSDK->SetModeBarPullDownSelection(int16_t(HostGroupNumber(0)),
                                          pieces.size() == 1 ? EntryOf(pieces.front()) : int16_t(4));
      }
      fGuard = false;
    }
    UpdateModeBar(0, 0);
  } else if (group == 1) {
    fPolygonMode = int64_t(low);
  } else if (group == 2) {
    gSDK->BeginUndoEvent(21);
    Defaults();
    JD_DefineCustomObject(gHostCallBack, TXString(kZoneDesignName), 1);
    gSDK->EndUndoEvent();
  }
}

void CExtZoneDesignTool_EventSink::OnPointRemoved(bool flag) {
  DoDefault();
  if (flag) gSDK->ClearHighlights();
}

void CExtZoneDesignTool_EventSink::OnEvent101() {
  DoDefault();
  gSDK->ClearHighlights();
  // The message carries the polygon the built-in tool is drawing. The host
  // converts it into a polygon of its own (curves flattened), read and then
  // deleted again; without such an object nothing is highlighted.
  const Yardlow::Extension::ToolMessage* message = GetCurrentMessage();
  auto drawn = message ? reinterpret_cast<KDObjectHandle>(message->fValue) : nullptr;
  if (!drawn) return;
  const int16_t type = gSDK->GetObjectType(drawn);
  if (type != 3 && type != 5 && type != 21) return;
  KDObjectHandle converted = gSDK->ConvertToPolygon(drawn, true);
  if (!converted) return;
  YDPolygon2D outline;
  YDFC::YDObjects::YDPolygon2DObj(converted).GetPolygon(outline);
  outline.SetClosed(true);
  const std::vector<TXString> types = SplitOutletTypes(fOutletTypes);
  gSDK->ForEachObjectFn(6, [&](KDObjectHandle h) {
    const TXString type = OutletTypeOf(h);
    if (type.IsEmpty() || !HasOutletType(types, type)) return;
    if (outline.IsPointInsideOrOnBoundary(YDParametricObj(h).GetLocation(), 1e-7)) gSDK->HighlightObject(h);
  });
  gSDK->DeleteObject(converted, false);
}

// Unlike the other handlers this one does not hand the completion to the
// polygon tool first. Doing so would be wrong: the polygon tool completes a
// message handed to it by creating the object from the default parameters,
// so the zone would be made before its outlet types and identifier are
// written into them, outside the tool's undo step, and the request below
// would complete it a second time. The zone is made once, by that request,
// from the prepared defaults.
void CExtZoneDesignTool_EventSink::OnComplete() {
  gSDK->ClearHighlights();
  gSDK->EndPreviousUndoEvent();
  gSDK->BeginUndoEvent(21);
  KDObjectHandle defaults = Defaults();
  if (defaults) {
    YDFC::YDObjects::YDRecordFormatObj format(defaults, YDFC::YDObjects::kRecordKindOrdinary);
    format.SetFieldTextValue(TXString("Outlet Types"), fOutletTypes);
    AssignNextZoneID(*this, defaults);
  }
  gSDK->DeselectAllObjects();
  // The host makes the zone from the polygon and the defaults and selects it.
  SendComplete();
  // Regenerated before and after the assignment, so that its totals count
  // the outlets it has just taken.
  if (KDObjectHandle zone = gSDK->GetFirstSelectedObject()) {
    gSDK->ResetObject(zone);
    const TXString zoneID =
        defaults ? YDFC::YDObjects::YDRecordFormatObj(defaults, YDFC::YDObjects::kRecordKindOrdinary)
                       .GetFieldString(TXString("Zone ID"))
                 : TXString();
    AssignOutletsToZone(zoneID, fOutletTypes);
    gSDK->ResetObject(zone);
  }
  gSDK->EndUndoEvent();
}

}  // namespace Irrigation::Extensions
