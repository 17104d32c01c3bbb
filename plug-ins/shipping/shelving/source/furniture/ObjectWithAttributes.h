// Writes graphic attributes onto one generated host object: class, texture,
// fill and pen kinds, colours, line style and the resource fills (hatch,
// tile, gradient, image) with where they lie. It does not own the object.
#pragma once

#include <cstddef>
#include <cstdint>

#include "FillSettings.h"
#include "HostTypes.h"
#include "ObjectIdentity.h"
#include "TXString.h"

namespace Shelving {

// The host's texture mapping record of one object part as this module reads
// and writes it: only the rotation (radians) and the first flag are used.
struct PartTextureMapping {
  double matrix[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
  uint8_t flag = 1;
  int32_t value = 0;
  double offsetX = 0, offsetY = 0;
  double scale = 1;
  double rotation = 0;
  double height = 0;
  uint8_t flags[4] = {0, 1, 1, 0};
  int16_t marker = 0;
};
static_assert(sizeof(PartTextureMapping) == 152 && offsetof(PartTextureMapping, flag) == 96 &&
              offsetof(PartTextureMapping, rotation) == 128);

// The attribute writer as the furniture code sees it, in slot order after
// the handle accessors.
class IYDObjectWithAttributes : public IYDObjectHandle {
 public:
  virtual void SetClass(const TXString& name) = 0;
  virtual void SetTexture(const TXString& name, double angle) = 0;
  virtual void ResetTexture() = 0;
  virtual void ClearTexture() = 0;
  virtual void SetFillKind(int32_t kind) = 0;
  virtual void SetPenKind(int32_t kind) = 0;
  virtual void SetPenPattern(int16_t pattern) = 0;
  virtual void SetFillPattern(int32_t pattern, const RGBColor& fore, const RGBColor& back) = 0;
  virtual void SetHatchFill(const TXString& name, const FillHatchSettings& record) = 0;
  virtual void SetTileFill(const TXString& name, const FillHatchSettings& record) = 0;
  virtual void SetGradientFill(const TXString& name, const FillGradientSettings& record) = 0;
  virtual void SetImageFill(const TXString& name, const FillImageSettings& record) = 0;
  virtual void SetFillColors(const RGBColor& fore, const RGBColor& back) = 0;
  virtual void SetPenColor(const RGBColor& color) = 0;
  virtual void SetPenForeColor(const RGBColor& color) = 0;
  virtual void SetPenBackColor(const RGBColor& color) = 0;
  virtual void SetLineStyle(int32_t style) = 0;
};

class YDObjectWithAttributes : public IYDObjectWithAttributes {
 public:
  explicit YDObjectWithAttributes(KDObjectHandle h) : fHandle(h) {}
  KDObjectHandle GetHandle() override { return fHandle; }
  KDObjectHandle GetObjectHandle() override { return GetHandle(); }
  KDObjectHandle GetContainer() override;

  // Only a class name the host accepts.
  void SetClass(const TXString& name) override;
  // The named texture on the object's parts 0 and 6, its mapping turned
  // by the angle (degrees); an unknown name clears it.
  void SetTexture(const TXString& name, double angle) override;
  void ResetTexture() override;
  void ClearTexture() override { SetTexture(TXString(), 0); }
  // 1 none, 2 solid, 8 by class; other kinds change nothing.
  void SetFillKind(int32_t kind) override;
  // 1 none, 2 and 3 solid, 4 by class; other kinds change nothing.
  void SetPenKind(int32_t kind) override;
  void SetPenPattern(int16_t pattern) override;
  void SetFillPattern(int32_t pattern, const RGBColor& fore, const RGBColor& back) override;
  void SetHatchFill(const TXString& name, const FillHatchSettings& record) override;
  void SetTileFill(const TXString& name, const FillHatchSettings& record) override;
  void SetGradientFill(const TXString& name, const FillGradientSettings& record) override;
  void SetImageFill(const TXString& name, const FillImageSettings& record) override;
  void SetFillColors(const RGBColor& fore, const RGBColor& back) override;
  // Foreground and background alike.
  void SetPenColor(const RGBColor& color) override;
  void SetPenForeColor(const RGBColor& color) override;
  void SetPenBackColor(const RGBColor& color) override;
  void SetLineStyle(int32_t style) override;
  // The line weight in mils, or the class's when byClass is set.
  void SetLineWeight(int16_t weight, bool byClass);
  // The texture step of the attributes: 0 an empty texture, 1 the named
  // texture at the angle, 2 the texture removed; other modes nothing.
  void ApplyTextureMode(int32_t mode, const TXString& name, double angle);

 private:
  void ApplyTextureIndex(int32_t index, double angle);
  // The fill pattern goes to the object; placement and the fill properties
  // go to an extrude's first member (none: nothing more).
  KDObjectHandle PlacementTarget() const;
  // Answers the target the placement went to, null when it stopped.
  KDObjectHandle ApplyResourceFill(const TXString& name, const FillSettings& placement, bool applyPlacement);
  void SetProperty(KDObjectHandle target, int16_t property, int32_t type, const void* value, size_t size);
  KDObjectHandle fHandle;
};

}  // namespace Shelving
