// Part creators turn one board's geometry into a furniture part, take its
// display name from the part registry, append it to the caller's part list
// and record its part ID and display name under the internal part name.
// Corpus parts (carcass boards, shelves, partitions, back, plinth) can carry
// machining records; front parts (doors, drawer fronts, scribe) cannot.
#pragma once

#include "FurniturePart.h"
#include "PartIDRegistry.h"

namespace Shelving {

class PartCreator {
 public:
  PartCreator(IPartIDRegistry* registry, FurniturePartList* parts) : fRegistry(registry), fParts(parts) {}
  virtual ~PartCreator() = default;
  virtual void CreatePart(const PartShape& shape, EdgesConfiguration edges, const TXString& displayName,
                          int32_t partID, const Material& material, const MachiningList& machining) = 0;

  void CreateNamedPart(const TXString& name, const PartShape& shape, int32_t partID,
                       const EdgesConfiguration& edges, const Material& material) {
    CreateNamedPartWithMachining(name, shape, partID, edges, material, {});
  }
  void CreateNamedPartWithMachining(const TXString& name, const PartShape& shape, int32_t partID,
                                    const EdgesConfiguration& edges, const Material& material,
                                    const MachiningList& machining);
  // The board extruded by the material's total thickness.
  void CreateFromProfile(const TXString& name, const YDPolygon2D& profile, const YDTransformMatrix& placement,
                         int32_t partID, const EdgesConfiguration& edges, const Material& material);
  FurniturePart* GetLastPart() const { return fParts->empty() ? nullptr : fParts->back().get(); }

 protected:
  IPartIDRegistry* fRegistry;
  FurniturePartList* fParts;
};

class FrontPartCreator : public PartCreator {
 public:
  using PartCreator::PartCreator;
  void CreatePart(const PartShape& shape, EdgesConfiguration edges, const TXString& displayName, int32_t partID,
                  const Material& material, const MachiningList&) override {
    fParts->push_back(std::make_unique<FurnitureFrontPart>(shape, edges, displayName, partID, material));
  }
};

class CorpusPartCreator : public PartCreator {
 public:
  using PartCreator::PartCreator;
  void CreatePart(const PartShape& shape, EdgesConfiguration edges, const TXString& displayName, int32_t partID,
                  const Material& material, const MachiningList& machining) override {
    fParts->push_back(std::make_unique<FurnitureCorpusPart>(shape, edges, machining, displayName, partID, material));
  }
};

}  // namespace Shelving
