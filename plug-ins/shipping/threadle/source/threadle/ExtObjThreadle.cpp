#include "threadle/ExtObjThreadle.h"
#include "threadle/data/ModuleStrings.h"

#include "HostChoosers.h"
#include "HostFiling.h"
#include "HostServices.h"
#include "HostWalls.h"
#include "IExtendedProps.h"
#include "threadle/data/HostQuery.h"
#include "ISDK.h"
#include "IToolFeedbackObjects.h"
#include "TaggedValueRecord.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "threadle/controller/NetworkRun.h"
#include "threadle/data/CommandLibrary.h"
#include "HandleCheck.h"
#include "ydfc/objects/YDLayerObj.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/ui/CStandardEditTextBoxDlg.h"
#include "YCOMPtr.h"
#include "threadle/controller/NodeRegeneration.h"
#include "threadle/ui/DlgWrapperNodeDescription.h"
#include "threadle/data/ScriptText.h"
#include "ydfc/pluginsupport/ParametricCursorMessage.h"

namespace Threadle {

using namespace YDFC::ExtensionSupport;

namespace {

// Field types: 1 integer, 2 boolean, 3 real, 4 text, 14 the second text kind.
#define ROW(name, type, value) {TXString(name), "", "", TXString(value), TXString(value), type, 0}
const ParamEntryByName kParams[] = {
    ROW("NodeType", 4, "NodeType"),
    ROW("NodeLocalizedType", 4, ""),
    ROW("NodeHelp", 4, ""),
    ROW("NodeName", 4, ""),
    ROW("ListAbsorb", 2, "false"),
    ROW("NumPortsIn", 1, "2"),
    ROW("NumPortsOut", 1, "1"),
    ROW("NodeHeight", 3, ""),
    ROW("NodeWidth", 3, ""),
    ROW("PosWasX", 3, ""),
    ROW("PosWasY", 3, ""),
    ROW("TraversalDone", 2, "false"),
    ROW("TraversalLoops", 1, "0"),
    ROW("EmitCode", 14, ""),
    ROW("LinkedObj", 4, ""),
    ROW("NodeDef_OIPControls", 4, ""),
    ROW("NodeDef_DataPorts", 4, ""),
    ROW("ParametricWrapper", 2, "false"),
    ROW("__version", 1, ""),
    ROW("DoRecalc", 2, "true"),
    ROW("menuScript", 4, ""),
    ROW("NeedSelection", 2, "false"),
    ROW("EditWrapDescription", 2, "false"),
    ROW("__Refreshed", 2, "false"),
    ROW("__ScaleChanged", 2, "false"),
    ROW("__CurrentScale", 3, "0"),
    ROW("__ControlPoints2D", 4, ""),
    ROW("__ObjectLabel", 4, ""),
    ROW("NodeChartData", 4, ""),
    ROW("IsChart", 2, "false"),
    ROW("__Duplicated", 2, "false"),
    ROW("NumCharts", 1, "0"),
    {TXString(), nullptr, nullptr, TXString(), TXString(), 0, 0},
};
#undef ROW

const ChoiceEntryByName kChoices[] = {
    {129, TXString("choice1"), "", ""}, {129, TXString("choice2"), "", ""}, {129, TXString("choice3"), "", ""},
    {129, TXString("choice4"), "", ""}, {0, TXString(), nullptr, nullptr},
};

const ParametricDefinitionByName kDefinitions[] = {
    {"Threadle", "node_name", 50, true, true, false, false, false, false},
    {"Threadle", "object2D_name", 30, false, true, true, true, true, true},
    {"Threadle", "object3D_name", 40, false, true, true, true, true, true},
};

const char* const kNames[] = {"ThreadleNode", "ThreadleObject2D", "ThreadleObject3D"};

constexpr size_t kMaxObjectLabel = 32;
constexpr short kObjectInfoSetUpVariable = 590;
constexpr int16_t kDocumentFileRequest = 5606;


}  // namespace

const ParamEntryByName* NodeParameterTable() { return kParams; }
size_t NodeParameterCount() { return sizeof kParams / sizeof kParams[0] - 1; }

CExtObjThreadleBase::CExtObjThreadleBase(CallBackBlock* block, NodeKind kind)
    : YDExtensionParametric(block, kDefinitions[int(kind)], kParams, kChoices), fKind(kind) {}

CExtObjThreadleBase::~CExtObjThreadleBase() = default;

const TXString& CExtObjThreadleBase::GetUniversalName() {
  fName = kNames[int(fKind)];
  return fName;
}

Yardlow::Extension::IParametricEventSink* CExtObjThreadleBase::CreateEventSink(IYDUnknown* owner) {
  return new CThreadleNode_EventSink(owner);
}


// ---------------------------------------------------------------------------
// The event sink.

namespace {

// An object node whose run drew nothing of its own gets a locus at the
// origin, so that the host does not hold an empty object.
void KeepObjectNodeVisible(KDObjectHandle node) {
  {
    Data::CNodeDataAccessorContext scope;
    const YDFC::Math::YDRectangle2D bounds = Controller::CNodeParam(node).GetObjectBounds();
    if (bounds.GetWidth() != 0 || bounds.GetHeight() != 0) return;
  }
  KDObjectHandle path = gSDK->GetCustomObjectPath(node);
  KDObjectHandle pathHolder = path ? JD_GetParentObject(gHostCallBack, path) : nullptr;
  KDObjectHandle profile = gSDK->GetCustomObjectProfileGroup(node);
  for (KDObjectHandle m = JD_FirstMemberObject(gHostCallBack, node); m; m = JD_NextObject(gHostCallBack, m)) {
    const int16_t type = gSDK->GetObjectType(m);
    if (m != pathHolder && m != profile && type != 0 && type != 90) return;
  }
  gSDK->CreateLocus(WorldPt{}, 0);
}

// The height a bound gives a wall inside a node on layer L whose matrix
// lies z0 above it: the layer's elevation or top, or a level of its story
// (or of the story above or below), plus the bound's offset. A bound the
// document cannot resolve gives 0.
double BoundHeightValue(const BoundHeightRecord& bound, KDObjectHandle layer) {
  constexpr int64_t kStoryHandleKind = 84;
  constexpr int16_t kLayerElevationRequest = 1000;
  constexpr int16_t kLayerHeightRequest = 1001;
  double elevation = 0, height = 0;
  switch (bound.kind) {
    case 0:
      if (!layer) return 0;
      gSDK->HostRequest(kLayerElevationRequest, layer, &elevation);
      return elevation + bound.offset;
    case 1:
      if (!layer) return 0;
      gSDK->HostRequest(kLayerElevationRequest, layer, &elevation);
      gSDK->HostRequest(kLayerHeightRequest, layer, &height);
      return elevation + height + bound.offset;
    case 2: {
      // The layer's story by the index the host gives for it, taken only
      // when the host accepts the handle as a story; the story above or
      // below is checked the same way.
      KDObjectHandle story =
          layer ? YDFC::YDObjects::YDObject::GetObjectByIndex(YDFC::YDObjects::YDLayerObj(layer).GetStoryIndex()) : nullptr;
      if (!story || !JD_CheckObjectHandle(story, kStoryHandleKind)) return 0;
      if (bound.storyOffset == 1) {
        story = gSDK->GetStoryAbove(story);
      } else if (bound.storyOffset == 255) {
        story = gSDK->GetStoryBelow(story);
      } else if (bound.storyOffset != 0) {
        return 0;
      }
      if (!story || !JD_CheckObjectHandle(story, kStoryHandleKind)) return 0;
      return gSDK->GetStoryLevelElevation(story, bound.levelName) + gSDK->GetStoryElevation(story) + bound.offset;
    }
    default: return 0;
  }
}

// The walls a node's run made keep the heights their bounds give in the
// node's place: top and bottom at both ends.
void RebindWallHeights(KDObjectHandle node) {
  constexpr int16_t kWallType = 68, kRoundWallType = 89;
  const KDObjectHandle layer = YDFC::YDObjects::YDObject(node).GetParentLayer();
  TransformMatrix matrix{};
  JD_GetEntityMatrix(gHostCallBack, node, &matrix);
  const double z0 = matrix.mat[3][2];
  for (KDObjectHandle m = JD_FirstMemberObject(gHostCallBack, node); m; m = JD_NextObject(gHostCallBack, m)) {
    if (!gSDK->HasBoundHeights(m)) continue;
    BoundHeightRecord top, bottom;
    gSDK->GetBoundHeight(m, 1, top);
    gSDK->GetBoundHeight(m, 0, bottom);
    const int16_t type = gSDK->GetObjectTypeCode(m);
    if ((type != kWallType && type != kRoundWallType) || (top.kind == 0 && bottom.kind == 0)) continue;
    const double a = BoundHeightValue(top, layer) - z0;
    const double b = BoundHeightValue(bottom, layer) - z0;
    JD_SetWallHeights(gHostCallBack, m, a, b, a, b);
    gSDK->ResetObject(m);
  }
}

}  // namespace

int32_t CThreadleNode_EventSink::OnRecalculate() {
  KDObjectHandle node = GetCurrentObject();
  Data::CNodeDataAccessorContext scope;
  YDFC::YDObjects::YDParametricObj param(node);
  if (param.GetParamLong(TXString("__version")) < 2500) {
    // The host answers for the document's file (request 5606): a file on
    // disk answers no and its old node scripts are upgraded; a document
    // that is not on disk answers yes and keeps them. Without a document
    // the scripts are upgraded.
    bool current = false;
    bool untitled = false;
    YCOMPtr<Yardlow::Filing::IFileIdentifier> document =
        QueryHost<Yardlow::Filing::IFileIdentifier>(IID_IFileIdentifier);
    if (document && gSDK->GetActiveDocument(document.Get(), untitled)) {
      TXString path;
      document->GetFileFullPath(path);
      uint8_t answer = 0;
      current = gSDK->HostRequest(kDocumentFileRequest, &path, &answer) && answer != 0;
    }
    if (!current) Controller::CNodeParamExecution(node).UpgradeLegacyScript();
    param.SetParamLong(TXString("__version"), 2500);
  }
  // A wrapper without a script of its own is made from its contents; one
  // that was not refreshed yet has its nested wrappers rebuilt.
  bool done = param.GetParamBool(TXString("__Refreshed"));
  if (HasWrappedNetwork(node) && !HasScriptRecord(node)) {
    Controller::CNodeParamExecution wrapper(node);
    wrapper.PushParamsIntoContents(wrapper.GetProfileGroup());
    wrapper.RebuildNestedWrappers();
    done = true;
  }
  if (HasWrappedNetwork(node) && !done) Controller::CNodeParamExecution(node).RebuildNestedWrappers();
  if (param.GetParamBool(TXString("ParametricWrapper"))) {
    // The run may change the host's state (the active layer, the view):
    // it is handed back as it was.
    void* state = gSDK->SaveHostState();
    param.SetParamBool(TXString("ParametricWrapper"), true);
    gSDK->ClearControlPoints(node);
    // While the user edits inside a node's group the network is not run:
    // its objects would land in the group being edited.
    if (Controller::IsEditingWrappedNetwork()) {
      gSDK->ShowAlert(ThreadleString("NoRunInWrapperGrpMssg"), TXString(), false, TXString(), TXString(), TXString());
    } else {
      Controller::CNodeParamExecution::RunNetwork(node, false, false);
      KeepObjectNodeVisible(node);
    }
    // The walls inside the node follow their layers whether or not the
    // network ran.
    RebindWallHeights(node);
    if (state) gSDK->RestoreHostState(state);
  } else {
    // A drag's preview goes before the node is drawn anew.
    Yardlow::Extension::IToolPreview* preview = nullptr;
    if (!gSDK->GetToolPreview(&preview)) preview = nullptr;
    if (preview) preview->Clear();
    const bool valueCounts = GetDebugLevel() > 0;
    // A network node is never turned: its box and ports lie along the plan's
    // axes wherever it stands.
    TransformMatrix matrix{};
    JD_GetEntityMatrix(gHostCallBack, node, &matrix);
    const TransformMatrix upright{};
    bool turned = false;
    for (int row = 0; row < 3; ++row)
      for (int column = 0; column < 3; ++column) turned = turned || matrix.mat[row][column] != upright.mat[row][column];
    if (turned) {
      for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) matrix.mat[row][column] = upright.mat[row][column];
      JD_SetEntityMatrix(gHostCallBack, node, matrix);
    }
    Controller::CNodeParamRegeneration regeneration(node);
    regeneration.Regenerate(valueCounts, true);
    param.SetParamLong(TXString("__version"), 2500);
    gSDK->SetPlanarRef(node, 0);
    if (preview) preview->Release();
  }
  param.SetParamBool(TXString("__Refreshed"), true);
  return 0;
}

