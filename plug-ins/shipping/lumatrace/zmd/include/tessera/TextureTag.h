// The texture tag: binds a material to an object and says how it is placed.
#pragma once

#include <cstdint>

#include "tessera/BaseList2D.h"
#include "tessera/Math.h"

namespace Tessera {

namespace TextureTagIds {
constexpr int32_t kType = 5616;
constexpr int32_t kChunkLegacy = 110010;
constexpr int32_t kProjection = 1004;
constexpr int32_t kMaterial = 1010;
constexpr int32_t kPosition = 1011;
constexpr int32_t kSize = 1012;
constexpr int32_t kRotation = 1013;
constexpr int32_t kLengthU = 1014;
constexpr int32_t kLengthV = 1015;
constexpr int32_t kAspect = 1018;
constexpr int32_t kPixelRatio = 1020;
constexpr int32_t kAspectPreset = 10000;
constexpr int32_t kPixelRatioPreset = 10001;
}  // namespace TextureTagIds

class TextureTag : public BaseTag {
 public:
  TextureTag();

  bool Read(HyperFile* hf, int32_t id, int32_t level) override;
  bool GetParameter(const ParamPath& id, GeData* out) override;
  bool SetParameter(const ParamPath& id, const GeData& value) override;
  bool CopyExtra(BaseTag* dest, int32_t flags, TransArray* trans) override { return CopyCacheTo(dest); }
  bool CopyCacheTo(BaseTag* dest) const;

  Vector GetPos() const;
  Vector GetScale() const;
  Vector GetRot() const;
  void SetPos(const Vector& v);
  void SetScale(const Vector& v);
  void SetRot(const Vector& v);
  Matrix GetLocalMatrix();
  void SetLocalMatrix(const Matrix& m);
  BaseList2D* GetMaterial() const;
  void SetMaterial(BaseList2D* material);
  bool IsMatrixValid() const { return texMatrixValid_ != 0; }

 private:
  uint8_t texMatrixValid_ = 0;
  Matrix texMatrix_;
};

// The presets of the aspect (table 0) and pixel ratio (table 1): the value of
// an index (0 for an index outside 1 to 7) and the index of a value.
double TextureTagPresetValue(int32_t table, int32_t index);
int32_t TextureTagPresetIndex(int32_t table, double value);
// The placement defaults a texture tag gets on an object of a type.
void ApplyTextureTagDefaults(TextureTag* tag, int32_t objectType);

}  // namespace Tessera
