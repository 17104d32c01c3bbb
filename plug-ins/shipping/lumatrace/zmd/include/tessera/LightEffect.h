// The light effect value: a fixed record of five primary and five secondary
// optical-effect elements with a few global values, filled from numbered
// presets; a light keeps one, and containers hold it as value 1000997.
#pragma once

#include <cstdint>

#include "tessera/Math.h"

namespace Tessera {

class HyperFile;

struct LightEffectPrimary {
  double first = 0;
  double second = 0;
  Vector vector{0, 0, 0};
  int32_t kind = 0;
};

struct LightEffectSecondary {
  bool flags[3] = {false, false, false};
  int32_t count = 0;
  int32_t kind = 0;
  double floats[5] = {0, 0, 0, 0, 0};
  Vector vector{0, 0, 0};
  int32_t switchValue = 0;
};

struct LightEffectValue {
  static constexpr int32_t kTypeId = 1000997;
  LightEffectPrimary primary[5];
  LightEffectSecondary secondary[5];
  double globalSize = 0;
  double globalStrength = 0;
  Vector globalVector{0, 0, 0};
  int32_t globalSwitch = 0;

  // Preset 1 keeps the record; 0 is the base; 3 to 23 change the base;
  // every other number is the standard preset a new record gets.
  static void ApplyPreset(LightEffectValue* v, int32_t preset);
  static bool Write(const LightEffectValue* v, HyperFile* hf);
  static bool Read(LightEffectValue* v, HyperFile* hf);
  static bool Differs(const LightEffectValue* a, const LightEffectValue* b);
};

}  // namespace Tessera
