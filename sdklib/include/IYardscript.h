// The host's scripting engine {3A9E1448-C7CA-4854-A3B1-CC29E0B58D76}, as far
// as modules call its numbered routines on objects.
#pragma once

#include <cstdint>

#include "IYDUnknown.h"
#include "YDTypes.h"

namespace Yardlow {

inline constexpr YDIID IID_IYardscript = YDIID::FromString("{3A9E1448-C7CA-4854-A3B1-CC29E0B58D76}");

// Routine numbers of the object measures: length 192, width 198, height 189,
// each in document units.
class YD_EXPORT_TYPE IYardscript : public IYDUnknown {
 public:
  virtual bool CallObjectNumberRoutine(int32_t routine, KDObjectHandle object, double& out) = 0;
  // An object a module made for the running script becomes the script's
  // newest object (routine 302 of the engine's).
  virtual void SetNewestObject(KDObjectHandle object) = 0;
};

}  // namespace Yardlow
