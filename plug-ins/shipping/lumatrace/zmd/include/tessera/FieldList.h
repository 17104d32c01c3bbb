// Field lists (custom value 440000246): an ordered tree of field layers,
// each a plug-in node of its layer kind with a mode, a weight, a mask, a
// setting and flag bits, under a list head of their own.
#pragma once

#include <cstdint>

#include "tessera/BaseLink.h"
#include "tessera/Lists.h"
#include "tessera/PluginNode.h"

namespace Tessera {

namespace FieldListIds {
constexpr int32_t kTypeId = 440000246;
constexpr int32_t kLayerChunk = 440000254;
// The layer kind old field lists carry one more of.
constexpr int32_t kLegacyLayer = 440000252;
// A layer with this flag is dropped when a field list is read.
constexpr int32_t kDroppedOnRead = 0x100;
}  // namespace FieldListIds

class FieldlayerRootNode;

class FieldLayer : public PluginNode {
 public:
  explicit FieldLayer(int32_t kind);
  ~FieldLayer() override { BaseLink::Free(link_); }
  static FieldLayer* Create(int32_t kind) { return new FieldLayer(kind); }

  bool IsInstanceOf(int32_t type) const override;
  int32_t GetClassType() const override { return GetType(); }
  int32_t GetRealType() const override { return GetType(); }
  bool Read(HyperFile* hf, int32_t id, int32_t level) override;
  bool Write(HyperFile* hf) override;
  bool CopyTo(PrivateChunk* dest, int32_t flags, TransArray* trans) override;
  GeListNode* GetClone(int32_t flags, TransArray* trans) override;

  int32_t GetLayerFlags() const { return layerFlags_; }
  void ChangeLayerFlags(int32_t bits, bool on) { layerFlags_ = on ? (layerFlags_ | bits) : (layerFlags_ & ~bits); }
  int32_t GetSetting() const { return setting_; }
  void SetSetting(int32_t v) { setting_ = v; }
  int32_t GetMode() const { return mode_; }
  void SetMode(int32_t v) { mode_ = v; }
  int32_t GetMask() const { return mask_; }
  void SetMask(int32_t v) { mask_ = v; }
  double GetWeight() const { return weight_; }
  void SetWeight(double v) { weight_ = v; }
  bool HasSameSettings(const FieldLayer& other) const;

  FieldLayer* GetNextLayer() const { return dynamic_cast<FieldLayer*>(GetNext()); }
  FieldLayer* GetFirstChildLayer() const { return dynamic_cast<FieldLayer*>(GetFirstChild()); }

 private:
  int32_t layerFlags_ = 0;
  int32_t mask_ = 15;
  int32_t mode_ = 27;
  int32_t setting_ = 10;
  double weight_ = 1.0;
  BaseLink* link_ = nullptr;
};

class FieldlayerRootNode : public RootPluginNode {
 public:
  using RootPluginNode::RootPluginNode;
  bool IsInstanceOf(int32_t type) const override { return type == 0; }
  bool Read(HyperFile* hf, int32_t id, int32_t level) override;
  bool Write(HyperFile* hf) override;
  GeListNode* GetClone(int32_t flags, TransArray* trans) override;
  FieldLayer* GetFirstLayer() const { return dynamic_cast<FieldLayer*>(GetFirst()); }
};

class FieldListData {
 public:
  FieldListData();
  FieldListData(const FieldListData&) = delete;
  FieldListData& operator=(const FieldListData&) = delete;
  ~FieldListData() { DeleteObj(root_); }

  FieldlayerRootNode* GetRoot() const { return root_; }
  bool CopyTo(FieldListData* destination, TransArray* trans) const;
  bool Differs(const FieldListData& other) const;
  bool Write(HyperFile* hf) const;
  bool Read(HyperFile* hf, int32_t level);

  // The value type's name and the defaults of its parameter description.
  static constexpr const char* kTypeName = "FIELDLIST";
  static void FillDescriptionDefaults(BaseContainer* description);

  int32_t count = 10;
  int32_t flags = 1;

 private:
  FieldlayerRootNode* root_ = nullptr;
};

}  // namespace Tessera
