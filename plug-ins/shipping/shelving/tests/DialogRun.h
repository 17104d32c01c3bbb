// The records a settings dialog run owns and hands the components it
// builds (the lists, the shared and the hover pick, the construction
// groups, the material pane's materials, the class model), for tests that
// build a kind's components over a model without running the starter.
#pragma once

#include <memory>

#include "FurnitureModel.h"
#include "SettingsDialog.h"
#include "SettingsDialogStarter.h"

namespace Shelving {

struct DialogRunRecords {
  // Over the given resources, else over lists of its own.
  explicit DialogRunRecords(FurnitureModel& model, FurnitureDialogResources* resources = nullptr)
      : ownResources(resources ? nullptr : std::make_unique<FurnitureDialogResources>()),
        lists(MakeDialogResourceLists(resources ? *resources : *ownResources, customDocument, customLibrary,
                                      customBrowse)),
        groups(&model.GetPartAttributes()),
        classes(model.GetClassModel() ? model.GetClassModel() : &ownClasses) {
    groups.SetIds(ConstructionGroupIds(model));
    materials.LoadFromFurnitureModel(model, model.GetPartGroups());
  }
  DialogRunRecords(const DialogRunRecords&) = delete;
  DialogRunRecords& operator=(const DialogRunRecords&) = delete;

  void BuildComponents(FurnitureSettingsDialogComponents& components, FurnitureModel& model, bool defaults = false) {
    components.Build(model, materials, lists, selection, hover, groups, *classes, defaults);
  }

  std::unique_ptr<FurnitureDialogResources> ownResources;
  YDCustomDefaultsResourceList customDocument, customLibrary, customBrowse;
  DialogResourceLists lists;
  SectionSelectionModel selection, hover;
  ConstructionGroupSelection groups;
  MaterialManagerModel materials;
  FurnitureClassModel ownClasses;
  ClassModel* classes;
};

// A kind's components built at once over the model, with the records they
// borrow living as long as they do.
template <class Kind>
class Built : public DialogRunRecords, public Kind {
 public:
  explicit Built(FurnitureModel& model, FurnitureDialogResources* resources = nullptr)
      : DialogRunRecords(model, resources) {
    BuildComponents(*this, model, false);
  }
};

// One of two kinds' components, built as above: Second's when second is
// true, else First's.
template <class First, class Second>
std::unique_ptr<FurnitureSettingsDialogComponents> BuiltOneOf(bool second, FurnitureModel& model) {
  if (second) return std::make_unique<Built<Second>>(model);
  return std::make_unique<Built<First>>(model);
}

}  // namespace Shelving
