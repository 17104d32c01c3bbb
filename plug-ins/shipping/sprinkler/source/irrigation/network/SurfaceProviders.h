// Send to surface for the network's path objects: a drip area is lifted to
// the surface height under its centre, a pipe takes the surface heights under
// its two ends as its elevations and hands them to what joins it there.
// Everything else is left to the host.
#pragma once

#include "ObjectProviders.h"
#include "TXString.h"
#include "IYDUnknown.h"

namespace Irrigation::Extensions {

class COutletDripSendToSurfaceProvider : public YCOMImpl<Yardlow::Extension::ISendToSurfaceProvider> {
 public:
  explicit COutletDripSendToSurfaceProvider(IYDUnknown* owner) : YCOMImpl(owner) {}
  bool SendToSurface(KDObjectHandle object, KDObjectHandle target,
                     Yardlow::Extension::ISurfaceHeightQuery* query) override;
};

class CPipeSendToSurfaceProvider : public YCOMImpl<Yardlow::Extension::ISendToSurfaceProvider> {
 public:
  explicit CPipeSendToSurfaceProvider(IYDUnknown* owner) : YCOMImpl(owner) {}
  bool SendToSurface(KDObjectHandle object, KDObjectHandle target,
                     Yardlow::Extension::ISurfaceHeightQuery* query) override;
};

// The provider of the kind of that universal name; null for the kinds that
// leave send to surface to the host.
Yardlow::Extension::IEventSink* CreateSendToSurfaceProvider(IYDUnknown* owner, const TXString& universalName);

// The elevation of the target's layer less that of the object's layer, when
// both stand on layers; else 0.
double LayerElevationDifference(KDObjectHandle target, KDObjectHandle object);

}  // namespace Irrigation::Extensions