int32_t CThreadleNode_EventSink::OnInitProperties(int32_t objectType) {
  Data::CNodeDataAccessorContext scope;
  const int16_t raised = 1;
  gSDK->SetHostVariable(kObjectInfoSetUpVariable, &raised);
  YCOMPtr<IExtendedProps> props = QueryHost<IExtendedProps>(IID_IExtendedProps);
  if (!props) return 0;
  const bool network = GetUniversalName().EqualNoCase(TXString(kNames[int(NodeKind::Node)]));
  props->SetObjectTypePropertyChar(objectType, 11, network ? 3 : 0);
  if (network) props->SetObjectTypeProperty(objectType, 71, true);
  for (int32_t property : {2, 44, 9, 47}) props->SetObjectTypeProperty(objectType, property, true);
  props->SetObjectTypePropertyChar(objectType, 1, 3);
  props->SetObjectTypePropertyChar(objectType, 3, 1);
  props->SetObjectTypePropertyChar(objectType, 24, 2);
  for (int32_t property : {18, 19, 21, 28}) props->SetObjectTypeProperty(objectType, property, true);
  return 0;
}

int32_t CThreadleNode_EventSink::OnSpecialEdit(int32_t* outValue) {
  KDObjectHandle node = GetCurrentObject();
  Data::CNodeDataAccessorContext scope;
  if (IsWrapperNode(node) && JD_GetCustomObjectPath(gHostCallBack, node)) {
    if (outValue) *outValue = 3;
  } else {
    Controller::CNodeParamExecution(node).EditNode();
  }
  return -4;
}

