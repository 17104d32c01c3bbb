// Camera objects: the node data that fills a new camera's parameters and
// answers the parameters derived from them (fields of view, lens and
// exposure presets, the 35 mm equivalent) in both directions.
#pragma once

#include <cstdint>

#include "tessera/BaseList2D.h"

namespace Tessera {

namespace CameraIds {
constexpr int32_t kType = 5103;
constexpr int32_t kFocalLength = 500;
constexpr int32_t kZoom = 1000;
constexpr int32_t kProjection = 1001;
constexpr int32_t kApertureWidth = 1006;
constexpr int32_t kFieldOfView = 1008;
constexpr int32_t kTargetFlag = 1009;
constexpr int32_t kSensorPreset = 1131;
constexpr int32_t kFocalPreset = 1132;
constexpr int32_t kEquivalentText = 1133;
constexpr int32_t kFNumberPreset = 1200;
constexpr int32_t kFNumber = 1201;
constexpr int32_t kShutterTime = 1211;
constexpr int32_t kShutterPreset = 1215;
constexpr int32_t kIso = 1231;
constexpr int32_t kIsoPreset = 1232;
constexpr int32_t kWhiteBalancePreset = 1310;
constexpr int32_t kWhiteBalance = 1311;
constexpr int32_t kVerticalFieldOfView = 4600;
constexpr int32_t kTargetTag = 5676;
}  // namespace CameraIds

class CameraObjectData : public NodeData {
 public:
  bool Init(BaseList2D* node) override;
  bool GetParameter(const ParamPath& id, GeData* out) override;
  bool SetParameter(const ParamPath& id, const GeData& value) override;

 private:
  // The owning object's container, or null when the owner is not an object.
  BaseContainer* OwnerContainer() const;
  // Width over height of the document's active render settings, inverted:
  // the factor the vertical field of view scales by.
  double AspectFactor() const;
  void UpdateDepthLimits(BaseContainer* c) const;
};

}  // namespace Tessera
