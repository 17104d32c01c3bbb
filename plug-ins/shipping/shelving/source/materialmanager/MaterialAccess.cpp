/*
 * Connects the material slots to their queries in the host's catalogue, holds the shared-entry
 * logic of the edges and creates the access object for a slot. Without a catalogue a look-up
 * leaves the caller's values alone and a known-check answers false. An access has to be attached
 * to a material first, because its getters and setters work directly on the attached records.
 */
#include "MaterialAccess.h"

#include "HostServices.h"

namespace Shelving {

MaterialAccess::MaterialAccess() {
  catalogue = QueryHostInterface<Yardlow::Furniture::IMaterialCatalogue>(IID_IMaterialCatalogue);
}

void BoardMaterialAccess::LookUpInCatalogue(const TXString& name, double& thickness, TXString& textureName) const {
  if (Catalogue()) Catalogue()->LookUpBoard(name, thickness, textureName);
}
bool BoardMaterialAccess::IsInCatalogue(const TXString& name) const {
  bool known = false;
  if (Catalogue()) Catalogue()->IsBoardKnown(name, known);
  return known;
}

void MaterialAccess::LookUpCovering(const TXString& name, double& thickness, TXString& textureName) const {
  if (Catalogue()) Catalogue()->LookUpCovering(name, thickness, textureName);
}
bool MaterialAccess::IsCoveringKnown(const TXString& name) const {
  bool known = false;
  if (Catalogue()) Catalogue()->IsCoveringKnown(name, known);
  return known;
}

void FinishingMaterialAccess::LookUpFinishing(const TXString& name, TXString& textureName) const {
  if (Catalogue()) Catalogue()->LookUpFinishing(name, textureName);
}
bool FinishingMaterialAccess::IsInCatalogue(const TXString& name) const {
  bool known = false;
  if (Catalogue()) Catalogue()->IsFinishingKnown(name, known);
  return known;
}

// The edges of a part share one material: a written name or thickness makes
// every edge entry a copy of one entry built from the first. A material
// without edges has no first entry to copy, so it is left as it is.
TXString EdgeMaterialAccess::GetMaterialName() const {
  return Parts().edges.empty() ? TXString() : Parts().edges.front().name;
}
void EdgeMaterialAccess::SetMaterialName(const TXString& name) {
  EdgeMaterialList& edges = Parts().edges;
  if (edges.empty()) return;
  EdgeMaterial entry = edges.front();
  entry.name = name;
  // The whole entry is copied, so the other edges also take the first one's thickness: edges of
  // 2.0 and 1.0 both end up as 2.0 under the new name.
  for (EdgeMaterial& e : edges) e = entry;
}
// Without edges the answer is 0.0, which the details pane's ApplyMaterial treats as no thickness
// given.
double EdgeMaterialAccess::GetThickness() const {
  return Parts().edges.empty() ? 0.0 : Parts().edges.front().thickness;
}
// A new thickness starts the shared entry afresh: its second value is 0.
void EdgeMaterialAccess::SetThickness(double thickness) {
  // The name is read before the loop overwrites the first edge, so it survives the change. Without
  // edges it is empty and the loop writes nothing.
  const EdgeMaterial entry{GetMaterialName(), thickness, 0.0};
  for (EdgeMaterial& e : Parts().edges) e = entry;
}
void EdgeMaterialAccess::LookUpInCatalogue(const TXString& name, double& thickness, TXString& textureName) const {
  if (Catalogue()) Catalogue()->LookUpEdge(name, thickness, textureName);
}
bool EdgeMaterialAccess::IsInCatalogue(const TXString& name) const {
  bool known = false;
  if (Catalogue()) Catalogue()->IsEdgeKnown(name, known);
  return known;
}

// The caller owns the result and must attach it before use, since a fresh access holds null record
// pointers.
std::unique_ptr<MaterialAccess> MakeMaterialAccess(MaterialSlot slot) {
  switch (slot) {
    case MaterialSlot::Board: return std::make_unique<BoardMaterialAccess>();
    case MaterialSlot::Covering1: return std::make_unique<Covering1MaterialAccess>();
    case MaterialSlot::Covering2: return std::make_unique<Covering2MaterialAccess>();
    case MaterialSlot::Finishing1: return std::make_unique<Finishing1MaterialAccess>();
    case MaterialSlot::Finishing2: return std::make_unique<Finishing2MaterialAccess>();
    case MaterialSlot::Finishing3: return std::make_unique<Finishing3MaterialAccess>();
    case MaterialSlot::Edge: return std::make_unique<EdgeMaterialAccess>();
    case MaterialSlot::Note: return std::make_unique<NoteMaterialAccess>();
  }
  // The switch covers all eight slots, so only a value outside the enumeration gets here.
  return nullptr;
}

}  // namespace Shelving
