// The Edit command of a node: a wrapper's network is opened as the group
// being edited, so the user works on the inner nodes; a plain node's script
// goes to the host's script editor, which this host does not have.
#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "threadle/controller/NetworkRun.h"

namespace Threadle::Controller {

void CNodeParamExecution::EditNode() {
  KDObjectHandle node = GetHandle();
  if (!node || !gSDK) return;
  gSDK->BeginUndoEvent(21);
  if (HasWrappedNetwork(node)) {
    KDObjectHandle group = JD_GetCustomObjectProfileGroup(gHostCallBack, node);
    Data::CNodeDataAccessorContext::HandOverGroup(group);
    PushParamsIntoContents(group);
    gSDK->DeselectAllObjects();
    gSDK->EnterGroup(group);
  } else {
    // Without an editor nothing comes back to read the definition from.
    EditScript();
  }
  gSDK->EndUndoEvent();
}

bool IsEditingWrappedNetwork() {
  KDObjectHandle container = gSDK ? gSDK->GetCurrentContainer() : nullptr;
  if (!container) return false;
  KDObjectHandle owner = JD_GetAuxOwner(gHostCallBack, container);
  if (!owner) owner = gSDK->GetParentObject(container);
  return owner && IsNodeObject(owner);
}

// No script editor is reachable through this host's interfaces, so a script
// is never reported as changed.
bool CNodeParamExecution::EditScript() { return false; }

}  // namespace Threadle::Controller
