// The lines of a pipe's profile group, copied into the pipe in its own frame,
// plain (solid style, no byte attribute) and on no working plane.
#include <vector>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "pipe/ExtPipeObj.h"
#include "ydfc/objects/YDGroupObj.h"
#include "ydfc/objects/YDLine2DObj.h"
#include "ydfc/objects/YDObjectAttr.h"

namespace Irrigation::Extensions {

using YDFC::Math::YDPoint2D;
using YDFC::Math::YDTransformMatrix;
using YDFC::YDObjects::YDLine2DObj;
using YDFC::YDObjects::YDObject;

void CExtPipeObj_EventSink::CopyProfileLines(KDObjectHandle h) {
  KDObjectHandle profile = JD_GetCustomObjectProfileGroup(gHostCallBack, h);
  if (!profile || !YDFC::YDObjects::YDGroupObj::IsContainerObject(profile)) return;
  // Gathered first: a copy lands beside its original in the list walked.
  std::vector<KDObjectHandle> lines;
  for (KDObjectHandle m = gSDK->GetFirstMemberObject(profile); m; m = gSDK->GetNextObject(m))
    if (YDLine2DObj::IsLine2DObject(m)) lines.push_back(m);
  YDTransformMatrix matrix;
  YDObject(h).GetEntityMatrix(matrix);
  for (KDObjectHandle line : lines) {
    KDObjectHandle copy = gSDK->DuplicateObject(line);
    if (!copy) continue;
    YDLine2DObj placed(copy);
    YDPoint2D a, b;
    placed.GetEndPoints(a, b);
    placed.SetEndPoints(matrix.InverseTransformPoint2D(a), matrix.InverseTransformPoint2D(b));
    placed.AddToContainer(h);
    placed.GetObjectAttr().SetLineStyleDeep();
    placed.GetObjectAttr().SetByteAttribute(0);
    gSDK->SetPlanarRef(copy, YDPlanarRef{});
  }
}

}  // namespace Irrigation::Extensions
