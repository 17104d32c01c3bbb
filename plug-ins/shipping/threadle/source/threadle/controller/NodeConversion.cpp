// A wrapper turned into an object node (its network then runs as the
// object's own drawing) and back into a network node. The node keeps its
// place: it is moved by the change of its box's centre.
#include "HostRoutines.h"
#include "IPythonEngine.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "threadle/controller/NetworkRun.h"
#include "threadle/data/ModuleStrings.h"

namespace Threadle::Controller {

namespace {

WorldCube CubeOf(KDObjectHandle h) {
  WorldCube cube{};
  cube.minX = cube.minY = cube.minZ = 1.7976931348623157e308;
  cube.maxX = cube.maxY = cube.maxZ = -1.7976931348623157e308;
  gSDK->GetObjectCube(h, cube);
  return cube;
}

// A cube with a minimum past its maximum has its centre at 0.
double Centre(double lo, double hi) { return lo > hi ? 0.0 : (lo + hi) / 2; }

bool ChangeType(KDObjectHandle node, const char* universalName) {
  void* out = nullptr;
  if (JD_YDQueryInterface(IID_IScriptNodeService, &out) != 0 || !out) return false;
  auto* service = static_cast<Yardlow::Scripting::IScriptNodeService*>(out);
  const bool changed = service->ChangeParametricType(node, TXString(universalName));
  service->Release();
  return changed;
}

bool Convert(KDObjectHandle node, const char* universalName, bool wrapper) {
  if (!node || !gSDK) return false;
  gSDK->EndUndoEvent();
  gSDK->BeginUndoEvent(21);
  gSDK->NameUndoEvent(ThreadleString("ThreadleNetworkUndoEvent"));
  YDFC::YDObjects::YDParametricObj param(node);
  if (wrapper) {
    // The network's result of its runs as a node goes: the object draws it.
    const TXString linked = param.GetParamString(TXString("LinkedObj"));
    if (KDObjectHandle result = linked.IsEmpty() ? nullptr : gSDK->GetNamedObject(linked)) {
      gSDK->RecordObjectBeforeDelete(result);
      gSDK->DeleteObject(result, true);
    }
    param.SetParamTextValue(TXString("LinkedObj"), TXString());
  }
  gSDK->RecordObjectBeforeChange(node);
  const WorldCube before = CubeOf(node);
  if (!ChangeType(node, universalName)) {
    JD_UndoAndDiscardEvent(gHostCallBack);
    return false;
  }
  YDFC::YDObjects::YDParametricObj converted(node);
  converted.SetParamBool(TXString("ParametricWrapper"), wrapper);
  converted.ResetObject();
  if (wrapper) {
    gSDK->DeselectAllObjects();
    gSDK->SetObjectSelected(node, true);
  }
  const WorldCube after = CubeOf(node);
  gSDK->MoveObject(node, Centre(before.minX, before.maxX) - Centre(after.minX, after.maxX),
                   Centre(before.minY, before.maxY) - Centre(after.minY, after.maxY));
  gSDK->EndUndoEvent();
  return true;
}

}  // namespace

bool ConvertToObjectNode(KDObjectHandle node) { return Convert(node, "ThreadleObject2D", true); }
bool ConvertToWrapperNode(KDObjectHandle node) { return Convert(node, "ThreadleNode", false); }

}  // namespace Threadle::Controller
