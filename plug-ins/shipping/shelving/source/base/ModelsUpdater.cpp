/*
 * Carries part names across a model rebuild by using the table key as the link between old and new
 * names. Update runs the steps in a fixed order: the stored table and the parts are read before
 * the rebuild, and the new table overwrites the stored one only after the renaming. The identity
 * map comes last because its keys are the parts' current names.
 */
#include "ModelsUpdater.h"

#include "HostQuery.h"
#include "HostServices.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "ObjectIdentity.h"
#include "Objects.h"
#include "ydfc/objects/YDGroupObj.h"
#include "ydfc/objects/YDObjectIterator.h"

namespace Shelving {

ModelsUpdater::ModelsUpdater(KDObjectHandle object)
    : fObject(object), fPartNaming(QueryHostInterface<Yardlow::Furniture::IPartNaming>(IID_IPartNaming)) {}

void ModelsUpdater::Update() {
  LoadStoredParts();
  RebuildModels();
  RenameParts();
  fNewParts.SaveToObject(fObject);
  RebuildPartsIdentity();
}

void ModelsUpdater::LoadStoredParts() {
  fStoredParts.LoadFromObject(fObject);
  CollectParts();
}

void ModelsUpdater::CollectParts() {
  if (!fObject) return;
  for (YDFC::YDObjects::YDObjectIterator it = YDFC::YDObjects::YDGroupObj(fObject).GetMemberIterator();
       KDObjectHandle h = it.GetHandle(); ++it)
    if (IsCustomPart(h)) fParts.push_back(h);
}

TXString ModelsUpdater::PartName(KDObjectHandle part) const {
  TXString name;
  if (fPartNaming) fPartNaming->GetUniqueName(part, name);
  return name;
}

void ModelsUpdater::SetPartName(KDObjectHandle part, const TXString& name) {
  if (fPartNaming) fPartNaming->SetPartObjectName(part, name);
}

void ModelsUpdater::RenameParts() {
  if (!fPartNaming) return;
  for (KDObjectHandle part : fParts) {
    // The old table turns the current name into a key, the new table turns that key into a name:
    // with key K stored as "A" and now "B", part "A" becomes "B". A part whose key the new table
    // lacks keeps its name.
    const TXString key = fStoredParts.FindKeyByName(PartName(part));
    if (fNewParts.HasKey(key)) SetPartName(part, fNewParts.GetName(key));
  }
}

void ModelsUpdater::RebuildPartsIdentity() {
  PIOContainerPartsUUIDModel identities;
  identities.RemoveAllFromObject(fObject);
  if (fPartNaming)
    // The later of two parts of one name wins.
    for (KDObjectHandle part : fParts) identities.Map()[PartName(part)] = UUIDOfObject(part);
  identities.SaveToObject(fObject);
}

}  // namespace Shelving