int32_t CThreadleNode_EventSink::OnObjectEvent(Yardlow::Extension::ParametricMessage* message) {
  if (!message || !gSDK) return 0;
  auto* cursor = dynamic_cast<Yardlow::Extension::ParametricCurosrMessage*>(message);
  const int32_t id = cursor ? cursor->fControlPointID : 0;
  Data::CNodeDataAccessorContext scope;
  Controller::CNodeParamRegeneration node(GetCurrentObject());
  switch (message->fAction) {
    case 36: return node.BeginPortEdit();
    case 37: return node.DropControlPoint(id);
    case 38: return node.TrackControlPoint(id);
    case 39: return -8;
    case 40: return node.FinishPortEdit();
    default: return 0;
  }
}

int32_t CThreadleNode_EventSink::OnEvent69(Yardlow::Extension::ParametricMessage*) {
  if (!gSDK) return 0;
  Data::CNodeDataAccessorContext scope;
  const bool saved = gSDK->GetToolStateFlag();
  gSDK->SetToolStateFlag(false);
  Yardlow::Extension::IToolPreview* preview = nullptr;
  int32_t answer = 0;
  if (gSDK->GetToolPreview(&preview) && preview) {
    preview->Clear();
    struct Walk {
      int32_t counter = 0;
      bool wrapperSeen = false, nodeSeen = false;
    } walk;
    gSDK->ForEachObjectFn(0, [&walk](KDObjectHandle h) {
      if (!IsNodeObject(h)) return;
      if (IsWrapperNode(h)) {
        walk.wrapperSeen = true;
        return;
      }
      if (!walk.wrapperSeen) Controller::CNodeParamRegeneration(h).DrawMovePreview(walk.counter);
      walk.nodeSeen = true;
    });
    answer = walk.nodeSeen && !walk.wrapperSeen ? -8 : 0;
    preview->Release();
  }
  gSDK->SetToolStateFlag(saved);
  return answer;
}

