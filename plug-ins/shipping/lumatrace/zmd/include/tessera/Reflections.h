// Reflection layers of materials: one layer with its parameter block in the
// material's container, the layer list and its custom value (1031184), and
// the manager that gives materials their default layers, converts the old
// reflection and specular channels and exports the dominant layers back.
#pragma once

#include <cstdint>

#include "tessera/BaseContainer.h"
#include "tessera/DynArray.h"
#include "tessera/Math.h"
#include "tessera/String.h"

namespace Tessera {

class BaseDocument;
class BaseList2D;
class BaseLink;
class GeData;
class TransArray;
class HyperFile;
class Material;
class ParamPath;
class XReflectionLayers;

namespace ReflectionIds {
constexpr int32_t kLayersValueType = 1031184;
constexpr int32_t kLayersParam = 32928;
constexpr int32_t kMaxLayers = 16;
constexpr int32_t kListLevel = 10;
constexpr int32_t kFirstBlock = 524288;
// The material's parameters reach the blocks of layer ids 0 to 127.
constexpr int32_t kMaxLayerId = 127;
// Layer flags.
constexpr uint32_t kFlagActive = 2;
constexpr uint32_t kFlagTransparency = 8;
constexpr uint32_t kFlagMirror183 = 16;
}  // namespace ReflectionIds

inline int32_t ReflectionLayerParamOffset(int32_t id) { return id & 511; }
inline int32_t ReflectionLayerIdFromParam(int32_t id) { return (id - ReflectionIds::kFirstBlock) >> 9; }
inline int32_t ReflectionLayerParamBase(int32_t id) { return id & ~511; }
// Ids come from files as they were stored: a block number beyond the int32
// range wraps as the 32-bit product does instead of overflowing.
inline int32_t ReflectionLayerBlock(int32_t layerId) {
  return static_cast<int32_t>(static_cast<uint32_t>((int64_t(1024) + layerId) * 512));
}

// Direction 1 encodes linear values to sRGB, 2 decodes; others pass through.
Vector ConvertSrgb(const Vector& colour, int32_t direction);
Vector MixLayerColor(const Vector& texture, const Vector& base, int32_t mode, double strength);
double GetRefractionPresetIor(int32_t preset);

// The elements a layer's links resolve to, gathered for a caller that owns
// the block. When entries do not fit, the block grows to half again of what
// is needed, in steps of 16; when it cannot, nothing is appended.
struct LinkedElements {
  LinkedElements() = default;
  LinkedElements(const LinkedElements&) = delete;
  LinkedElements& operator=(const LinkedElements&) = delete;
  ~LinkedElements();
  bool Append(BaseList2D* const* elements, int64_t n);
  bool Append(BaseList2D* element) { return Append(&element, 1); }

  BaseList2D** elements = nullptr;
  int64_t count = 0;
  int64_t capacity = 0;
};

// One of a layer's link slots: an owned link, a cached element, a number and
// a factor.
struct LayerLinkSlot {
  LayerLinkSlot() = default;
  LayerLinkSlot(const LayerLinkSlot&) = delete;
  LayerLinkSlot& operator=(const LayerLinkSlot&) = delete;

  void Init();
  void Free();
  // An empty link with the factor; `ok` is cleared when the link cannot be had.
  void Alloc(bool* ok, double factor);
  bool Read(HyperFile* hf);
  bool Write(HyperFile* hf) const;
  // With `alias` the linked element is cloned under `destElement` and the
  // destination links the clone; without it the link is copied through the
  // alias translator.
  bool CopyTo(LayerLinkSlot* dest, TransArray* trans, BaseList2D* destElement, bool alias) const;
  // The link resolves, or the factor is not `value` (or either is no number).
  bool IsSet(double value) const;
  void SetFromValue(const GeData& value);
  BaseList2D* GetTarget() const;
  // 0 when equal, 1 otherwise.
  int32_t Compare(const LayerLinkSlot& other) const;

