// The event sinks of the plant tool and the plant object.
#pragma once

#include "IYDUnknown.h"
#include "ydfc/pluginsupport/ExtensionInterfaces.h"

Yardlow::Extension::IParametricEventSink* pf_new_regen_sink(IYDUnknown* owner);
Yardlow::Extension::IToolEventSink* pf_new_tool_sink(IYDUnknown* owner);