void CThreadleNode_EventSink::OnContextMenu45(void* menu) {
  fItemIds = MakeNoItems();
  if (!menu || !gSDK) return;
  KDObjectHandle node = GetCurrentObject();
  Data::CNodeDataAccessorContext scope;
  Controller::CNodeParam param(node);
  const bool wrapped = HasWrappedNetwork(node);
  const bool object = wrapped && param.GetParamBool(TXString("ParametricWrapper"));
  const bool isolated = param.HasNoLinks();
  const bool single = gSDK->GetSelectionCount() == 1;
  struct Item {
    const char* key;
    const char* command;
    NodeCommand id;
    bool offered;
  };
  const Item items[] = {
      {"ContextMenu_Edit_Script", "EditScript", NodeCommand::EditScript, single},
      {"ContextMenu_Edit_Wrapper_Description", "EditDescription", NodeCommand::EditDescription,
       single && wrapped && !object},
      {"ContextMenu_Edit_Control_Geo", "EditControlGeometry", NodeCommand::EditControlGeometry, object},
      {"ContextMenu_RenameObject", "RenameThreadleObject", NodeCommand::Rename, object},
      {"ContextMenu_ConvertToWrapper", "ConvertToWrapperNode", NodeCommand::ConvertToWrapper, object},
      {"ContextMenu_Run", "RunThreadleScript", NodeCommand::Run, !object},
      {"ContextMenu_Select", "SelectThreadleNetwork", NodeCommand::Select, !object && !isolated},
      {"ContextMenu_Save", "SaveThreadlePython", NodeCommand::Save, !object},
      {"ContextMenu_Wrap", "WrapThreadleScript", NodeCommand::Wrap, !object && (!wrapped || !isolated)},
      {"ContextMenu_Unwrap", "UnwrapThreadleScript", NodeCommand::Unwrap, wrapped && !object && isolated},
      {"ContextMenu_ConvertToMenuCommand", "ConvertToMenuCommand", NodeCommand::ConvertToMenuCommand,
       wrapped && !object && isolated},
      {"ContextMenu_ConvertToObj", "ConvertToObjectNode", NodeCommand::ConvertToObject, wrapped && !object && isolated},
  };
  for (const Item& item : items) {
    if (!item.offered) continue;
    fItemIds[size_t(item.id)] = gSDK->AddContextMenuItem(menu, ThreadleString(item.key), TXString(item.command), TXString());
  }
}