  BaseLink* link = nullptr;
  BaseList2D* cached = nullptr;
  int32_t value = 0;
  double factor = 1.0;
};

class ReflectionLayer {
 public:
  virtual ~ReflectionLayer() = default;
  String name;
  int32_t id = 0;
  uint32_t flags = ReflectionIds::kFlagActive;
  XReflectionLayers* owner = nullptr;
};

class XReflectionLayer : public ReflectionLayer {
 public:
  static XReflectionLayer* Alloc();
  static void Free(XReflectionLayer*& layer);
  XReflectionLayer() = default;
  // Releases the slots' links.
  ~XReflectionLayer() override;

  String GetName() const { return name; }
  String GetDisplayName() const;
  double GetMaskBrightness(const BaseContainer* c) const;
  int32_t GetBlendMode(const BaseContainer* c) const;

  bool InitParameters(BaseDocument* doc, BaseContainer* c);
  void ApplyModelPreset(BaseContainer* c, BaseDocument* doc, int32_t preset);

  bool HasFlag(uint32_t bits) const { return (flags & bits) != 0; }
  void SetFlags(uint32_t bits);
  void ClearFlags(uint32_t bits);
  void ChangeFlags(uint32_t bits, bool on) { on ? SetFlags(bits) : ClearFlags(bits); }

  // Copies the layer into `dest` of the list `destList`; parameters travel
  // from the block of this layer in `src` to the block of `dest` in `dst`.
  bool CopyTo(XReflectionLayers* destList, XReflectionLayer* dest, BaseList2D* src, BaseList2D* dst, bool copyId,
              bool copyNames, bool uniqueName, bool copyParameters) const;
  static void CopyParameter(BaseList2D* src, BaseList2D* dst, int32_t srcBase, int32_t dstBase, int32_t offset);
  bool Read(HyperFile* hf, int32_t level);
  bool Write(HyperFile* hf) const;
  // True when the layers differ.
  bool Compare(const XReflectionLayer& other) const;
  void RemoveAllTracks(BaseContainer* c, BaseList2D* material) const;
  void RemoveParameterTracks(BaseContainer* c, BaseList2D* material, int32_t id) const;
  // The elements the layer's link parameters resolve to, appended.
  void CollectLinks(const BaseContainer* c, BaseDocument* doc, LinkedElements* out) const;
  void CollectLink(const BaseContainer* c, BaseDocument* doc, LinkedElements* out, int32_t offset) const;

  // One slot per entry of the link list, in its order.
  static constexpr int32_t kLinkSlots = 33;
  LayerLinkSlot slots[kLinkSlots];

  String altName;
  int32_t mark1 = -1;
  int32_t mark2 = -1;
  int32_t changeCount = 0;
  int32_t shapeChanges = 0;
  int32_t changes106 = 0;
  int32_t changesA = 0;
  int32_t changesB = 0;
  int32_t changes177 = 0;
  int32_t presetChanges = 0;

 private:
  // The factors of the slots of links 216 to 219 hold the preset values
  // of offsets 208 to 211.
  static constexpr int32_t kPresetFactorSlot = 25;
  int32_t scratchModel_ = 0;
  double scratch196_[3] = {};
  double scratch224_[5] = {};
  Vector scratchColours_[4];
};

// The ordered layer stack; index 0 is the top layer. Layers are made by
// NewElement (AllocElement makes none) and read by ReadNewElement.
class XReflectionLayers : public CDynamicObjectArray<XReflectionLayer> {
 public:
  XReflectionLayers() = default;
  // The owning value frees the layers first; a list of its own frees them here.
  ~XReflectionLayers() override { XReflectionLayers::FreeAll(); }

  bool CopyTo(CDynamicObjectArray* dest, TransArray* trans, bool keepDestination) const override;
  XReflectionLayer* AllocElement() override { return nullptr; }
  void FreeElement(XReflectionLayer** slot) override;
  XReflectionLayer* NewElement() override;
  bool WriteElement(HyperFile* hf, const XReflectionLayer* layer) const override;
  bool ReadNewElement(HyperFile* hf, XReflectionLayer** layer, int32_t level) override;

