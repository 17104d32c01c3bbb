/*
 * Sets the class, texture, fill and pen of one host object through its handle. The simple setters
 * pass straight to the attribute wrapper or the host. The four resource fills, hatch, tile,
 * gradient and image, share one path: it selects the resource by name, finds the object that
 * carries the placement, writes the placement there and returns that object, so that gradient and
 * image can add their own properties to it. Null from that path means there was nothing to write
 * on.
 */
#include "ObjectWithAttributes.h"

#include <cmath>
#include <cstring>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TaggedValueRecord.h"
#include "ydfc/objects/YDClass.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/objects/YDObjectAttr.h"
#include "ydfc/tools/StringConv.h"

namespace Shelving {

using YDFC::Math::YDPoint2D;
using YDFC::Tools::CRGBColor;
using YDFC::YDObjects::YDObject;
using YDFC::YDObjects::YDObjectAttr;

namespace {
constexpr int16_t kExtrudeNode = 24;
constexpr int16_t kApplyPlacementProperty = 697;
constexpr int16_t kFillFlagProperty = 75;
constexpr int16_t kGradientModeProperty = 78;
constexpr double kDegree = 0.017453292519943295;

// Turns (x, y) about (ox, oy), with positive degrees going from the x axis towards the y axis. The
// point (5, 0) turned about (2, 0) by 90 becomes (2, 3).
YDPoint2D Rotated(double x, double y, double ox, double oy, double degrees) {
  const double a = degrees * kDegree, c = std::cos(a), s = std::sin(a);
  return YDPoint2D((x - ox) * c - (y - oy) * s + ox, (x - ox) * s + (y - oy) * c + oy);
}
}  // namespace

KDObjectHandle YDObjectWithAttributes::GetContainer() { return fHandle ? gSDK->GetParentObject(fHandle) : nullptr; }

void YDObjectWithAttributes::SetClass(const TXString& name) {
  // An invalid class name leaves the object in its present class.
  if (fHandle && YDFC::YDObjects::YDClass::IsValidClassName(name))
    YDObject(fHandle).SetObjectClass(YDFC::YDObjects::YDClass(name));
}

void YDObjectWithAttributes::SetTexture(const TXString& name, double angle) {
  if (!fHandle) return;
  int32_t index = -1;
  // An empty or unknown name falls back to index -1, the one ResetTexture uses, but here the
  // caller's angle is still applied.
  if (name.IsEmpty() || !gSDK->GetIndexByName(name, index)) index = -1;
  ApplyTextureIndex(index, angle);
}
void YDObjectWithAttributes::ResetTexture() { ApplyTextureIndex(-1, 0); }
// Mode 0 clears, 1 sets the named texture and 2 resets; any other mode leaves the texture alone.
// Name and angle matter in mode 1 only.
void YDObjectWithAttributes::ApplyTextureMode(int32_t mode, const TXString& name, double angle) {
  if (mode == 0) ClearTexture();
  else if (mode == 1) SetTexture(name, angle);
  else if (mode == 2) ResetTexture();
}

// The texture goes on parts 0 and 6; part 3's mapping takes the angle and
// loses its flag, part 6 gets the same mapping turned by 90 degrees.
void YDObjectWithAttributes::ApplyTextureIndex(int32_t index, double angle) {
  if (!fHandle) return;
  for (int16_t part : {int16_t(0), int16_t(6)}) gSDK->SetObjectTextureRef(fHandle, index, part);
  PartTextureMapping mapping;
  // The present mapping is read first so that the fields not set below go back unchanged.
  gSDK->GetTextureMapping(fHandle, 3, &mapping);
  mapping.rotation = angle * kDegree;
  mapping.flag = 0;
  gSDK->ApplyTextureMapping(fHandle, 3, &mapping);
  // The rotation is replaced, not added to: with an angle of 30, part 3 is turned by 30 degrees
  // and part 6 by 90.
  mapping.rotation = 1.5707963267948966;
  gSDK->ApplyTextureMapping(fHandle, 6, &mapping);
}

// Kinds other than 1, 2 and 8 leave the fill unchanged.
void YDObjectWithAttributes::SetFillKind(int32_t kind) {
  YDObjectAttr attr(fHandle);
  if (kind == 1) attr.SetFillNone();
  else if (kind == 2) attr.SetFillSolid();
  else if (kind == 8) attr.SetFillPatternByClass(), attr.SetFillColorByClass();
}

// Kinds 2 and 3 both give a solid pen. Kind 4 takes colour, line weight and pattern from the
// class; an unlisted kind changes nothing.
void YDObjectWithAttributes::SetPenKind(int32_t kind) {
  YDObjectAttr attr(fHandle);
  if (kind == 1) attr.SetPenNone();
  else if (kind == 2 || kind == 3) attr.SetPenSolid();
  else if (kind == 4) {
    attr.SetPenColorByClass();
    if (fHandle) JD_SetLineWeightByClass(gHostCallBack, fHandle);
    attr.SetPenPatternByClass();
  }
}

void YDObjectWithAttributes::SetPenPattern(int16_t pattern) { YDObjectAttr(fHandle).SetPenPattern(pattern); }

void YDObjectWithAttributes::SetFillPattern(int32_t pattern, const RGBColor& fore, const RGBColor& back) {
  if (!fHandle) return;
  gSDK->SetFillPattern(fHandle, int16_t(pattern));
  SetFillColors(fore, back);
}

void YDObjectWithAttributes::SetFillColors(const RGBColor& fore, const RGBColor& back) {
  YDObjectAttr attr(fHandle);
  attr.SetFillForeColor(CRGBColor(fore));
  attr.SetFillBackColor(CRGBColor(back));
}
void YDObjectWithAttributes::SetPenColor(const RGBColor& color) {
  YDObjectAttr attr(fHandle);
  attr.SetPenBackColor(CRGBColor(color));
  attr.SetPenForeColor(CRGBColor(color));
}
void YDObjectWithAttributes::SetPenForeColor(const RGBColor& color) {
  YDObjectAttr(fHandle).SetPenForeColor(CRGBColor(color));
}
void YDObjectWithAttributes::SetPenBackColor(const RGBColor& color) {
  YDObjectAttr(fHandle).SetPenBackColor(CRGBColor(color));
}
void YDObjectWithAttributes::SetLineStyle(int32_t style) {
  if (fHandle) gSDK->SetLineStyle(fHandle, style);
}

void YDObjectWithAttributes::SetLineWeight(int16_t weight, bool byClass) {
  if (!fHandle) return;
  // By class, the given weight is ignored.
  if (byClass)
    JD_SetLineWeightByClass(gHostCallBack, fHandle);
  else
    JD_SetLineWeight(gHostCallBack, fHandle, weight);
}

KDObjectHandle YDObjectWithAttributes::PlacementTarget() const {
  if (!fHandle) return nullptr;
  // For an extrusion the fill placement belongs on its first member, not on the extrusion itself.
  // An extrusion without members gives null.
  return YDObject(fHandle).GetType() == kExtrudeNode ? gSDK->GetFirstMemberObject(fHandle) : fHandle;
}

// Copies the raw bytes of the value into a tagged record. The type must match what the value
// points to, and the size must not exceed the record's value field.
void YDObjectWithAttributes::SetProperty(KDObjectHandle target, int16_t property, int32_t type, const void* value,
                                         size_t size) {
  TaggedValueRecord record;
  record.type = type;
  std::memcpy(record.value, value, size);
  gSDK->SetObjectProperty(target, property, &record);
}

KDObjectHandle YDObjectWithAttributes::ApplyResourceFill(const TXString& name, const FillSettings& placement,
                                                         bool applyPlacement) {
  if (!fHandle) return nullptr;
  int32_t index = 0;
  // A resource is passed as its negated index, so index 12 goes in as -12, which sets it apart
  // from a plain pattern number. An unknown name keeps the present fill, yet the placement below
  // is still written.
  if (gSDK->GetIndexByName(name, index)) gSDK->SetFillPattern(fHandle, -index);
  KDObjectHandle target = PlacementTarget();
  if (!target) return nullptr;
  const uint8_t apply = applyPlacement ? 1 : 0;
  // Written when false as well, so that a placement switched on earlier is switched off again.
  SetProperty(target, kApplyPlacementProperty, kTaggedBool, &apply, 1);
  if (!applyPlacement) return target;
  const double ox = placement.GetOffsetX(), oy = placement.GetOffsetY(), a = placement.GetAngle();
  YDObjectAttr attr(target);
  attr.SetFillPointA(YDPoint2D(ox, oy));
  const double x1 = placement.GetFlipI() ? ox - placement.GetLengthI() : ox + placement.GetLengthI();
  attr.SetFillPointB(Rotated(x1, oy, ox, oy, a));
  const double y2 = placement.GetFlipJ() ? oy - placement.GetLengthJ() : oy + placement.GetLengthJ();
  attr.SetFillPointC(Rotated(ox, y2, ox, oy, a));
  return target;
}

void YDObjectWithAttributes::SetHatchFill(const TXString& name, const FillHatchSettings& record) {
  // Hatches and tiles follow the record's mapping switch, while gradients and images below always
  // write their placement.
  ApplyResourceFill(name, record, record.GetMappingEnabled());
}
void YDObjectWithAttributes::SetTileFill(const TXString& name, const FillHatchSettings& record) {
  ApplyResourceFill(name, record, record.GetMappingEnabled());
}
void YDObjectWithAttributes::SetGradientFill(const TXString& name, const FillGradientSettings& record) {
  // The extra properties go on the returned target, which for an extrusion is its member rather
  // than this handle.
  if (KDObjectHandle target = ApplyResourceFill(name, record, true)) {
    const int32_t mode = record.GetGradientType();
    SetProperty(target, kGradientModeProperty, kTaggedLong, &mode, sizeof mode);
    const uint8_t flag = record.GetGradientFlag() ? 1 : 0;
    SetProperty(target, kFillFlagProperty, kTaggedBool, &flag, 1);
  }
}
void YDObjectWithAttributes::SetImageFill(const TXString& name, const FillImageSettings& record) {
  if (KDObjectHandle target = ApplyResourceFill(name, record, true)) {
    // The image flag goes into the same property as the gradient flag.
    const uint8_t flag = record.GetImageFlag() ? 1 : 0;
    SetProperty(target, kFillFlagProperty, kTaggedBool, &flag, 1);
  }
}

}  // namespace Shelving
