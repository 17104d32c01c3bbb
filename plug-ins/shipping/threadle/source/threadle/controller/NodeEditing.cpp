// The Edit command of a node: a wrapper's network is opened as the group
// being edited, so the user works on the inner nodes; a plain node's script
// goes to the host's script editor, when the host has one.
#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "HostServices.h"
#include "IEditPermission.h"
#include "IPythonEngine.h"
#include "IScriptEditor.h"
#include "YCOMPtr.h"
#include "threadle/data/HostQuery.h"
#include "threadle/controller/NetworkRun.h"
#include "threadle/controller/CommandRecords.h"
#include "threadle/controller/NodeParam.h"
#include "threadle/controller/ReferencedFiles.h"
#include "threadle/data/ModuleStrings.h"
#include "threadle/data/PyExecuteScript.h"
#include "threadle/data/ScriptText.h"

namespace Threadle::Controller {

namespace {
constexpr int16_t kGroupObjectType = 11;
constexpr int16_t kGroupEditViewRequest = 3662;
}  // namespace

void CNodeParamExecution::EditNode() {
  KDObjectHandle node = GetHandle();
  if (!node || !gSDK) return;
  // A node the host does not let the user edit now is left as it is.
  if (YCOMPtr<IEditPermissionService> permission = QueryHost<IEditPermissionService>(IID_IEditPermissionService))
    if (!permission->MayEditObject(node, true, true)) return;
  gSDK->BeginUndoEvent(21);
  if (HasWrappedNetwork(node)) {
    KDObjectHandle group = gSDK->GetCustomObjectProfileGroup(node);
    Data::CNodeDataAccessorContext::HandOverGroup(group);
    PushParamsIntoContents(group);
    gSDK->DeselectAllObjects();
    uint8_t view[3] = {1, 1, 0};
    gSDK->HostRequest(kGroupEditViewRequest, view, nullptr);
  } else if (EditScript()) {
    // The edited script may declare other ports and controls.
    GetDefinition().Rebuild();
    ReconcilePorts();
    SaveDataPorts();
    ResetObject();
    ResetInputNodes();
  }
  gSDK->EndUndoEvent();
}

// The node's path group opened for editing: a node without a path gets one
// made from a locus at the origin, which goes again at once, so the user
// draws the control geometry into the empty path group.
void EditControlGeometry(KDObjectHandle node) {
  if (!node || !gSDK) return;
  gSDK->BeginUndoEvent(21);
  gSDK->NameUndoEvent(ThreadleString("EditControlGeometryUndoEvent"));
  KDObjectHandle path = JD_GetCustomObjectPath(gHostCallBack, node);
  CNodeParamExecution(node).PushParamsIntoContents(gSDK->GetCustomObjectProfileGroup(node));
  KDObjectHandle group = nullptr;
  if (!path) {
    if (KDObjectHandle locus = gSDK->CreateLocus(WorldPt{}, 0)) {
      gSDK->SetCustomObjectPath(node, locus);
      group = JD_GetParentObject(gHostCallBack, locus);
      gSDK->DeleteObject(locus, gSDK->RecordObjectBeforeDelete(locus));
    }
  } else {
    group = JD_GetParentObject(gHostCallBack, path);
  }
  void* out = nullptr;
  if (group && gSDK->GetObjectType(group) == kGroupObjectType &&
      JD_YDQueryInterface(IID_IScriptNodeService, &out) == 0 && out) {
    auto* service = static_cast<Yardlow::Scripting::IPickService*>(out);
    service->EnterGroup(group);
    service->Release();
    gSDK->DeselectAllObjects();
    uint8_t view[3] = {1, 1, 0};
    gSDK->HostRequest(kGroupEditViewRequest, view, nullptr);
  }
  gSDK->EndUndoEvent();
}

bool IsEditingWrappedNetwork() {
  KDObjectHandle container = gSDK ? gSDK->GetActiveContainer() : nullptr;
  if (!container) return false;
  KDObjectHandle owner = gSDK->GetParentObject(container);
  return owner && IsNodeObject(owner);
}

// The script is edited one indentation level out, as the user wrote it;
// a script kept in step with a file is edited as the file's text. An edit
// that would differ from a read-only file is offered once more, and kept
// only when the second edit makes it acceptable.
bool CNodeParamExecution::EditScript() {
  KDObjectHandle node = GetHandle();
  if (!node || !QueryHost<Yardlow::Scripting::IScriptEditor>(IID_IScriptEditor)) return false;
  TXString script;
  Threadle::GetNodeScript(node, script);
  TXString fileText;
  if (ReadReferencedFile(script, fileText) && !fileText.IsEmpty()) script = fileText;
  const TXString source = ThreadleString("ScriptEditorSourceName");
  auto edit = [&source](TXString& text) {
    UnindentScript(text);
    const bool changed = Data::EditInScriptEditor(text, source);
    if (changed) IndentScript(text);
    return changed;
  };
  bool changed = edit(script);
  if (!changed) return false;
  bool readOnly = false, differs = false;
  const bool checked = CheckReferencedFile(node, true, script, readOnly, differs);
  bool accept = checked && !(readOnly && differs);
  if (checked && readOnly && differs) {
    changed = edit(script);
    if (changed) accept = CheckReferencedFile(node, true, script, readOnly, differs) && !readOnly && differs;
  }
  if (accept) {
    Threadle::SetNodeScript(node, script);
    Threadle::RefreshCommandRecord(node, true);
  }
  return changed;
}

}  // namespace Threadle::Controller