void CThreadleNode_EventSink::OnContextMenu46(Yardlow::Extension::ObjectContextMenuEvent* message) {
  if (!message) return;
  // A command that is not in the menu keeps kNoItem and is never chosen.
  static constexpr NodeCommand kOrder[] = {
      NodeCommand::EditScript, NodeCommand::EditDescription, NodeCommand::EditControlGeometry,
      NodeCommand::Run,        NodeCommand::Select,          NodeCommand::Save,
      NodeCommand::Wrap,       NodeCommand::ConvertToObject, NodeCommand::ConvertToWrapper,
      NodeCommand::Unwrap,     NodeCommand::ConvertToMenuCommand, NodeCommand::Rename,
  };
  for (NodeCommand command : kOrder) {
    const int16_t id = GetItemId(command);
    if (id != kNoItem && message->fReserved == id) {
      RunCommand(command);
      return;
    }
  }
}

// The network's program in Export mode into a file the user chooses; a
// missing service, a cancelled chooser or a failed write end it quietly.
void SaveAsPythonScript(KDObjectHandle node) {
  using namespace Yardlow::Filing;
  YCOMPtr<IFileChooserDialog> chooser = QueryHost<IFileChooserDialog>(IID_IFileChooserDialog);
  if (!chooser) return;
  chooser->SetTitle(ThreadleString("SaveAsPythonScriptDialogTitle"));
  chooser->SetDefaultExtension(TXString("py"));
  chooser->ClearFilters();
  chooser->AddFilter(TXString("py"), TXString("Python Script Files"));
  int32_t count = 0;
  if (chooser->RunSaveDialog() != 0 || chooser->GetSelectedFileCount(count) != 0 || count < 1) return;
  IFileIdentifier* chosen = nullptr;
  if (chooser->GetSelectedFileName(0, &chosen) != 0 || !chosen) return;
  YCOMPtr<IFileIdentifier> file;
  file.Attach(chosen);
  YCOMPtr<IStdFile> out = QueryHost<IStdFile>(IID_IStdFile);
  if (!out || out->OpenWrite(file.Get(), false, true) != 0) return;
  Controller::CNodeParamExecution start(node);
  out->WriteString(start.ExportProgramText(), 0);
  out->Close();
}

