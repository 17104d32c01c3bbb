// Layered shaders: the blend layer stack (custom value 1011131) with its
// folder, shader and effect layers. The library keeps the layers as data;
// it computes no image.
#pragma once

#include <cstdint>

#include "tessera/BaseLink.h"
#include "tessera/DynArray.h"
#include "tessera/Math.h"
#include "tessera/String.h"

namespace Tessera {

class CBlendLayers;
class GeData;
class GradientData;
class HyperFile;
class ParamPath;
class TransArray;

namespace BlendIds {
constexpr int32_t kValueType = 1011131;
constexpr int32_t kStackLevel = 3;
constexpr int32_t kFirstAnimated = 10000;
constexpr int32_t kIdsPerLayer = 20;
enum Kind : int32_t {
  kFolder = 1,
  kShader = 2,
  kBrightnessContrast = 3,
  kHueSaturation = 4,
  kPosterize = 5,
  kColorize = 6,
  kClamp = 7,
  kClip = 8,
  kDistort = 9,
  kTransform = 10,
};
}  // namespace BlendIds

class BlendLayer {
 public:
  explicit BlendLayer(int32_t kind);
  virtual ~BlendLayer() = default;
  BlendLayer(const BlendLayer&) = delete;
  BlendLayer& operator=(const BlendLayer&) = delete;

  virtual void GetName(String* out) { *out = name; }
  virtual bool CopyTo(BlendLayer* dest, TransArray* trans) const = 0;
  virtual bool ReadData(HyperFile* hf, int32_t level) = 0;
  virtual bool WriteData(HyperFile* hf) const = 0;
  virtual int32_t Compare(const BlendLayer* other) const;
  virtual bool IsSameStructure(const BlendLayer* other, int32_t option) const;
  virtual bool GetParameter(int32_t id, GeData* out) const;
  // Animated parameters by index; true when the kind handles the index.
  virtual bool GetAnimatedParameter(int32_t index, const ParamPath& sub, GeData* out, int32_t* flags) const {
    return false;
  }
  virtual bool SetParameter(int32_t id, const GeData& value);
  virtual bool SetAnimatedParameter(int32_t index, const ParamPath& sub, const GeData& value, int32_t* flags) {
    return false;
  }
  virtual void Release() {}

  int32_t GetKind() const { return kind; }
  BlendLayer* GetNext() const;
  // The parameter id of one of this layer's animated parameters.
  int32_t AnimatedId(int32_t index) const { return BlendIds::kFirstAnimated + layerId * BlendIds::kIdsPerLayer + index; }

  CBlendLayers* owner = nullptr;
  String name;
  int32_t kind = 0;
  bool stateFlag = true;
  bool selected = false;
  bool enabled = true;
  int32_t layerId = 0;
  int32_t mode = 0;

 protected:
  void CopyCommon(BlendLayer* d) const;
};

class CBlendLayers : public CDynObjectArray<BlendLayer> {
 public:
  CBlendLayers() = default;
  ~CBlendLayers() override { FreeAll(); }

  using CDynObjectArray<BlendLayer>::AllocElement;
  BlendLayer* AllocElement() override;
  // A new layer of a kind (null for kinds outside 1 to 10).
  BlendLayer* AllocElement(int32_t kind) override;
  void FreeElement(BlendLayer** slot) override;
  bool WriteElement(HyperFile* hf, const BlendLayer* layer) const override;
  bool ReadElement(HyperFile* hf, BlendLayer** layer, int32_t level) override;

  BlendLayer* AddLayer(int32_t kind, int32_t layerId, bool append);
  BlendLayer* AddNew(int32_t kind);
  BlendLayer* InsertNew(int32_t kind, int32_t position);
  // Mode 0 before, 2 after the reference, 1 first into a folder reference.
  bool InsertLayer(BlendLayer* layer, BlendLayer* reference, int32_t mode);
  void DetachLayer(BlendLayer* layer);
  void DeleteLayer(BlendLayer* layer);
  bool DeleteAt(int32_t index);
  BlendLayer* GetLayer(int32_t index) const { return array_.Get(index); }
  int32_t IndexOf(const BlendLayer* layer) const;
  BlendLayer* FindById(int32_t id) const;
  void ClearSelection();
  BlendLayer* FindSelected() const;
  void ReleaseAll();
  bool CopyTo(CBlendLayers* dest, TransArray* trans) const;
  int32_t IsEqual(const CBlendLayers* other) const;
  bool IsSameStructure(const CBlendLayers* other, int32_t option) const;
  bool Read(HyperFile* hf, bool replace);
  bool Write(HyperFile* hf, int32_t level) const;

