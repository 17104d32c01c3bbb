// The parameter tables of the ten irrigation object kinds and the choice
// lists of their pop-up parameters, in the order the host addresses them.
// Reals are in internal units; lengths typed as the user types them.
#pragma once

#include <cstddef>

#include "ydfc/pluginsupport/ExtensionInterfaces.h"
#include "ydfc/pluginsupport/YDExtensionParametric.h"

namespace Irrigation::Data {

using SParamDef = YDFC::ExtensionSupport::ParamEntryByName;
using SParamChoiceDef = YDFC::ExtensionSupport::ChoiceEntryByName;

#define YD_IRRIGATION_TABLE(name) \
  extern const SParamDef name[];  \
  extern const size_t name##Count;
#define YD_IRRIGATION_CHOICES(name)    \
  extern const SParamChoiceDef name[]; \
  extern const size_t name##Count;
YD_IRRIGATION_TABLE(gControllerParamDefs)
YD_IRRIGATION_TABLE(gOutletParamDefs)
YD_IRRIGATION_CHOICES(gOutletChoiceDefs)
YD_IRRIGATION_TABLE(gOutletDripParamDefs)
YD_IRRIGATION_CHOICES(gOutletDripChoiceDefs)
YD_IRRIGATION_TABLE(gPipeParamDefs)
YD_IRRIGATION_CHOICES(gPipeChoiceDefs)
YD_IRRIGATION_TABLE(gPOCParamDefs)
YD_IRRIGATION_CHOICES(gPOCChoiceDefs)
YD_IRRIGATION_TABLE(gSysCompsParamDefs)
YD_IRRIGATION_CHOICES(gSysCompsChoiceDefs)
YD_IRRIGATION_TABLE(gValveParamDefs)
YD_IRRIGATION_CHOICES(gValveChoiceDefs)
YD_IRRIGATION_TABLE(gZoneDesignParamDefs)
YD_IRRIGATION_TABLE(gZoneHydroParamDefs)
YD_IRRIGATION_CHOICES(gZoneHydroChoiceDefs)
YD_IRRIGATION_TABLE(gTagLabelParamDefs)
YD_IRRIGATION_CHOICES(gTagLabelChoiceDefs)
#undef YD_IRRIGATION_TABLE
#undef YD_IRRIGATION_CHOICES

}  // namespace Irrigation::Data