  XReflectionLayer* AddLayer(BaseDocument* doc, BaseContainer* c, int32_t id, bool append);
  // Unlinks the layer's tracks from the material, then frees it and closes
  // its slot. The flag is part of the operation's form; removal reads none.
  void RemoveLayer(BaseList2D* material, BaseContainer* c, XReflectionLayer* layer, bool flag = false);
  bool RemoveLayerAt(int32_t index);
  XReflectionLayer* GetLayer(int32_t index) const { return GetAt(index); }
  XReflectionLayer** GetLayerSlot(int32_t index) { return array_.GetSlot(index); }
  // The caller vouches for the index.
  XReflectionLayer** GetLayerSlotUnchecked(int32_t index) { return array_.GetSlotUnchecked(index); }
  XReflectionLayer* FindTransparencyLayer() const;
  XReflectionLayer* AppendNewElement();
  XReflectionLayer* InsertNewElement(int32_t position);
  // 0 when equal, 1 when different.
  int32_t IsEqual(const XReflectionLayers* other) const;

 private:
  // Kept for the layout's sake; nothing reads it.
  void* reserved_ = nullptr;
};

// The payload of custom value 1031184.
struct iXRLayersDataType {
  iXRLayersDataType() = default;
  iXRLayersDataType(const iXRLayersDataType&) = delete;
  iXRLayersDataType& operator=(const iXRLayersDataType&) = delete;
  virtual ~iXRLayersDataType() { list.FreeAll(); }
  // Reads the stored form into `value`; false for a missing value or a list
  // that cannot be read.
  static bool Read(iXRLayersDataType* value, HyperFile* hf, int32_t level);

  XReflectionLayers list;
  uint8_t storedFlag = 1;
  uint8_t loaded = 0;
  uint8_t converted = 0;
  int32_t nextLayerId = 2;
};

class MaterialReflections {
 public:
  virtual ~MaterialReflections() = default;

  void InitDefaultLayers(Material* material);
  // A material read from a file without a layer value gets the default
  // layers back, so that its old channels can be converted onto them.
  void EnsureLayerValue();
  XReflectionLayer* AddLayer();
  XReflectionLayer* GetLayerById(int32_t id) const;
  XReflectionLayer* GetLayerByIndex(int32_t index) const;
  XReflectionLayer* GetTransparencyLayer() const;
  int32_t GetLayerCount() const;
  void RemoveLayerById(int32_t id);
  void RemoveLayerByIndex(int32_t index);
  void RemoveAllLayers();
  XReflectionLayers* FindDominantLayers(int32_t* reflection, int32_t* specular) const;
  // The elements every layer's link parameters resolve to, in index order;
  // appended to `out`.
  void CollectLinks(LinkedElements* out) const;
  void ConvertChannelsToLayers(BaseContainer* c, bool postRead, int32_t version);
  void ExportLayersToChannels(BaseContainer* c, bool flag);
  void RestoreChannelStates();
  bool GetLayerParameter(const ParamPath& path, GeData* out);
  bool SetLayerParameter(const ParamPath& path, const GeData& value);
  void MigrateParameter(int32_t source, int32_t destination, bool keepLinks, bool scale, double factor);
  int32_t GetSpareValue() const { return spareValue_; }
  iXRLayersDataType* GetData() const;

 private:
  void MakeDefaultLayers(bool keepSettings);

  Material* material_ = nullptr;
  BaseContainer* container_ = nullptr;
  int32_t spareValue_ = 0;
  uint8_t savedReflectionState_ = 0;
  uint8_t savedSpecularState_ = 0;
  // Kept with the manager for the layout's sake; nothing reads it.
  String text_;
};

}  // namespace Tessera