// The network stored as a menu command: a copy of its wrapper, with the
// network's program in "menuScript", becomes a symbol definition of the
// command library, and the menu of stored commands rebuilds its items.
void ConvertToMenuCommand(KDObjectHandle node) {
  auto text = [](const char* key) { return TXString(TXModuleStringResource("DlgConvertToMenuCommand", key, 2)); };
  YDFC::YDUI::CStandardEditTextBoxDlg dialog(text("dialog_title"), text("kLabel"), text("default_name"),
                                             text("ok_button"), text("cancel_button"));
  if (dialog.RunDialogLayout(TXString("ThreadleToCommand")) != 1) return;
  Controller::CNodeParamExecution wrapper(node);
  wrapper.SetParamTextValue(TXString("menuScript"), wrapper.ExportProgramText());
  TXString name = dialog.GetText();
  name.TrimRight();
  if (name.IsEmpty()) {
    gSDK->ShowAlert(ThreadleString("MenuCommandEmptyName"), TXString(), false, TXString(), TXString(), TXString());
    return;
  }
  using namespace Yardlow::Filing;
  YCOMPtr<IFileIdentifier> library = QueryHost<IFileIdentifier>(IID_IFileIdentifier);
  if (!library) return;
  library->AddRef();
  if (!CommandLibraryFileExists(library.Get())) {
    library->AddRef();
    if (!CreateCommandLibraryFile(library.Get())) return;
  }
  if (library->Set(GetCommandLibraryPath()) != 0) return;
  gSDK->EndPreviousUndoEvent();
  gSDK->BeginUndoEvent(21);
  gSDK->NameUndoEvent(ThreadleString("CreateThreadleMenuCommandkUndoEvent"));
  // The stored copy stands at the definition's origin, on the screen plane.
  KDObjectHandle copy = gSDK->DuplicateObject(node);
  if (copy) {
    gSDK->SetPlanarRef(copy, 0);
    JD_SetEntityMatrix(gHostCallBack, copy, TransformMatrix{});
  }
  KDObjectHandle definition = copy ? gSDK->CreateSymbolDefinition(name) : nullptr;
  if (!definition) {
    gSDK->UndoAndDiscardEvent();
    return;
  }
  gSDK->RecordNewObjectForUndo(definition);
  // A tiny rectangle holds the definition open while the copy goes in; the
  // host then hears of the filled resource by its index.
  KDObjectHandle placeholder = gSDK->CreateRectangle(WorldPt{0, 0}, WorldPt{0.001, 0.001});
  if (placeholder) gSDK->AddObjectToContainer(placeholder, definition);
  gSDK->AddObjectToContainer(copy, definition);
  gSDK->RecordNewObjectForUndo(copy);
  int32_t index = 0;
  if (gSDK->GetIndexByName(name, index)) gSDK->TouchResourceIndex(index);
  if (placeholder) gSDK->DeleteObject(placeholder, false);
  // The definition is marked as holding a menu command (property 127) and
  // drawn anew, and the host hears that a command was stored (request 5573,
  // its block "RcCh" and zeros).
  TaggedValueRecord holdsCommand;
  holdsCommand.type = kTaggedBool;
  holdsCommand.value[0] = 1;
  gSDK->SetObjectProperty(definition, 127, &holdsCommand);
  JD_ResetObject(gHostCallBack, definition);
  int32_t stored[8] = {1382237032, 0, 0, 0, 0, 0, 0, 0};
  gSDK->HostRequest(5573, stored, nullptr);
  if (!gSDK->ExportResourceToFile(definition, ThreadleString("SymbolsFolder"), library.Get(), nullptr, nullptr)) {
    gSDK->UndoAndDiscardEvent();
    return;
  }
  gSDK->DeleteObject(definition, gSDK->RecordObjectBeforeDelete(definition));
  gSDK->EndUndoEvent();
  gSDK->SetSavedSetting(TXString("Threadle"), TXString("MenuCommandAdded"), TXString("true"));
}

