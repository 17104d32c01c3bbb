// The variation shader's node data (shader 1033825) and the operations on
// its list of texture layers, kept in the shader's container.
#pragma once

#include <cstdint>

#include "tessera/BaseList2D.h"

namespace Tessera {

constexpr int32_t kVariationShaderType = 1033825;

struct VariationLayer {
  BaseList2D* shader = nullptr;
  bool enabled = true;
  double weight = 1;
};

class VariationShaderData : public NodeData {
 public:
  bool Init(BaseList2D* node) override;
  bool Write(HyperFile*) override { return true; }
  bool ReadData(HyperFile*, int32_t, int32_t) override { return true; }
};

bool AddVariationLayer(VariationShaderData* data, const VariationLayer& layer);
VariationLayer GetVariationLayer(VariationShaderData* data, int32_t index);
bool RemoveVariationLayer(VariationShaderData* data, int32_t index);
bool ClearVariationLayers(VariationShaderData* data);
int32_t GetVariationLayerCount(VariationShaderData* data);
bool IsVariationLayerEnabled(VariationShaderData* data, int32_t index);
bool SetVariationLayerEnabled(VariationShaderData* data, int32_t index, bool on);
double GetVariationLayerWeight(VariationShaderData* data, int32_t index);
bool SetVariationLayerWeight(VariationShaderData* data, int32_t index, double weight);
// Mode 0 divides every weight by their sum (weights summing to 0 stay as
// they are), mode 1 gives each layer 1 / count.
bool NormalizeVariationLayerWeights(VariationShaderData* data, int32_t mode);

}  // namespace Tessera
