// The furniture model is made of sub-models, each a stored named data object
// that may own the material of one or more construction groups.
#pragma once

#include "DataObject.h"
#include "Material.h"

namespace Shelving {

class IConstructionGroupMaterial {
 public:
  virtual ~IConstructionGroupMaterial() = default;
  virtual bool HasConstructionGroup(int32_t group) const = 0;
  virtual Material GetConstructionGroupMaterial(int32_t group) const = 0;
  virtual void SetConstructionGroupMaterial(int32_t group, const Material& material) = 0;
};

class SubModel : public YDNamedDataObject, public IConstructionGroupMaterial {
 public:
  explicit SubModel(uint32_t tag) : YDNamedDataObject(tag) {}
};

inline constexpr uint32_t kSettingsModelTag = FourCC("RJMM");

// How the furniture is drawn: 0 plan only, 1 plan and 3D, 2 3D only; and
// whether the plan shows the footprint's diagonals.
class SettingsModel : public SubModel {
 public:
  explicit SettingsModel(int32_t displayMode = 1) : SubModel(kSettingsModelTag), fDisplayMode(displayMode) {}
  int32_t GetDisplayMode() const { return fDisplayMode; }
  void SetDisplayMode(int32_t mode) { fDisplayMode = mode; }
  bool GetShowPlanCross() const { return fShowPlanCross; }
  void SetShowPlanCross(bool show) { fShowPlanCross = show; }

  void WriteFields(YDDataObjectStreamer& s) override;
  // A stored display mode outside 0..2 leaves the current one.
  void ReadFields(YDDataObjectReader& r) override;
  bool HasConstructionGroup(int32_t) const override { return false; }
  Material GetConstructionGroupMaterial(int32_t) const override { return Material(20.0); }
  void SetConstructionGroupMaterial(int32_t, const Material&) override {}

 private:
  int32_t fDisplayMode;
  bool fShowPlanCross = true;
};

// Saves a sub-model's own material under the sub-model's record, and loads it
// from there (a missing record leaves the material).
void SaveNestedMaterial(const YDNamedDataObject& owner, KDObjectHandle object, Material& material);
void LoadNestedMaterial(const YDNamedDataObject& owner, KDObjectHandle object, Material& material);

}  // namespace Shelving
