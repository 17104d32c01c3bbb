// A blind panel along the carcass, the plinth below it or the scribe above:
// present or not, its height, its recess behind the front and its material.
#pragma once

#include "ConstructionGroup.h"
#include "SubModel.h"

namespace Shelving {

class BlindBaseModel : public SubModel {
 public:
  explicit BlindBaseModel(uint32_t tag) : SubModel(tag), fMaterial(20.0) {}
  virtual ConstructionGroup GetConstructionGroup() const = 0;

  bool IsEnabled() const { return fEnabled; }
  void SetEnabled(bool enabled) { fEnabled = enabled; }
  double GetHeight() const { return fHeight; }
  double GetEffectiveHeight() const { return fEnabled ? fHeight : 0; }
  // Negative values are refused (a value within 1e-13 of 0 is stored).
  void SetHeight(double value);
  double GetRecess() const { return fRecess; }
  void SetRecess(double value);
  // The board thickness, the one SetThickness writes.
  double GetThickness() const { return fMaterial.Details().boardThickness; }
  void SetThickness(double value);
  const Material& GetMaterial() const { return fMaterial; }
  void SetMaterial(const Material& m) { fMaterial = m; }

  void WriteFields(YDDataObjectStreamer& s) override;
  void ReadFields(YDDataObjectReader& r) override;
  void SaveToObject(KDObjectHandle owner) override;
  bool LoadFromObject(KDObjectHandle owner) override;
  bool HasConstructionGroup(int32_t group) const override { return group == GetConstructionGroup().Value(); }
  Material GetConstructionGroupMaterial(int32_t) const override { return fMaterial; }
  void SetConstructionGroupMaterial(int32_t, const Material& m) override { fMaterial = m; }

 protected:
  bool fEnabled = false;
  double fHeight = 100;
  double fRecess = 20;
  Material fMaterial;
};

}  // namespace Shelving
