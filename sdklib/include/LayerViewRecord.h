// A layer's whole view as one record: its matrix, the sixteen bytes of view
// settings that follow it, and its projection. The active layer's view is
// set from it in one call.
#pragma once

#include <cstddef>
#include <cstdint>

#include "HostTypes.h"

struct LayerViewRecord {
  TransformMatrix matrix{};
  uint8_t viewSettings[16] = {};
  int16_t projection = 0;
};
static_assert(offsetof(LayerViewRecord, viewSettings) == 96 && offsetof(LayerViewRecord, projection) == 112,
              "the view settings follow the matrix, the projection follows them");
