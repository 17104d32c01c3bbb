// Applying a custom default to the furniture being edited: the saved default
// is a symbol definition holding one furniture object; the updater finds it
// and reloads from it only the categories the keep flags release.
#pragma once

#include <memory>

#include "FurnitureModel.h"
#include "FurniturePluginObject.h"
#include "ResourceLists.h"

namespace Shelving {

// The outer sizes and the plinth and scribe of a stored furniture; a plinth
// or scribe that is off counts 0.
struct FurnitureSizeSummary {
  double width = 0, depth = 0, height = 0;
  double plinthHeight = 0, plinthSetback = 0;
  double scribeHeight = 0, scribeSetback = 0;
};

// Its Accepts is also the custom-defaults lists' filter of saved designs.
class IFurniturePluginObjectUpdater : public ICustomDefaultsFilter {
 public:
  virtual void UpdateFromCustomDefault(FurnitureModel& model, ClassModel& classModel, const TXString& name,
                                       const KeepFlags& keep) = 0;
};

class FurniturePluginObjectUpdaterBase : public IFurniturePluginObjectUpdater {
 public:
  // Nothing happens when the default holds no furniture of this kind.
  void UpdateFromCustomDefault(FurnitureModel& model, ClassModel& classModel, const TXString& name,
                               const KeepFlags& keep) override;
  // The furniture inside the definition of that name, owned by the caller.
  virtual std::unique_ptr<FurniturePluginObject> FindPluginObject(const TXString& definitionName) = 0;
  virtual FurnitureSizeSummary& GetSizeSummary(FurnitureSizeSummary& out, const FurniturePluginObject& object);
};

// The stored wrapper's categories into the model, as the keep flags release
// them; kept materials are put back by part identifier (a part the old model
// had no material for marks the material set modified), and released classes
// are taken from the stored object.
void ApplyCustomDefault(FurniturePluginObject& stored, FurnitureModel& model, ClassModel& classModel,
                        const KeepFlags& keep);

class YDFurniturePluginObjectUpdater : public FurniturePluginObjectUpdaterBase {
 public:
  // Members from the first; the first accepted one of a known kind. A
  // definition without one is deleted (undoably).
  std::unique_ptr<FurniturePluginObject> FindPluginObject(const TXString& definitionName) override;
};

class YDShelfPluginObjectUpdater : public YDFurniturePluginObjectUpdater {
 public:
  bool Accepts(KDObjectHandle object) const override;
};

// The cabinet's: a cabinet, or the slim cabinet a preview is drawn with.
class YDCabinetPluginObjectUpdater : public YDFurniturePluginObjectUpdater {
 public:
  bool Accepts(KDObjectHandle object) const override;
};

}  // namespace Shelving
