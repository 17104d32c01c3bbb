#include "pipe/ExtPipeTool.h"

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "TXStringArray.h"
#include "data/DataPipe.h"
#include "network/NetworkUpdater.h"
#include "network/ObjectKinds.h"

namespace Irrigation::Extensions {

using namespace YDFC::ExtensionSupport;

namespace {

const ToolDefinitionByName kToolDefinition{
    0,         kPipeName, {1, 0, 0, 1, 1, 0, 1, 1}, "ExtPipe", "DefaultTool_message", 0, 0, 1, 900, "ExtPipe",
    "Tool_title", "ExtPipe", "Tool_category", "ExtPipe", "Tool_helptext", 22, 0, 0, " ",
    "sprinkler/Images/ExtPipeTool.png", "Yardlow/Cursors/SmallCrosshair.png",
};

TXString Text(const char* key) { return TXString(TXModuleStringResource("ExtPipe", key, 1)); }

// Where the pipe tool's mode bar keeps the polygon controls: the vertex
// modes are group 3, their six choices in the order of its images.
const Default2DPolyModeBarData kModeBarData{{3, -1, 0, 1, 2, 3, 4, 5}};

struct AutoConnectScan {
  std::vector<KDObjectHandle> points;
};

void CollectFreePoints(KDObjectHandle h, CallBackBlock*, void* env) {
  if (!Data::IsPointLikeObject(h)) return;
  if (Data::CObjConnected(h).GetConnections(true).empty()) static_cast<AutoConnectScan*>(env)->points.push_back(h);
}

}  // namespace

TXString PipeTypeOfMode(int32_t mode) {
  if (mode == 0) return TXString("Main");
  if (mode == 2) return TXString("Drip Tubing");
  return TXString("Lateral");
}

CExtPipeTool::CExtPipeTool(CallBackBlock* block) : YDExtensionTool(block, kToolDefinition), fName("IrrigationPipeTool") {}

Yardlow::Extension::IToolEventSink* CExtPipeTool::CreateEventSink(IYDUnknown* owner) {
  return new CExtPipeTool_EventSink(owner);
}

CExtPipeTool_EventSink::CExtPipeTool_EventSink(IYDUnknown* owner)
    : CConnectedPolygonTool_EventSink(owner, kPipeName, kPipeAlongKinds, kPipeEndKinds, true) {}

void CExtPipeTool_EventSink::SetToolName(const TXString& name) {
  SetModeBarData(kModeBarData);
  CConnectedPolygonTool_EventSink::SetToolName(name);
}

bool CExtPipeTool_EventSink::OnSetup(bool restore, IToolModeBarInitProvider* provider) {
  DoDefault();
  if (provider) {
    TXStringArray types, vertices;
    for (const char* image : {"sprinkler/Images/ExtPipeTool_ModeMain.png", "sprinkler/Images/ExtPipeTool_ModeLateral.png",
                              "sprinkler/Images/ExtPipeTool_ModeDripTubing.png"})
      types.Append(TXString(image));
    for (const char* image : {"Yardlow/ModeViewBar/2DReshape_Mode1.png", "Yardlow/ModeViewBar/2DReshape_Mode2.png",
                              "Yardlow/ModeViewBar/2DReshape_Mode3.png", "Yardlow/ModeViewBar/2DPolyline_Mode4.png",
                              "Yardlow/ModeViewBar/2DPolyline_Mode5.png", "Yardlow/ModeViewBar/2DReshape_Mode6.png"})
      vertices.Append(TXString(image));
    provider->AddRadioGroup(int16_t(fTypeMode), types, 0);
    provider->AddResourcePopup(Text("ToolMode_Pipe"), nullptr, 0);
    provider->AddCheckButton(TXString("sprinkler/Images/ExtPipeTool_ModeAutoconnect.png"), fAutoConnect);
    provider->AddRadioGroup(int16_t(fVertexMode), vertices, 0);
    provider->AddButton(TXString("Yardlow/ModeViewBar/Options.png"), Text("ToolMode_Preferences_Help"), 0);
  }
  UpdateModeHelpText();
  return true;
}

void CExtPipeTool_EventSink::UpdateModeHelpText() {
  const char* key = fTypeMode == 0 ? "ToolMode_Main_Name"
                    : fTypeMode == 1 ? "ToolMode_Lateral_Name"
                    : fTypeMode == 2 ? "ToolMode_DripTubing_Name"
                                     : nullptr;
  gSDK->SetToolHelpText(key ? Text(key) : TXString(), TXString());
}

void CExtPipeTool_EventSink::OpenPreferences() {
  JD_BeginUndoEvent(gHostCallBack, 21);
  JD_DefineCustomObject(gHostCallBack, TXString(kPipeName), 1);
  JD_EndUndoEvent(gHostCallBack);
}

void CExtPipeTool_EventSink::OnModeChanged(size_t group, size_t low, size_t) {
  DoDefault();
  switch (group) {
    case 0: {
      fTypeMode = int32_t(low);
      KDObjectHandle defaults = JD_DefineCustomObject(gHostCallBack, TXString(kPipeName), 0);
      if (defaults) Data::CDataPipe(defaults).SetText("Type", PipeTypeOfMode(fTypeMode));
      break;
    }
    case 2:
      fAutoConnect = !fAutoConnect;
      break;
    case 3:
      fVertexMode = int32_t(low);
      break;
    case 4:
      OpenPreferences();
      break;
    default:
      break;
  }
  UpdateModeHelpText();
}

void CExtPipeTool_EventSink::OnObjectCreated(KDObjectHandle pipe) {
  {
    Data::CDataPipe record(pipe);
    record.SelectCatalogRecord();
    record.SetText("Type", PipeTypeOfMode(fTypeMode));
  }
  if (!fAutoConnect) return;
  AutoConnectScan scan;
  JD_ForEachObject(gHostCallBack, 6, &CollectFreePoints, &scan);
  for (KDObjectHandle h : scan.points) {
    CConnectedObjUpdater updater(h);
    updater.ConnectAtPlacement(kPointAlongKinds, kNoKinds, true, true);
  }
}

}  // namespace Irrigation::Extensions
