// Sky objects: the node data that fills a new sky's parameters (date,
// clouds, atmosphere, sun and more), keeps the sky's curve and forwards a
// set of parameters to the linked sky material.
#pragma once

#include <cstdint>

#include "tessera/BaseLink.h"
#include "tessera/BaseList2D.h"

namespace Tessera {

class SplineValue;

namespace SkyIds {
constexpr int32_t kObjectType = 1011146;
constexpr int32_t kMaterialType = 1011149;
constexpr int32_t kForwardedPresets = 4170;
constexpr int32_t kCurve = 17004;
}  // namespace SkyIds

class SkyShaderObjectData : public NodeData {
 public:
  SkyShaderObjectData() = default;
  ~SkyShaderObjectData() override;

  bool Init(BaseList2D* node) override;
  bool Write(HyperFile* hf) override;
  bool ReadData(HyperFile* hf, int32_t id, int32_t level) override;
  bool CopyTo(PrivateChunk* dest, int32_t flags, TransArray* trans) override;
  bool GetParameter(const ParamPath& id, GeData* out) override;
  bool SetParameter(const ParamPath& id, const GeData& value) override;
  int32_t GetChunkLevel() const override { return 1; }

  BaseLink* GetForwardLink() { return &forward_; }
  BaseLink* GetSecondLink() { return &second_; }
  const SplineValue* GetCurve() const { return curve_; }

 private:
  BaseLink forward_;
  BaseLink second_;
  SplineValue* curve_ = nullptr;
};

// A parameter of the sky's forward-linked element; nothing without a link.
bool GetSkyParameter(BaseList2D* sky, int32_t id, GeData* value);
bool SetSkyParameter(BaseList2D* sky, int32_t id, const GeData& value);

}  // namespace Tessera
