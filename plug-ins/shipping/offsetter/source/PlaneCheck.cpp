/*
 * Reduces a traversal to one yes or no by comparing plane matrices against a single reference held
 * in the environment.
 */
#include "PlaneCheck.h"

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"

namespace ToolPlanes {

void SamePlaneCallback(KDObjectHandle object, CallBackBlock*, void* env) {
  auto& e = *static_cast<SamePlaneEnv*>(env);
  TransformMatrix m{};
  gSDK->GetPlanarRefMatrix(gSDK->GetPlanarRef(object), m);
  // With no selected object to supply a reference, the first one visited does.
  if (!e.haveReference) {
    e.reference = m;
    e.haveReference = true;
    return;
  }
  // Only ever cleared, so one mismatch decides the result.
  if (!gSDK->IsSamePlane(e.reference, m)) e.same = false;
}

bool SelectionOnOnePlane() {
  SamePlaneEnv env;
  if (KDObjectHandle first = gSDK->GetFirstSelectedObject()) {
    gSDK->GetPlanarRefMatrix(gSDK->GetPlanarRef(first), env.reference);
    env.haveReference = true;
  }
  JD_ForEachObject(gHostCallBack, 37, &SamePlaneCallback, &env);
  return env.same;
}

}  // namespace ToolPlanes
