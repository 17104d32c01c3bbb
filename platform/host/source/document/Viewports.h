// What the host's services read of a viewport beside the view request.
#pragma once

#include "HostTypes.h"
#include "YDTypes.h"
#include "ydhost/Document.h"

namespace ydhost {

// The viewport's plan rotation: its model turned about the model's z axis
// before the view's own orientation, with no offset. False for anything that
// is not a viewport; a viewport without a plan rotation gives the identity.
bool ViewportPlanRotation(KDObjectHandle viewport, TransformMatrix& out);

// Where a viewport puts what it shows on its sheet: the model its view
// shows (about the view's centre, turned by the view's rotation, shrunk by
// the viewport's scale, the centre at the viewport's location) and its
// annotations, which lie over the view at the viewport's scale (shrunk by
// it about the viewport's location). `plan` is false for a view that does
// not look straight down, whose model a plan cannot show. False for
// anything that is not a viewport.
struct ViewportPlacement {
  TransformMatrix model, annotations;
  ObjectId annotationGroup = 0;
  bool plan = true;
};
bool ViewportOnSheet(const Object& viewport, ViewportPlacement& out);

}  // namespace ydhost
