// Material sets: symbol definitions holding one furniture object, kept in
// two library folders (the sets that come with the module and the user's
// own). The set pane sees one list of names, the user's block first, each
// block led by "-", and imports a set by its position in that list.
#pragma once

#include <memory>
#include <utility>

#include "ConstructionGroupMaterials.h"
#include "ResourceLists.h"

namespace Shelving {

class IMaterialSetsResources {
 public:
  virtual ~IMaterialSetsResources() = default;
  // The set's name in the document; empty when the position names no set.
  virtual TXString ImportSet(int32_t position) = 0;
  virtual TXStringArray GetSetNames() = 0;
  virtual void OpenFolders() = 0;
  virtual int32_t FillDefaultSets(const TXStringArray& names) = 0;
  virtual int32_t FillCustomSets(const TXStringArray& names) = 0;
};

class MaterialSetsResources : public IMaterialSetsResources {
 public:
  MaterialSetsResources();
  ~MaterialSetsResources() override;
  TXString ImportSet(int32_t position) override;
  TXStringArray GetSetNames() override;
  int32_t FillDefaultSets(const TXStringArray& names) override { return Fill(*defaultSets, names); }
  int32_t FillCustomSets(const TXStringArray& names) override { return Fill(*customSets, names); }
  // The list and position a set position falls in; {null, -1} for none.
  std::pair<RJResourceList*, int32_t> LocateSet(int32_t position) const;

 protected:
  static int32_t Fill(RJResourceList& list, const TXStringArray& names);
  std::unique_ptr<YDMaterialSetsResourceList> defaultSets;
  std::unique_ptr<YDMaterialSetsResourceList> customSets;
};

class YDMaterialSetsResources : public MaterialSetsResources {
 public:
  void OpenFolders() override;
};

// The materials of a set's furniture object (the first member of its
// symbol). No object, or one whose furniture records do not read, gives
// false and leaves the map as it was: a set is taken whole or not at all.
bool ReadMaterialSet(KDObjectHandle furniture, ConstructionGroupMaterials& materials);

}  // namespace Shelving
