// The system component's object-info pane: the rows of its component group
// (valve box, backflow preventer, regulator, flow sensor, other), its results,
// its catalogue buttons and its symbol pop-up of the group's symbols.
#pragma once

#include "IYDUnknown.h"
#include "ObjectProviders.h"

namespace Irrigation::Extensions {

Yardlow::Extension::IEventSink* CreateSysCompShapePane(IYDUnknown* extension);

// Whether a symbol resource fits the catalogue group of a component: the
// filter of the component pane's symbol pop-up; false without a component
// or without a catalogue of its group.
bool FilterSysCompResources(KDObjectHandle component, KDObjectHandle resource);

}  // namespace Irrigation::Extensions
