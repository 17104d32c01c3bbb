// The frame in which the host shows plan coordinates to the user, and the
// edit mode the tools ask for. The frame is the layer's plan turned by an
// angle about a user origin: a point shown to the user at (0, 0) lies at the
// origin, the user's x axis runs at the angle to the layer's. The host's
// world is this frame: a layer point taken into the world is taken into it,
// and objects without a planar reference (3D objects) keep their
// coordinates in it. With no frame set (the start) every conversion leaves
// a point as it is.
#pragma once

#include <cstdint>

#include "HostTypes.h"

namespace ydhost {

class Host;

struct UserFrameState {
  double originX = 0, originY = 0;
  double angle = 0;  // radians, counter-clockwise
  int16_t editMode = 0;
};
UserFrameState& UserFrameOf(Host& host);

// Edit mode 7: the tools compute in the frame shown to the user.
inline constexpr int16_t kUserFrameEditMode = 7;

WorldPt LayerToUserFrame(const WorldPt& p);
WorldPt UserFrameToLayer(const WorldPt& p);
// A vector shown in the user's frame as a vector of the layer.
WorldPt UserFrameVectorToLayer(const WorldPt& v);
// Whether the host's edit mode is the user-frame mode.
bool InUserFrameEditMode();

// Objects of these kinds have no planar reference: they are 3D objects,
// whose coordinates are world coordinates.
bool HasNoPlanarReference(int16_t type);

}  // namespace ydhost
