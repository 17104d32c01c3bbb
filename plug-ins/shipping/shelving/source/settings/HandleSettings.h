// The handle of a door or drawer front: its symbol, where it sits (0 middle,
// 1 top, 2 bottom), its insets from the front's edges and its turn; and the
// geometry that places the handle symbol on one leaf of a front.
#pragma once

#include "DataObject.h"
#include "Geometry.h"

namespace Shelving {

class PartShape;

class HandleSettings {
 public:
  HandleSettings() = default;
  bool HasHandle() const { return !fSymbolName.IsEmpty(); }
  const TXString& GetSymbolName() const { return fSymbolName; }
  void SetSymbolName(const TXString& name) { fSymbolName = name; }
  int32_t GetPosition() const { return fPosition; }
  void SetPosition(int32_t position) { fPosition = position; }
  double GetHorizontalInset() const { return fHorizontalInset; }
  void SetHorizontalInset(double v) { fHorizontalInset = v; }
  double GetVerticalInset() const { return fVerticalInset; }
  void SetVerticalInset(double v) { fVerticalInset = v; }
  double GetRotation() const { return fRotation; }
  void SetRotation(double v) { fRotation = v; }
  YDPoint2D GetInsetPoint() const { return {fHorizontalInset, fVerticalInset}; }
  void SetInsetPoint(const YDPoint2D& p) { fHorizontalInset = p.x, fVerticalInset = p.y; }

  // Insets for the kind (doors 50 from the side, drawers centred; 50 from the
  // edge unless centred vertically), and the turn back to 0.
  void ApplyFrontKindDefaults(int32_t kind);
  // The insets only; the turn stays.
  void ApplyFrontKindInsets(int32_t kind);
  // The no-handle entry of the resources and the two older literal texts
  // (each with its leading blank) mean no handle.
  void NormaliseNoHandleName();
  static TXString NoHandleName();
  void NegateRotation() { fRotation = -fRotation; }
  void NegateHorizontalInset() { fHorizontalInset = -fHorizontalInset; }

  void Write(YDDataObjectStreamer& s) const;
  void Read(YDDataObjectReader& r);
  void ReadSymbolName(YDDataObjectReader& r);
  // A position above 2 (as an unsigned 16-bit value) becomes 0.
  void ReadPosition(YDDataObjectReader& r);
  bool operator==(const HandleSettings& o) const;

 private:
  TXString fSymbolName;
  int32_t fPosition = 0;
  double fHorizontalInset = 0;
  double fVerticalInset = 0;
  double fRotation = 0;
};

// The extents of a front's outline in object coordinates.
struct FrontBox {
  double minX = 0, maxX = 0, minY = 0, maxY = 0, minZ = 0, maxZ = 0;
  bool IsValid() const { return maxX >= minX && maxY >= minY && maxZ >= minZ; }
};

// One handle on one leaf of a front. A front without a valid box counts as
// a box of zeros.
class HandlePlacement {
 public:
  HandlePlacement(const HandleSettings& settings, const PartShape& front, int32_t kind, int16_t leaf);
  // The handle symbol's width and height give its footprint.
  YDPoint3D HandlePosition(double width, double height) const;
  YDTransformMatrix HandleTransform(double width, double height) const;
  bool HandleFits(double width, double height) const;
  double SignedRotation() const;
  const FrontBox& Box() const { return fBox; }

 private:
  void Footprint(double width, double height, double& w, double& h) const;
  const HandleSettings& fSettings;
  FrontBox fBox;
  int32_t fKind;
  int16_t fLeaf;
};

}  // namespace Shelving
