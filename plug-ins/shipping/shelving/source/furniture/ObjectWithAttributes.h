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

class YDObjectWithAttributes : public IYDObjectHandle {
 public:
  explicit YDObjectWithAttributes(KDObjectHandle h) : fHandle(h) {}
  KDObjectHandle GetHandle() override { return fHandle; }
  KDObjectHandle GetObjectHandle() override { return GetHandle(); }
  KDObjectHandle GetContainer() override;

  // Only a class name the host accepts.
  void SetClass(const TXString& name);
  // The named texture on the object's parts 0 and 6, its mapping turned
  // by the angle (degrees); an unknown name clears it.
  void SetTexture(const TXString& name, double angle);
  void ResetTexture();
  void ClearTexture() { SetTexture(TXString(), 0); }
  // 1 none, 2 solid, 8 by class; other kinds change nothing.
  void SetFillKind(int32_t kind);
  // 1 none, 2 and 3 solid, 4 by class; other kinds change nothing.
  void SetPenKind(int32_t kind);
  void SetPenPattern(int16_t pattern);
  void SetFillPattern(int32_t pattern, const RGBColor& fore, const RGBColor& back);
  void SetHatchFill(const TXString& name, const FillHatchSettings& record);
  void SetTileFill(const TXString& name, const FillHatchSettings& record);
  void SetGradientFill(const TXString& name, const FillGradientSettings& record);
  void SetImageFill(const TXString& name, const FillImageSettings& record);
  void SetFillColors(const RGBColor& fore, const RGBColor& back);
  // Foreground and background alike.
  void SetPenColor(const RGBColor& color);
  void SetPenForeColor(const RGBColor& color);
  void SetPenBackColor(const RGBColor& color);
  void SetLineStyle(int32_t style);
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
