// Materials: the material base with its preview image and extra data, the
// standard material with its fourteen channels, and the channel record.
#pragma once

#include <cstdint>

#include "tessera/BaseBitmap.h"
#include "tessera/BaseList2D.h"
#include "tessera/FilePath.h"

namespace Tessera {

class MaterialReflections;
class XReflectionLayer;

namespace MaterialIds {
constexpr int32_t kClassMaterial = 5702;
constexpr int32_t kTypeMaterial = 5703;
constexpr int32_t kTypePluginMaterial = 5705;
constexpr int32_t kTypeChannel = 5899;
constexpr int32_t kChunkNodeData = 110064;
constexpr int32_t kChunkMaterial = 110012;
constexpr int32_t kChunkElement = 110050;
constexpr int32_t kChunkLegacyChannel = 5704;
// The element flag of a material written without a preview image.
constexpr int32_t kFlagNoPreview = 0x20;
constexpr int32_t kCopyKeepPreview = 0x20;
constexpr int32_t kChannelCount = 14;
constexpr int32_t kReflectionLayers = 32928;
}  // namespace MaterialIds

class BaseMaterial : public BaseList2D {
 public:
  BaseMaterial(int32_t type, int32_t subType);
  ~BaseMaterial() override;
  BaseMaterial(const BaseMaterial&) = delete;
  BaseMaterial& operator=(const BaseMaterial&) = delete;

  bool IsInstanceOf(int32_t type) const override;
  bool Read(HyperFile* hf, int32_t id, int32_t level) override;
  int32_t GetType() const override;
  int32_t GetClassType() const override { return MaterialIds::kClassMaterial; }
  bool Write(HyperFile* hf) override;
  bool CopyTo(PrivateChunk* dest, int32_t flags, TransArray* trans) override;
  int32_t GetChunkLevel() const override { return 3; }
  GeListNode* GetClone(int32_t flags, TransArray* trans) override;
  int32_t GetRealType() const override { return BaseList2D::GetType(); }
  virtual bool IsMaterial() const { return true; }

  static void Free(BaseMaterial*& material) { DeleteObj(material); }

  BaseBitmap* GetPreview() { return &preview_; }
  const BaseBitmap* GetPreview() const { return &preview_; }
  int32_t GetPluginType() const { return GetSubType(); }
  bool HasExtraData() const { return hasExtraData_; }
  // Both blocks are copied; false when memory runs out.
  bool SetExtraData(const void* first, int64_t firstSize, const void* second, int64_t secondSize);
  const uint8_t* GetExtraData(int32_t which, int64_t* size) const;

 private:
  void FreeExtraData();

  BaseBitmap preview_;
  bool hasExtraData_ = false;
  int64_t extraSize1_ = 0;
  uint8_t* extraData1_ = nullptr;
  int64_t extraSize2_ = 0;
  uint8_t* extraData2_ = nullptr;
};

// The name written for a plug-in material kind ("Mat" for kinds not named).
const char* PluginMaterialName(int32_t pluginType);

// A new material of a type: 5703 is the standard material, any other kind a
// plug-in material (5705 with the kind as sub-type).
BaseMaterial* AllocMaterialByType(int32_t type);

// The record of one material channel: it carries no settings of its own,
// writes an empty chunk and consumes the channel chunks of older files.
class BaseChannel : public PrivateChunk {
 public:
  BaseChannel() = default;
  ~BaseChannel() override = default;
  BaseChannel(const BaseChannel&) = delete;
  BaseChannel& operator=(const BaseChannel&) = delete;

  bool IsInstanceOf(int32_t type) const override { return type == MaterialIds::kTypeChannel || type == 0; }
  bool Read(HyperFile* hf, int32_t id, int32_t level) override;
  int32_t GetType() const override { return MaterialIds::kTypeChannel; }
  bool Write(HyperFile* hf) override;
  bool CopyTo(PrivateChunk* dest, int32_t flags, TransArray* trans) override { return true; }
  BaseLink* GetLink() { return &link_; }

 private:
  BaseLink link_;
};

// The standard material (5703): channel settings in its container, channel
// switches beside it and reflection layers in the container's entry 32928.
class Material : public BaseMaterial {
 public:
  Material();
  ~Material() override;

  bool IsInstanceOf(int32_t type) const override;
  bool Read(HyperFile* hf, int32_t id, int32_t level) override;
  bool Write(HyperFile* hf) override;
  bool CopyTo(PrivateChunk* dest, int32_t flags, TransArray* trans) override;
  bool GetParameter(const ParamPath& id, GeData* out) override;
  bool SetParameter(const ParamPath& id, const GeData& value) override;
  virtual bool IsReflectionParameter(const ParamPath& id) const;

  static Material* AllocMaterial();
  static void FreeMaterial(Material*& material);

  bool IsChannelEnabled(int32_t index) const;
  void EnableChannel(int32_t index, int32_t value);
  BaseChannel* GetChannel(int32_t index);
  bool GetChannelState(int32_t index) const { return IsChannelEnabled(index); }
  void SetChannelState(int32_t index, bool on) { EnableChannel(index, on ? 1 : 0); }
  MaterialReflections* GetReflections() { return reflections_; }
  // The reflection-layer operations, forwarded to the layer object: a new
  // layer on top of the stack (null when 16 exist), the lookups, the count
  // and the removals (Trim removes every ordinary layer).
  XReflectionLayer* AddReflectionLayer();
  XReflectionLayer* GetReflectionLayerById(int32_t id) const;
  XReflectionLayer* GetReflectionLayerByIndex(int32_t index) const;
  XReflectionLayer* GetTransparencyReflectionLayer() const;
  int32_t GetReflectionLayerCount() const;
  void RemoveReflectionLayerById(int32_t id);
  void RemoveReflectionLayerByIndex(int32_t index);
  void TrimReflectionLayers();

 private:
  bool ReadChannelChunk(HyperFile* hf, int32_t level);
  bool ReadLegacyRecord(HyperFile* hf, int32_t level);
  void ApplyVersionFixes(int32_t version);

  BaseChannel channels_[MaterialIds::kChannelCount];
  uint8_t enabled_[MaterialIds::kChannelCount] = {};
  MaterialReflections* reflections_ = nullptr;
};

// The element the link under `id` points at, or null.
BaseList2D* GetLinkedShader(BaseList2D* material, int32_t id);
// The shader linked under `id`, or a new bitmap shader of the file path,
// appended to the element's shaders and linked under `id`.
BaseList2D* GetOrCreateBitmapShader(BaseList2D* element, int32_t id, const FilePath& file);

}  // namespace Tessera
