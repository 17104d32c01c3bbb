// The document classes of the irrigation object kinds, and the class
// settings the units service keeps for them.
#pragma once

#include <cstdint>

#include "TXString.h"

namespace Irrigation::Data {

enum EAutoClassKind : int32_t {
  kClassController,
  kClassHydrozone,
  kClassIrrigationDesignZone,
  kClassOutletDripLine,
  kClassOutletDripNozzle,
  kClassOutletRotor,
  kClassOutletSpray,
  kClassOutletCoverageDesign,
  kClassOutletCoverageCalc,
  kClassPipeDripTubing,
  kClassPipeLateral,
  kClassPipeMain,
  kClassPipeSleeve,
  kClassPointOfConnection,
  kClassSystemComponent,
  kClassValve,
  kClassReportInfoDesign,
  kClassReportInfoCalculated,
  kAutoClassKindCount
};

// The localised class name of a kind ("ClassNames" string of its key, or the
// key itself); for a kind outside the table the active class's name.
TXString GetDefaultKindClassName(int32_t kind);
// The localised class name of a coverage level 0 to 4.
TXString GetCoverageLevelClassName(int32_t level);

}  // namespace Irrigation::Data
