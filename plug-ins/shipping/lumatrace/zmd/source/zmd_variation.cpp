// The variation shader's defaults and its layer list.
#include "tessera/GeData.h"
#include "tessera/Gradient.h"
#include "tessera/NodePreview.h"
#include "tessera/Variation.h"
#include "zmd_defaults.h"

namespace Tessera {
namespace {

// Sets up the variation shader's container and keeps its layer list there as parallel runs of ids.
// Layer i has its link at 1050 + i, its enabled flag at 9050 + i and its weight at 10050 + i,
// while 11050 holds the number of layers. Init starts the list with one layer, and the other
// functions add, read, shift, reset or rescale slots, reaching the container through ContainerOf.
// A change to the list has to keep the three runs and the count in step.
constexpr int32_t kLinkBase = 1050, kEnabledBase = 9050, kWeightBase = 10050, kCount = 11050;

// Null when data is null or has no node yet; callers turn that into false, 0 or a default layer.
BaseContainer* ContainerOf(VariationShaderData* data) {
  return data && data->GetNode() ? data->GetNode()->GetDataContainer() : nullptr;
}

const DefaultValue kFirst[] = {{1000, 'i', 12345}, {1002, 'i', 1}, {1003, 'i', 0}, {1006, 'i', 1}, {1004, 'f', 1}};
const DefaultValue kSecond[] = {{30004, 'f', 1}, {30009, 'i', 28}, {30007, 'f', 1}, {30011, 'i', 28},
                                {10001, 'f', 0}, {10002, 'f', 0},  {10003, 'f', 0}, {10004, 'f', 0},
                                {10005, 'f', 0}, {10006, 'f', 0}};
const DefaultValue kThird[] = {{40004, 'b', 0}, {40005, 'b', 0}, {40003, 'f', 0}, {40006, 'i', 0}};

}  // namespace

// A null node keeps the one set earlier. A gradient that cannot be created fails Init after part
// of the defaults is already written, while a missing preview value does not fail it.
bool VariationShaderData::Init(BaseList2D* node) {
  if (node) SetNode(node);
  BaseContainer* c = ContainerOf(this);
  if (!c) return false;
  StoreDefaults(c, kFirst);
  c->SetLink(1005, nullptr);
  c->SetLink(30003, nullptr);
  StoreDefaults(c, kSecond);
  c->SetVector(40001, Vector(0, 0, 0));
  StoreDefaults(c, kThird);
  c->SetVector(40007, Vector(0, 0, 0));
  c->SetBool(50002, true);
  GeData ramp;
  if (!ramp.InitCustomEmpty(GradientData::kTypeId) || !ramp.GetCustomData()) return false;
  auto* g = static_cast<GradientData*>(ramp.GetCustomData());
  GradientKnot k;
  k.colour = Vector(0, 0, 1);
  k.position = 0;
  g->InsertKnot(k);
  // The same knot object is reused, so whatever is not set again here carries over from the first
  // knot.
  k.colour = Vector(1, 1, 1);
  k.position = 1;
  k.index = 1;
  g->InsertKnot(k);
  c->SetData(30005, ramp);
  c->SetFloat(30006, 0);
  c->SetInt32(30010, 28);
  GeData preview;
  if (preview.InitCustomEmpty(NodePreviewIds::kTypeId)) {
    if (auto* p = static_cast<NodePreviewValue*>(preview.GetCustomData())) p->displayKind = 1010;
    c->SetData(520000000, preview);
  }
  c->SetInt32(kCount, 1);
  c->SetBool(kEnabledBase, true);
  c->SetFloat(kWeightBase, 1);
  return true;
}

bool AddVariationLayer(VariationShaderData* data, const VariationLayer& layer) {
  BaseContainer* c = ContainerOf(data);
  if (!c) return false;
  const int32_t n = c->GetInt32(kCount);
  // At most 999 layers: the last weight then sits at 10050 + 998 = 11048, below the count at
  // 11050.
  if (n > 998) return false;
  c->SetInt32(kCount, n + 1);
  c->SetBool(kEnabledBase + n, layer.enabled);
  c->SetFloat(kWeightBase + n, layer.weight);
  c->SetLink(kLinkBase + n, layer.shader);
  // The container holds just a link, so the shader is also inserted under the node. A null shader
  // still adds a layer, with an empty link.
  if (layer.shader) data->GetNode()->InsertShader(layer.shader, nullptr);
  return true;
}

// An index outside the count gives a default-constructed layer, as does a link target that is
// missing, for the shader member, through the dynamic_cast.
VariationLayer GetVariationLayer(VariationShaderData* data, int32_t index) {
  VariationLayer layer;
  BaseContainer* c = ContainerOf(data);
  if (!c || index < 0 || index >= c->GetInt32(kCount)) return layer;
  layer.shader = dynamic_cast<BaseList2D*>(c->GetLinkTarget(kLinkBase + index));
  layer.enabled = c->GetBool(kEnabledBase + index, false);
  layer.weight = c->GetFloat(kWeightBase + index, 0);
  return layer;
}

// Closes the gap by copying each later slot down by one. With four layers and index 1, slot 2 goes
// to 1, slot 3 to 2, and the count becomes 3. The last remaining layer cannot be removed.
bool RemoveVariationLayer(VariationShaderData* data, int32_t index) {
  BaseContainer* c = ContainerOf(data);
  if (!c) return false;
  const int32_t n = c->GetInt32(kCount);
  if (n <= 1 || index < 0 || index >= n) return false;
  for (int32_t i = index; i + 1 < n; ++i) {
    c->SetLink(kLinkBase + i, c->GetLinkTarget(kLinkBase + i + 1));
    c->SetBool(kEnabledBase + i, c->GetBool(kEnabledBase + i + 1, true));
    c->SetFloat(kWeightBase + i, c->GetFloat(kWeightBase + i + 1, 1));
  }
  c->SetInt32(kCount, n - 1);
  return true;
}

bool ClearVariationLayers(VariationShaderData* data) {
  BaseContainer* c = ContainerOf(data);
  if (!c) return false;
  const int32_t n = c->GetInt32(kCount);
  for (int32_t i = 0; i < n; ++i) {
    c->SetLink(kLinkBase + i, nullptr);
    c->SetBool(kEnabledBase + i, true);
  }
  c->SetInt32(kCount, 1);
  return true;
}

int32_t GetVariationLayerCount(VariationShaderData* data) {
  BaseContainer* c = ContainerOf(data);
  return c ? c->GetInt32(kCount) : 0;
}

bool IsVariationLayerEnabled(VariationShaderData* data, int32_t index) {
  BaseContainer* c = ContainerOf(data);
  return c && c->GetBool(kEnabledBase + index, true);
}

bool SetVariationLayerEnabled(VariationShaderData* data, int32_t index, bool on) {
  BaseContainer* c = ContainerOf(data);
  if (!c) return false;
  c->SetBool(kEnabledBase + index, on);
  return true;
}

// A slot with no stored weight reads as 1, but a missing container reads as 0.
double GetVariationLayerWeight(VariationShaderData* data, int32_t index) {
  BaseContainer* c = ContainerOf(data);
  return c ? c->GetFloat(kWeightBase + index, 1) : 0;
}

bool SetVariationLayerWeight(VariationShaderData* data, int32_t index, double weight) {
  BaseContainer* c = ContainerOf(data);
  if (!c) return false;
  c->SetFloat(kWeightBase + index, weight);
  return true;
}

// Mode 0 scales the weights to a sum of 1, so 1 and 3 become 0.25 and 0.75; mode 1 gives each of n
// layers 1/n. Other modes change nothing and still return true. Disabled layers count as well.
bool NormalizeVariationLayerWeights(VariationShaderData* data, int32_t mode) {
  BaseContainer* c = ContainerOf(data);
  if (!c) return false;
  const int32_t n = c->GetInt32(kCount);
  if (mode == 0 && n > 1) {
    double sum = 0;
    for (int32_t i = 0; i < n; ++i) sum += c->GetFloat(kWeightBase + i, 1);
    // The sum is complete before the first weight is overwritten. A zero sum leaves the weights as
    // they are, which avoids a division by zero.
    if (sum != 0)
      for (int32_t i = 0; i < n; ++i) c->SetFloat(kWeightBase + i, c->GetFloat(kWeightBase + i, 1) / sum);
  } else if (mode == 1 && n > 0) {
    for (int32_t i = 0; i < n; ++i) c->SetFloat(kWeightBase + i, 1.0 / n);
  }
  return true;
}

}  // namespace Tessera