// The label an object node shows: at most 32 characters, the default label
// when left empty.
void RenameObjectNode(KDObjectHandle node) {
  YDFC::YDObjects::YDParametricObj object(node);
  TXString current = object.GetParamString(TXString("__ObjectLabel"));
  current.Trim();
  if (current.IsEmpty()) current = ThreadleString("ObjectLabel");
  auto text = [](const char* key) { return TXString(TXModuleStringResource("DlgRenameThreadleObject", key, 2)); };
  YDFC::YDUI::CStandardEditTextBoxDlg dialog(text("dialog_title"), text("kLabel"), current, 54, 1, text("ok_button"),
                                             text("cancel_button"));
  // The dialog opens where and as large as the user left it last time.
  dialog.SetSavedSettingsTag(TXString("SizeAndPosition"));
  if (dialog.RunDialogLayout(TXString("RenameThreadleObject")) != 1) return;
  gSDK->BeginUndoEvent(21);
  gSDK->NameUndoEvent(ThreadleString("RenameThreadleObjectUndoEvent"));
  gSDK->RecordObjectBeforeChange(node);
  TXString label = dialog.GetText();
  label.Trim();
  if (label.IsEmpty()) label = ThreadleString("ObjectLabel");
  if (label.GetLength() > kMaxObjectLabel) {
    gSDK->ShowAlert(ThreadleString("ObjNameTooLong"), TXString(), false, TXString(), TXString(), TXString());
    label = label.Left(kMaxObjectLabel);
  }
  object.SetParamTextValue(TXString("__ObjectLabel"), label);
  object.ResetObject();
  gSDK->EndUndoEvent();
}

void CThreadleNode_EventSink::RunCommand(NodeCommand command) {
  KDObjectHandle node = GetCurrentObject();
  Data::CNodeDataAccessorContext scope;
  switch (command) {
    case NodeCommand::Run:
      if (Controller::IsEditingWrappedNetwork()) {
        gSDK->ShowAlert(ThreadleString("NoRunInWrapperGrpMssg"), TXString(), false, TXString(), TXString(), TXString());
        break;
      }
      Controller::CNodeParamExecution::RunNetwork(node, true, false);
      break;
    case NodeCommand::Select: {
      Controller::CNodeParamExecution start(node);
      Controller::CGraphCollector collector;
      start.ResetTraversal();
      start.Traverse(collector);
      for (KDObjectHandle h : collector.m_nodes) gSDK->SetObjectSelected(h, true);
      break;
    }
    case NodeCommand::Save:
      SaveAsPythonScript(node);
      break;
    case NodeCommand::Wrap: {
      UI::CDlgWrapperNodeDescription dialog;
      if (dialog.Run(TXString("WrapThreadleNetwork")) != 1) break;
      Controller::WrapNetwork(node, dialog.GetName(), dialog.GetDescription());
      break;
    }
    case NodeCommand::Unwrap:
      Controller::UnwrapNetwork(node);
      break;
    case NodeCommand::EditDescription:
      Controller::CNodeParamExecution(node).EditWrapperDescription();
      break;
    case NodeCommand::EditScript:
      Controller::CNodeParamExecution(node).EditNode();
      break;
    case NodeCommand::ConvertToMenuCommand:
      ConvertToMenuCommand(node);
      break;
    case NodeCommand::Rename:
      RenameObjectNode(node);
      break;
    case NodeCommand::ConvertToObject:
      Controller::ConvertToObjectNode(node);
      break;
    case NodeCommand::ConvertToWrapper:
      Controller::ConvertToWrapperNode(node);
      break;
    case NodeCommand::EditControlGeometry:
      Controller::EditControlGeometry(node);
      break;
    default:
      break;
  }
}

}  // namespace Threadle
