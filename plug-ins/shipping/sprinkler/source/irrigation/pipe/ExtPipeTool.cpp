/*
 * Runs the tool that draws pipes and owns its mode bar. OnSetup builds the bar and loads the saved
 * pipes; OnModeChanged then keeps the type, vertex and auto-connect choices in the event sink's
 * fields. A chosen saved pipe passes its catalogue values to the document's defaults through
 * ApplyPresetToDefaults. When a path is finished, OnObjectCreated reads the same fields and the
 * same pop-up to fill the new pipe's record, and after that lets free point objects join.
 */
#include "pipe/ExtPipeTool.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "HostResourceContent.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "TXStringArray.h"
#include "data/DataPipe.h"
#include "network/NetworkUpdater.h"
#include "network/ObjectKinds.h"
#include "tools/ConfigValues.h"
#include "ydfc/objects/YDObject.h"

namespace Irrigation::Extensions {

using namespace YDFC::ExtensionSupport;

namespace {

const ToolDefinitionByName kToolDefinition{
    0,         kPipeName, {1, 0, 0, 0, 0, 0, 0, 0}, "ExtPipe", "DefaultTool_message", 0, 0, 1, 900, "ExtPipe",
    "Tool_title", "ExtPipe", "Tool_category", "ExtPipe", "Tool_helptext", 22, 0, 0, " ",
    "sprinkler/Images/ExtPipeTool.png", "Yardlow/Cursors/SmallCrosshair.png",
};

TXString Text(const char* key) { return TXString(TXModuleStringResource("ExtPipe", key, 1)); }

// Where the pipe tool's mode bar keeps the polygon controls: the vertex
// modes are group 3, their six choices in the order of its images.
const Default2DPolyModeBarData kModeBarData{{3, -1, 0, 1, 2, 3, 4, 5}};

constexpr int32_t kUndoMode = 21;
// The pop-up is the second control OnSetup adds, which makes it group 1; OnModeChanged tests for
// the same number.
constexpr int32_t kPresetGroup = 1;
constexpr int32_t kPipeResourceList = 281;

// Every free point-like object of the document, in document order. They are
// gathered before any is joined: joining may split pipes and so change the
// list being walked.
std::vector<KDObjectHandle> FreePointsToAsk() {
  std::vector<KDObjectHandle> points;
  gSDK->ForEachObjectFn(6, [&](KDObjectHandle h) {
    if (Data::IsPointLikeObject(h) && Data::CObjConnected(h).GetConnections(true).empty()) points.push_back(h);
  });
  return points;
}

}  // namespace

// The mode is the position of the type button in OnSetup's first radio group, so the image order
// there and the names here must stay in step.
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
    // Groups are numbered by the order of these calls: types 0, saved pipes 1, auto-connect 2,
    // vertex modes 3, preferences 4. OnModeChanged's cases and the 3 in kModeBarData depend on
    // that order, so a control inserted in the middle shifts them.
    provider->AddRadioGroup(int16_t(fTypeMode), types, 0);
    provider->AddResourcePopup(Text("ToolMode_Pipe"), nullptr, 0);
    provider->AddCheckButton(TXString("sprinkler/Images/ExtPipeTool_ModeAutoconnect.png"), fAutoConnect);
    provider->AddRadioGroup(int16_t(fVertexMode), vertices, 0);
    provider->AddButton(TXString("Yardlow/ModeViewBar/Options.png"), Text("ToolMode_Preferences_Help"), 0);
  }
  SetUpModeBarHelp();
  UpdateModeHelpText();
  TXString defaultChoice;
  Tools::GetConfigurationContentPath().GetValue(defaultChoice, "ResourcePopop Def Choice:Pipe");
  // The pop-up's content has to be set up before the next call, which reads the selected saved
  // pipe from it.
  fContent.Init(kPresetGroup, kPipeResourceList, Text("ToolSelectResource"), defaultChoice, Data::kKindPipe, false);
  ApplyPresetToDefaults(false);
  return true;
}

