// The working-plane check of the offset and copies-along-a-path tools: every
// object a traversal reaches must lie on the plane of the first selected
// object. One source, compiled into both plug-ins.
#pragma once

#include "HostTypes.h"

namespace ToolPlanes {

struct SamePlaneEnv {
  TransformMatrix reference{};
  bool haveReference = false;
  bool same = true;
};

// The traversal call-back: clears env.same when the object's plane matrix is
// not the reference's (ISDK::IsSamePlane).
void SamePlaneCallback(KDObjectHandle object, CallBackBlock* block, void* env);

// The plane of the first selected object against every object of traversal
// 37; true when they all share it (also when nothing is selected).
bool SelectionOnOnePlane();

}  // namespace ToolPlanes