  BlendLayer* parentFolder = nullptr;
};

class BlendFolder : public BlendLayer {
 public:
  BlendFolder();
  bool CopyTo(BlendLayer* dest, TransArray* trans) const override;
  bool ReadData(HyperFile* hf, int32_t level) override;
  bool WriteData(HyperFile* hf) const override;
  int32_t Compare(const BlendLayer* other) const override;
  bool IsSameStructure(const BlendLayer* other, int32_t option) const override;
  bool GetParameter(int32_t id, GeData* out) const override;
  bool SetParameter(int32_t id, const GeData& value) override;
  bool GetAnimatedParameter(int32_t index, const ParamPath& sub, GeData* out, int32_t* flags) const override;
  bool SetAnimatedParameter(int32_t index, const ParamPath& sub, const GeData& value, int32_t* flags) override;
  void Release() override { children.ReleaseAll(); }

  int32_t blendMode = 1;
  double amount = 1.0;
  bool folderFlag = true;
  CBlendLayers children;
};

class BlendShader : public BlendLayer {
 public:
  BlendShader();
  ~BlendShader() override;
  void GetName(String* out) override;
  bool CopyTo(BlendLayer* dest, TransArray* trans) const override;
  bool ReadData(HyperFile* hf, int32_t level) override;
  bool WriteData(HyperFile* hf) const override;
  int32_t Compare(const BlendLayer* other) const override;
  bool IsSameStructure(const BlendLayer* other, int32_t option) const override;
  bool GetParameter(int32_t id, GeData* out) const override;
  bool SetParameter(int32_t id, const GeData& value) override;
  bool GetAnimatedParameter(int32_t index, const ParamPath& sub, GeData* out, int32_t* flags) const override;
  bool SetAnimatedParameter(int32_t index, const ParamPath& sub, const GeData& value, int32_t* flags) override;
  // Unlinks and destroys the linked shader element.
  void Release() override;

  int32_t blendMode = 1;
  double amount = 1.0;
  BaseLink* shaderLink = nullptr;
  int32_t auxIndex = -1;
};

// The eight effects share one record of settings; each kind's table names
// its parameters, defaults, animated indices, clamps and stored order.
class BlendEffect : public BlendLayer {
 public:
  static constexpr int32_t kMaxSettings = 7;
  explicit BlendEffect(int32_t kind);
  ~BlendEffect() override;
  bool CopyTo(BlendLayer* dest, TransArray* trans) const override;
  bool ReadData(HyperFile* hf, int32_t level) override;
  bool WriteData(HyperFile* hf) const override;
  int32_t Compare(const BlendLayer* other) const override;
  bool IsSameStructure(const BlendLayer* other, int32_t option) const override;
  bool GetParameter(int32_t id, GeData* out) const override;
  bool SetParameter(int32_t id, const GeData& value) override;
  bool GetAnimatedParameter(int32_t index, const ParamPath& sub, GeData* out, int32_t* flags) const override;
  bool SetAnimatedParameter(int32_t index, const ParamPath& sub, const GeData& value, int32_t* flags) override;

  // A setting by parameter id (2000 onwards): numbers and flags as doubles.
  double GetNumber(int32_t id) const;
  Vector GetVectorSetting(int32_t id) const;
  GradientData* GetGradient() const { return gradient_; }
  bool IsValid() const { return kind != BlendIds::kColorize || gradient_; }

 private:
  int32_t Slot(int32_t id) const;
  double numbers_[kMaxSettings] = {};
  Vector vectors_[kMaxSettings];
  GradientData* gradient_ = nullptr;
};

class BlendEffectBC : public BlendEffect {
 public:
  BlendEffectBC() : BlendEffect(BlendIds::kBrightnessContrast) {}
};
class BlendEffectHSL : public BlendEffect {
 public:
  BlendEffectHSL() : BlendEffect(BlendIds::kHueSaturation) {}
};
class BlendEffectPosterize : public BlendEffect {
 public:
  BlendEffectPosterize() : BlendEffect(BlendIds::kPosterize) {}
};
class BlendEffectColorize : public BlendEffect {
 public:
  BlendEffectColorize() : BlendEffect(BlendIds::kColorize) {}
};
class BlendEffectClamp : public BlendEffect {
 public:
  BlendEffectClamp() : BlendEffect(BlendIds::kClamp) {}
};
class BlendEffectClip : public BlendEffect {
 public:
  BlendEffectClip() : BlendEffect(BlendIds::kClip) {}
};
class BlendEffectDistorter : public BlendEffect {
 public:
  BlendEffectDistorter() : BlendEffect(BlendIds::kDistort) {}
};
class BlendEffectTransform : public BlendEffect {
 public:
  BlendEffectTransform() : BlendEffect(BlendIds::kTransform) {}
};

// The payload of custom value 1011131.
struct BlendLayersData {
  CBlendLayers stack;
  int32_t setting = 2;
};

// Animated parameters of a value: level 0 is 10000 + layer id * 20 + index.
bool GetBlendSubParameter(const BlendLayersData* data, const ParamPath& path, GeData* out, int32_t* flags);
bool SetBlendSubParameter(BlendLayersData* data, const ParamPath& path, const GeData& value, int32_t* flags);

}  // namespace Tessera
