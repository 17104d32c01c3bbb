// The railing object's object-info palette: its widgets, which of them show
// for a railing's settings, and its two buttons.
#pragma once

#include <cstdint>

#include "GZSettings.h"
#include "HostTypes.h"

class IExtendedProps;

inline constexpr int16_t kGZObjectInfoStrings = 11000;
inline constexpr int16_t kGZUndoStrings = 11001;
inline constexpr uint32_t kGZSettingsButton = 16;
inline constexpr uint32_t kGZPositionsButton = 19;

// The kind's widgets and object-type properties, set up once per kind: 0,
// or -2 when the host refuses the object-type properties (then no widgets).
int32_t gz_init_object_info(int32_t objectType);

// Whether a widget shows for a railing with these settings on an open or
// closed path; widgets without a rule always show.
bool gz_widget_shown(const gelaender_zaun& s, uint32_t id, bool pathClosed);
// Sets the shown state of every widget with a rule in the host's widget
// list of a preparation message.
void gz_prepare_widgets(void* widgetProvider, const gelaender_zaun& s, bool pathClosed);

