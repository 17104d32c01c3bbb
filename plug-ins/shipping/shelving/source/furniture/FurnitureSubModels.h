// The two sub-models of the furniture model that only the whole model uses:
// the applied material set and the view-dependent dimensions (the diagonal
// cuts of the top corners in one view).
#pragma once

#include "Geometry.h"
#include "SubModel.h"

namespace Shelving {

inline constexpr uint32_t kMaterialSetModelTag = FourCC("RJMS");
inline constexpr uint32_t kViewDependentDimensionsTag = FourCC("RJFC");

// The named material set a furniture was given, and whether its materials
// were changed after that.
struct MaterialSetReference {
  TXString name;
  bool modified = false;
};

class MaterialSetModel : public SubModel {
 public:
  MaterialSetModel() : SubModel(kMaterialSetModelTag) {}
  TXString GetMaterialSetName() const { return fReference.name; }
  void SetMaterialSetName(const TXString& name) { fReference.name = name; }
  bool IsMaterialSetModified() const { return fReference.modified; }
  void SetMaterialSetModified(bool modified) { fReference.modified = modified; }

  void WriteFields(YDDataObjectStreamer& s) override;
  void ReadFields(YDDataObjectReader& r) override;
  bool HasConstructionGroup(int32_t) const override { return false; }
  Material GetConstructionGroupMaterial(int32_t) const override { return Material(20.0); }
  void SetConstructionGroupMaterial(int32_t, const Material&) override {}

 private:
  MaterialSetReference fReference;
};

class ViewDependentDimensionsModel : public SubModel {
 public:
  ViewDependentDimensionsModel() : SubModel(kViewDependentDimensionsTag) {}
  int32_t GetMode() const { return fMode; }
  void SetMode(int32_t mode) { fMode = mode; }
  double GetLX() const { return fLX; }
  double GetLY() const { return fLY; }
  double GetRX() const { return fRX; }
  double GetRY() const { return fRY; }
  void SetLX(double v) { fLX = v; }
  void SetLY(double v) { fLY = v; }
  void SetRX(double v) { fRX = v; }
  void SetRY(double v) { fRY = v; }
  bool IsFrontMode() const { return fMode == 0; }
  bool IsSideMode() const { return fMode == 1; }
  bool HasLeftCut() const;
  bool HasRightCut() const;
  bool HasCut() const { return HasLeftCut() || HasRightCut(); }
  bool IsSideCutActive() const { return IsSideMode() && HasRightCut(); }
  // Front mode only: the left and right cuts change places.
  void SwapSides();

  void WriteFields(YDDataObjectStreamer& s) override;
  void ReadFields(YDDataObjectReader& r) override;
  bool HasConstructionGroup(int32_t) const override { return false; }
  Material GetConstructionGroupMaterial(int32_t) const override { return Material(20.0); }
  void SetConstructionGroupMaterial(int32_t, const Material&) override {}

 private:
  int32_t fMode = 0;
  double fLX = 0, fLY = 0, fRX = 0, fRY = 0;
};

// The w x h outline with its top corners cut by (lx, ly) and (rx, ry); an
// uncut corner leaves no extra vertex.
YDPolygon2D CutOutline(double w, double h, double lx, double ly, double rx, double ry);

}  // namespace Shelving
