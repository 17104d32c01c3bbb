// The object-info pane of the point of connection: its rows, which of them
// a service line, a custom source, a water meter and a connected source
// show, and the pipe type that refills the size choices.
#pragma once

#include "IYDUnknown.h"
#include "ObjectProviders.h"

namespace Irrigation::Extensions {

Yardlow::Extension::IEventSink* CreatePOCShapePane(IYDUnknown* extension);

}  // namespace Irrigation::Extensions
