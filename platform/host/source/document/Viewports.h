// What the host's services read of a viewport beside the view request.
#pragma once

#include "HostTypes.h"
#include "YDTypes.h"

namespace ydhost {

// The viewport's plan rotation: its model turned about the model's z axis
// before the view's own orientation, with no offset. False for anything that
// is not a viewport; a viewport without a plan rotation gives the identity.
bool ViewportPlanRotation(KDObjectHandle viewport, TransformMatrix& out);

}  // namespace ydhost
