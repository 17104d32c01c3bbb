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

struct Walk {
  const std::vector<TXString>* types;
  const YDPolygon2D* polygon;
};
void HighlightInside(KDObjectHandle h, CallBackBlock*, void* env) {
  const Walk& w = *static_cast<Walk*>(env);
  const TXString type = OutletTypeOf(h);
  if (type.IsEmpty() || !HasOutletType(*w.types, type)) return;
  if (w.polygon->IsPointInsideOrOnBoundary(YDParametricObj(h).GetLocation(), 1e-7)) gSDK->HighlightObject(h);
}

}  // namespace

CExtZoneDesignTool::CExtZoneDesignTool(CallBackBlock* block)
    : YDExtensionTool(block, kToolDefinition), fName("IrrigationDesignZoneTool") {}

Yardlow::Extension::IToolEventSink* CExtZoneDesignTool::CreateEventSink(IYDUnknown* owner) {
  return new (std::nothrow) CExtZoneDesignTool_EventSink(owner);
}

CExtZoneDesignTool_EventSink::CExtZoneDesignTool_EventSink(IYDUnknown* owner)
    : YDToolDefault2DPoly_EventSink(owner, TXString(kZoneDesignName)) {}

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

bool CExtZoneDesignTool_EventSink::OnSetup(bool restore, IToolModeBarInitProvider* provider) {
  DoDefault();
  gSDK->AddModeBarPullDown(Text("ToolMode_OutletType_Name"));
  gSDK->SetModeBarPullDownChoices(1, PullDownEntries());
  if (provider) {
    TXStringArray modes;
    for (const char* image : {"Yardlow/ModeViewBar/2DReshape_Mode1.png", "Yardlow/ModeViewBar/2DReshape_Mode2.png",
                              "Yardlow/ModeViewBar/2DReshape_Mode3.png", "Yardlow/ModeViewBar/2DPolyline_Mode4.png",
                              "Yardlow/ModeViewBar/2DPolyline_Mode5.png", "Yardlow/ModeViewBar/2DReshape_Mode6.png"})
      modes.Append(TXString(image));
    provider->AddRadioGroup(int16_t(fPolygonMode), modes, 0);
    provider->AddButton(TXString("Yardlow/ModeViewBar/Options.png"), Text("ToolMode_Preferences_Help"), 0);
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
  fGuard = true;
  gSDK->SetModeBarPullDownIndex(1, EntryOf(fOutletTypes));
  fGuard = false;
  return true;
}

void CExtZoneDesignTool_EventSink::OnModeChanged(size_t group, size_t low, size_t) {
  DoDefault();
  if (group == 0) {
    int16_t entry = EntryOf(fOutletTypes);
    if (low < 4) {
      fOutletTypes = TXString(kSingleTypes[low]);
      entry = int16_t(low);
    } else if (!fGuard) {
      // The entries past the four types open the filter dialog; Cancel keeps
      // the list.
      fGuard = true;
      UI::CDlgOutletTypeFilter dialog(TXString(), fOutletTypes);
      if (dialog.RunDialogLayout(TXString("SelectOutletTypes")) == 1) {
        fOutletTypes = dialog.GetOutletTypes();
        const std::vector<TXString> pieces = SplitOutletTypes(fOutletTypes);
        entry = pieces.size() == 1 ? EntryOf(pieces.front()) : int16_t(4);
      }
      fGuard = false;
    }
    gSDK->SetModeBarPullDownChoices(1, PullDownEntries());
    fGuard = true;
    gSDK->SetModeBarPullDownIndex(1, entry);
    fGuard = false;
    UpdateModeBar(0, 0);
  } else if (group == 1) {
    fPolygonMode = int64_t(low);
  } else if (group == 2) {
    JD_BeginUndoEvent(gHostCallBack, 21);
    Defaults();
    JD_DefineCustomObject(gHostCallBack, TXString(kZoneDesignName), 1);
    JD_EndUndoEvent(gHostCallBack);
  }
}

void CExtZoneDesignTool_EventSink::OnPointRemoved(bool flag) {
  DoDefault();
  if (flag) gSDK->ClearHighlight();
}

void CExtZoneDesignTool_EventSink::OnEvent101() {
  DoDefault();
  gSDK->ClearHighlight();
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
  Walk w{&types, &outline};
  JD_ForEachObject(gHostCallBack, 6, &HighlightInside, &w);
  gSDK->DeleteObject(converted, false);
}

void CExtZoneDesignTool_EventSink::OnComplete() {
  gSDK->ClearHighlight();
  JD_EndPreviousUndoEvent(gHostCallBack);
  JD_BeginUndoEvent(gHostCallBack, 21);
  KDObjectHandle defaults = Defaults();
  TXString zoneID;
  if (defaults) {
    YDFC::YDObjects::YDRecordFormatObj format(defaults, YDFC::YDObjects::kRecordKindOrdinary);
    format.SetFieldTextValue(TXString("Outlet Types"), fOutletTypes);
    AssignNextZoneID(defaults);
    zoneID = format.GetFieldString(TXString("Zone ID"));
  }
  gSDK->DeselectAllObjects();
  DoDefault();
  // Regenerated before and after the assignment, so that its totals count
  // the outlets it has just taken.
  KDObjectHandle zone = reinterpret_cast<KDObjectHandle>(GetTopMessageValue());
  if (!zone) zone = gSDK->GetFirstSelectedObject();
  if (zone) {
    gSDK->ResetObject(zone);
    AssignOutletsToZone(zoneID, fOutletTypes);
    gSDK->ResetObject(zone);
  }
  JD_EndUndoEvent(gHostCallBack);
}

}  // namespace Irrigation::Extensions
