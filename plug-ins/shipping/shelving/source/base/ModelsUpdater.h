// Keeps the custom parts inside one furniture object named after its
// regenerated model: the construction-parts table stored on the object is
// remembered, the derived updater rebuilds the model (filling a fresh
// table), each custom part whose name came from the old table takes the name
// the new table gives the same entry, the new table is stored and the
// object's part-name to UUID map is made again.
#pragma once

#include <vector>

#include "IFurnitureCompanions.h"
#include "StoredObjects.h"
#include "YCOMPtr.h"

namespace Shelving {

class ModelsUpdater {
 public:
  explicit ModelsUpdater(KDObjectHandle object);
  virtual ~ModelsUpdater() = default;

  void Update();
  void LoadStoredParts();
  void CollectParts();
  // Without the part-naming service every part keeps its name and the map
  // stays empty.
  void RenameParts();
  void RebuildPartsIdentity();
  void SetPartName(KDObjectHandle part, const TXString& name);

  const std::vector<KDObjectHandle>& Parts() const { return fParts; }

 protected:
  // Rebuilds the object's model; the generated parts register their names
  // in NewParts().
  virtual void RebuildModels() = 0;
  ConstructionParts& NewParts() { return fNewParts; }
  ConstructionParts& StoredParts() { return fStoredParts; }
  KDObjectHandle Object() const { return fObject; }

 private:
  TXString PartName(KDObjectHandle part) const;

  KDObjectHandle fObject;
  std::vector<KDObjectHandle> fParts;
  ConstructionParts fStoredParts;
  ConstructionParts fNewParts;
  YCOMPtr<Yardlow::Furniture::IPartNaming> fPartNaming;
};

}  // namespace Shelving