void CExtPipeTool_EventSink::SetUpModeBarHelp() {
  // One entry per button, in the order OnSetup adds them: three types, the pop-up, auto-connect,
  // six vertex modes and preferences, twelve in all. Each stem yields two string keys, so
  // "ToolMode_Main" looks up "ToolMode_Main_Name" and "ToolMode_Main_Help".
  static const std::pair<const char*, int32_t> kStems[] = {
      {"ToolMode_Main", 0},    {"ToolMode_Lateral", 0}, {"ToolMode_DripTubing", 0}, {"ToolMode_Pipe", 5},
      {"ToolMode_Autoconnect", 3}, {"ToolMode_Corner", 0}, {"ToolMode_Bezier", 0},  {"ToolMode_Cubic", 0},
      {"ToolMode_Tangent", 0}, {"ToolMode_PointOnArc", 0}, {"ToolMode_Arc", 0},     {"ToolMode_Preferences", 2},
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

void CExtPipeTool_EventSink::ApplyPresetToDefaults(bool force) {
  const TXString name(kPipeName);
  // A document that has the defaults keeps what its user set there, unless
  // a saved pipe is chosen now.
  if (!force && JD_GetNamedObject(gHostCallBack, name)) return;
  // This call defines missing defaults, so it must come after the test above; made earlier, it
  // would let the test find them every time.
  const std::shared_ptr<Data::CDataPipe> defaults = GetToolDefaults(name, false);
  if (!defaults) return;
  CatalogRow row;
  gSDK->EndPreviousUndoEvent();
  // Fetching the selected pipe may bring it into the document. The event opened here lets that be
  // rolled back, and the values are therefore copied into row before the discard.
  gSDK->BeginUndoEvent(kUndoMode);
  KDObjectHandle preset = nullptr;
  if (fContent.IsValid()) fContent.GetSelectedResource(&preset, nullptr);
  if (preset && Data::IsPipeObject(preset)) Data::CDataPipe(preset).ReadCatalogValues(row);
  // Bringing the preset in to read it leaves nothing behind.
  gSDK->UndoAndDiscardEvent();
  // A row of empty values means no pipe was selected, the selection was no pipe, or it held no
  // catalogue data. The defaults then stay as they are.
  if (std::any_of(row.begin(), row.end(), [](const TXString& v) { return !v.IsEmpty(); }))
    defaults->WriteCatalogValues(row);
}

std::shared_ptr<Data::CDataPipe> CExtPipeTool_EventSink::GetToolDefaults(const TXString& recordName, bool silent) {
  KDObjectHandle format = GetOrDefineDefaults(recordName, silent);
  return format ? std::make_shared<Data::CDataPipe>(format) : nullptr;
}

void CExtPipeTool_EventSink::UpdateModeHelpText() {
  const char* key = fTypeMode == 0 ? "ToolMode_Main_Name"
                    : fTypeMode == 1 ? "ToolMode_Lateral_Name"
                    : fTypeMode == 2 ? "ToolMode_DripTubing_Name"
                                     : nullptr;
  // A type mode outside 0 to 2 has no key and clears the help text.
  gSDK->SetToolHelpText(key ? Text(key) : TXString(), TXString());
}

void CExtPipeTool_EventSink::OpenPreferences() {
  gSDK->BeginUndoEvent(21);
  JD_DefineCustomObject(gHostCallBack, TXString(kPipeName), 1);
  gSDK->EndUndoEvent();
}

void CExtPipeTool_EventSink::OnModeChanged(size_t group, size_t low, size_t) {
  DoDefault();
  switch (group) {
    case 0: {
      fTypeMode = int32_t(low);
      KDObjectHandle defaults = JD_DefineCustomObject(gHostCallBack, TXString(kPipeName), 0);
      // The type also goes into the defaults, while OnObjectCreated writes it to each new pipe
      // from fTypeMode.
      if (defaults) Data::CDataPipe(defaults).SetText("Type", PipeTypeOfMode(fTypeMode));
      break;
    }
    case 1:
      ApplyPresetToDefaults(true);
      break;
    case 2:
      // The click toggles the field without looking at low, so the button's starting state must be
      // the fAutoConnect passed in OnSetup.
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
    bool wasInDocument = false;
    KDObjectHandle preset = nullptr;
    KDObjectHandle resource = fContent.IsValid() ? fContent.GetSelectedResource(&preset, &wasInDocument) : nullptr;
    if (preset && Data::IsPipeObject(preset))
      Data::CDataPipe::CopyFromObject(record, preset);
    else
      record.SelectCatalogRecord();
    // Written after the preset or catalogue values, so that the mode bar's type wins over a type
    // that came with them.
    record.SetText("Type", PipeTypeOfMode(fTypeMode));
    // A saved pipe brought in only to be read goes again.
    if (resource && !wasInDocument) {
      gSDK->RecordObjectBeforeDelete(resource);
      gSDK->DeleteObject(resource, true);
    }
  }
  if (!fAutoConnect) return;
  // The list is built once, before the first join. It covers the whole document rather than the
  // surroundings of the new pipe, and each point looks for its own partners.
  for (KDObjectHandle h : FreePointsToAsk()) {
    CConnectedObjUpdater updater(h);
    updater.ConnectAtPlacement(kPointAlongKinds, kNoKinds, true, true);
  }
}

}  // namespace Irrigation::Extensions
