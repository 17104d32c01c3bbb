// The providers of the data tag object, made by its extension on request:
// shape pane, control points, special groups, leader line, alignment
// rectangle and select-similar key.
#pragma once

#include "IYDUnknown.h"
#include "YDTypes.h"
#include "ydfc/pluginsupport/ExtensionInterfaces.h"

namespace Datamark {

// The provider of that interface identifier, holding the extension; null
// for an identifier the tag does not serve.
Yardlow::Extension::IEventSink* CreateDatamarkProvider(const YDIID& iid, IYDUnknown* extension);

}  // namespace Datamark
