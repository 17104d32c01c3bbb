// The system component's object-info pane: the rows of its component group
// (valve box, backflow preventer, regulator, flow sensor, other), its results,
// its catalogue buttons and its symbol pop-up.
#pragma once

#include "IYDUnknown.h"
#include "ObjectProviders.h"

namespace Irrigation::Extensions {

Yardlow::Extension::IEventSink* CreateSysCompShapePane(IYDUnknown* extension);

}  // namespace Irrigation::Extensions
