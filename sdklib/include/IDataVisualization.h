// The host's data-visualisation service {47BBD866-DE59-483F-A578-796DE5369A91}:
// whether data visualisation is on, which visualisation entry governs an
// object's look, and the copy of a viewport's visualisation that a tool takes
// from one viewport and gives to another.
#pragma once

#include <cstdint>

#include "IYDUnknown.h"
#include "YDTypes.h"

// An entry as the service answers it for an object. A fresh entry (kind 7,
// detail 4) is the one the service answers for an object no visualisation
// governs; the other bytes are the service's.
struct DataVisualizationEntry {
  int32_t kind = 7;
  uint8_t reserved4[8] = {};
  uint8_t flags12 = 0, flags13 = 0;
  int16_t value14 = 0;
  int32_t value16 = 0;
  int32_t detail = 4;
  uint8_t reserved24[8] = {};
  int16_t value32 = 0;
  uint8_t flags34 = 0, flags35 = 0;
  int32_t value36 = 0;
  int16_t value40 = 0;
  uint8_t reserved42[2] = {};
};
static_assert(sizeof(DataVisualizationEntry) == 44);

class YD_EXPORT_TYPE IDataVisualization : public IYDUnknown {
 public:
  // Whether data visualisation is on in the document.
  virtual bool IsVisualizationOn() = 0;
  // The entry that governs the object; false when the service names none.
  virtual bool GetObjectEntry(KDObjectHandle object, DataVisualizationEntry& entry) = 0;
  // The service's own test of whether a visualisation governs the object.
  virtual bool IsObjectVisualized(KDObjectHandle object) = 0;
  // Takes the visualisation of a viewport (kept by the service), and gives
  // the one taken to another viewport.
  virtual void PickUpViewportVisualization(KDObjectHandle viewport) = 0;
  virtual void PutDownViewportVisualization(KDObjectHandle viewport) = 0;
};
