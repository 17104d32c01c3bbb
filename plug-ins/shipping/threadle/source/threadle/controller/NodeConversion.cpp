// A wrapper turned into an object node (its network then runs as the
// object's own drawing) and back into a network node. The node keeps its
// place: it is moved by the change of its box's centre.
#include <cmath>

#include "HostRoutines.h"
#include "IPythonEngine.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "threadle/controller/NetworkRun.h"
#include "threadle/data/ModuleStrings.h"
#include "ydfc/objects/YDLayerObj.h"
#include "ydfc/objects/YDObject.h"

namespace Threadle::Controller {

namespace {

constexpr int16_t kGuideObjectType = 90;
constexpr int16_t kViewAngleVariable = 93;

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
  auto* service = static_cast<Yardlow::Scripting::IPickService*>(out);
  const bool changed = service->ChangeParametricType(node, TXString(universalName));
  service->Release();
  return changed;
}

// The object the user selected beside the node to be its control geometry:
// the first selected object that is no node and neither of type 0 nor 90. It
// is put on a plane when it has none; planar tells whether it lies in one.
KDObjectHandle SelectedPathObject(bool& planar) {
  planar = true;
  for (KDObjectHandle h = JD_FirstSelectedObject(gHostCallBack); h; h = gSDK->GetNextObject(h)) {
    const int16_t type = gSDK->GetObjectType(h);
    if (IsNodeObject(h) || !gSDK->IsObjectSelected(h) || type == 0 || type == kGuideObjectType) continue;
    int32_t plane = 0;
    gSDK->GetPlanarRef(h, plane);
    if (plane == 0) gSDK->SetObjectPlanar(h);
    planar = gSDK->IsPlanarObject(h, plane);
    return h;
  }
  return nullptr;
}

// The path object centred on the origin, turned by the view's angle, made
// the node's path; false when the node does not take it.
bool TakePath(KDObjectHandle node, KDObjectHandle path, bool planar) {
  double angle = 0;
  if (!gSDK->GetHostVariable(kViewAngleVariable, &angle)) angle = 0;
  const WorldCube cube = CubeOf(path);
  // A cube with a minimum past its maximum on any axis is no box: its
  // centre counts as the origin.
  const bool box = cube.minX <= cube.maxX && cube.minY <= cube.maxY && cube.minZ <= cube.maxZ;
  const double dx = box ? -Centre(cube.minX, cube.maxX) : 0, dy = box ? -Centre(cube.minY, cube.maxY) : 0,
               dz = box ? -Centre(cube.minZ, cube.maxZ) : 0;
  gSDK->RecordObjectMove(path, dx, dy, dz);
  gSDK->MoveObject3D(path, dx, dy, dz);
  if (angle != 0) {
    gSDK->RecordObjectBeforeChange(path);
    gSDK->RotateObject(path, WorldPt{}, angle);
  }
  if (!gSDK->SetCustomObjectPath(node, path)) return false;
  gSDK->MarkObjectChanged(path);
  gSDK->MarkObjectChanged(node);
  if (planar) {
    int32_t plane = 0;
    gSDK->GetPlanarRef(path, plane);
    gSDK->SetPlanarRef(node, plane);
  }
  return true;
}

void SetHeightToLayer(KDObjectHandle node) {
  const KDObjectHandle layer = YDFC::YDObjects::YDObject(node).GetParentLayer();
  if (!layer) return;
  TransformMatrix matrix{};
  JD_GetEntityMatrix(gHostCallBack, node, &matrix);
  matrix.mat[3][2] = YDFC::YDObjects::YDLayerObj(layer).GetElevation();
  JD_SetEntityMatrix(gHostCallBack, node, matrix);
}

bool Convert(KDObjectHandle node, const char* universalName, bool wrapper) {
  if (!node || !gSDK) return false;
  gSDK->EndPreviousUndoEvent();
  gSDK->BeginUndoEvent(21);
  gSDK->NameUndoEvent(ThreadleString("ThreadleNetworkUndoEvent"));
  YDFC::YDObjects::YDParametricObj param(node);
  if (wrapper) {
    // The network's result of its runs as a node goes: the object draws it.
    const TXString linked = param.GetParamString(TXString("LinkedObj"));
    if (KDObjectHandle result = linked.IsEmpty() ? nullptr : gSDK->GetNamedObject(linked)) {
      gSDK->DeleteObject(result, gSDK->RecordObjectBeforeDelete(result));
      param.SetParamTextValue(TXString("LinkedObj"), TXString());
    }
    // So does what the host kept beside the network node.
    if (KDObjectHandle attached = gSDK->GetParametricAttachedObject(node)) {
      gSDK->DeleteObject(attached, gSDK->RecordObjectBeforeDelete(attached));
    }
  }
  gSDK->RecordObjectBeforeChange(node);
  // Back to a network node, the control geometry stays in the drawing.
  if (!wrapper)
    if (KDObjectHandle old = gSDK->GetCustomObjectPath(node)) {
      gSDK->RecordObjectBeforeMove(old);
      gSDK->AddObjectToContainer(old, gSDK->GetCurrentContainer());
      gSDK->RecordObjectAfterMove(old);
      JD_ResetObject(gHostCallBack, old);
      gSDK->MarkObjectChanged(old);
    }
  bool planar = true;
  KDObjectHandle path = wrapper ? SelectedPathObject(planar) : nullptr;
  if (wrapper && !planar) universalName = "ThreadleObject3D";
  const WorldCube before = CubeOf(node);
  if (!ChangeType(node, universalName)) {
    gSDK->UndoAndDiscardEvent();
    return false;
  }
  YDFC::YDObjects::YDParametricObj converted(node);
  converted.SetParamBool(TXString("ParametricWrapper"), wrapper);
  if (path && !TakePath(node, path, planar)) {
    gSDK->UndoAndDiscardEvent();
    return false;
  }
  // An object node stands on its layer's elevation.
  if (wrapper) SetHeightToLayer(node);
  converted.ResetObject();
  if (wrapper) {
    gSDK->DeselectAllObjects();
    gSDK->SetObjectSelected(node, true);
  }
  const WorldCube after = CubeOf(node);
  const double dx = Centre(before.minX, before.maxX) - Centre(after.minX, after.maxX);
  const double dy = Centre(before.minY, before.maxY) - Centre(after.minY, after.maxY);
  gSDK->RecordObjectMove(node, dx, dy, 0);
  gSDK->MoveObject3D(node, dx, dy, 0);
  gSDK->EndUndoEvent();
  return true;
}

}  // namespace

// 2D unless the selected control geometry does not lie in a plane.
bool ConvertToObjectNode(KDObjectHandle node) { return Convert(node, "ThreadleObject2D", true); }
bool ConvertToWrapperNode(KDObjectHandle node) { return Convert(node, "ThreadleNode", false); }

}  // namespace Threadle::Controller
