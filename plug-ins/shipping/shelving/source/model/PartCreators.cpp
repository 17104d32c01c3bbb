/*
 * Looks a board's display name up in the registry, lets the derived creator append the part, then
 * writes the ID and name back under the internal name.
 */
#include "PartCreators.h"

namespace Shelving {

void PartCreator::CreateNamedPartWithMachining(const TXString& name, const PartShape& shape, int32_t partID,
                                               const EdgesConfiguration& edges, const Material& material,
                                               const MachiningList& machining) {
  const TXString displayName = fRegistry ? fRegistry->GetName(name) : TXString();
  CreatePart(shape, edges, displayName, partID, material, machining);
  // Without a registry the board is still built and appended, with an empty display name; just the
  // recording is skipped.
  if (!fRegistry) return;
  fRegistry->SetID(name, partID);
  fRegistry->SetName(name, displayName);
}

void PartCreator::CreateFromProfile(const TXString& name, const YDPolygon2D& profile,
                                    const YDTransformMatrix& placement, int32_t partID,
                                    const EdgesConfiguration& edges, const Material& material) {
  CreateNamedPart(name, PartShape(profile, placement, material.GetTotalThickness()), partID, edges, material);
}

}  // namespace Shelving
