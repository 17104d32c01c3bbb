// The valve's object-info pane: its design, calculated and catalogue rows,
// which of them a catalogue valve, a regulated one, one fed from a source or
// feeding outlets shows, its symbol pop-up and its catalogue buttons.
#pragma once

#include "IYDUnknown.h"
#include "ObjectProviders.h"

namespace Irrigation::Extensions {

Yardlow::Extension::IEventSink* CreateValveShapePane(IYDUnknown* extension);

}  // namespace Irrigation::Extensions
