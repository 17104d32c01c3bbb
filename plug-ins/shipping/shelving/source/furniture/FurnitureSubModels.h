// The two sub-models of the furniture model that only the whole model uses:
// the applied material set and the view-dependent dimensions (the diagonal
// cuts of the top corners in one view).
#pragma once

#include <vector>

#include "Geometry.h"
#include "SubModel.h"

namespace Shelving {

inline constexpr uint32_t kMaterialSetModelTag = FourCC("RJMS");
inline constexpr uint32_t kViewDependentDimensionsTag = FourCC("RJFC");

class FurnitureModel;

// The named material set a furniture was given, and whether its materials
// were changed after that. Merged references of objects with different sets
// carry the name "---".
struct MaterialSetReference {
  TXString name;
  bool modified = false;

  static const char* MixedName() { return "---"; }
  bool IsMixed() const { return name.Equal(TXString(MixedName())); }
  // Answers the furniture's flag.
  bool FromFurnitureModel(const FurnitureModel& model);
  // A mixed name leaves the furniture's set name; the flag is always taken.
  void ApplyToFurnitureModel(FurnitureModel& model) const;
  // Reads the object's furniture, applies this reference and stores it back
  // in the current undo step.
  void ApplyToObject(KDObjectHandle object) const;
  void MergeName(const TXString& other);
};

// The references of several selected furniture objects, merged into one.
class MaterialSetReferences {
 public:
  void Add(const FurnitureModel& model);
  size_t Count() const { return fEntries.size(); }
  // The first entry's name, "---" once another name differs (case ignored);
  // the first entry's flag. An empty list merges to the empty reference.
  MaterialSetReference Merge() const;

 private:
  std::vector<MaterialSetReference> fEntries;
};

// Records the object for undo and stores the model on it.
void StoreFurnitureModel(KDObjectHandle object, FurnitureModel& model);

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
  // The view the cuts were taken in (0 front, 1 side): the "kind" of the
  // cabinet plan shapes' result is this model's mode, the name the model
  // itself gives it.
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
